#pragma once

#include <pappl/pappl.h>

#include <QString>

namespace tessaryn {

// The printer application's system: where it keeps its state, what it
// listens on, its driver and document formats. Everything is chosen from
// the server's -o options:
//   server-port=N          the IPP and web port (0: the framework picks)
//   listen-hostname=NAME   what it listens on: localhost unless told
//                          otherwise; "*" for every address
//   server-hostname=NAME   the name it gives itself (and, as the framework
//                          does with it, the machine: root's server
//                          writes it to /etc/hostname); without it the
//                          machine's own name stands
//   server-options=LIST    dnssd (advertise the printers), web-remote,
//                          web-security, web-network, web-log,
//                          no-web-interface
//   spool-directory=DIR, log-file=FILE, log-level=LEVEL, auth-service=NAME
//   socket-group=NAME      (root) the control socket is the group's too
class PrinterAppSystem {
public:
    static constexpr const char* kName = "tessaryn-printer-app";

    // The folder the server keeps its printers, jobs and journal in: the
    // one systemd gives a service ($STATE_DIRECTORY, /var/lib/... for the
    // system service), otherwise the running user's
    // $XDG_STATE_HOME/tessaryn-printer-app or
    // $HOME/.local/state/tessaryn-printer-app (root included: a server
    // started by hand never writes into the system's folders).
    static QString stateFolder(const QString& serviceState, const QString& xdgStateHome, const QString& home);
    static QString stateFolder();
    static QString journalPath();
    // Where the server keeps its printers and jobs between runs.
    static QString stateFile();

    // Saves the printers and jobs to stateFile() now, in a form the next
    // start reads back whole.
    static bool saveState(pappl_system_t* system);

    // The mainloop's system callback.
    static pappl_system_t* create(int numOptions, cups_option_t* options, void* data);
};

} // namespace tessaryn
