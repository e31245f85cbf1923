#pragma once

#include <QString>

namespace tessaryn {

// The domain socket the program's own subcommands (add, submit, printers,
// shutdown...) reach their server by, with no password: whoever can connect
// to it runs the server. So it is the owner's alone (mode 0600; 0660 with a
// group the administrator names for the system service) and lives in the
// runtime folder of the user whose server made it: $XDG_RUNTIME_DIR when
// that is the user's private folder, otherwise /run/tessaryn-printer-app
// for root and a private folder of the user's in the temporary folder for
// anyone else. A server does not start over a socket a live server
// listens on (a socket left behind by one that died is replaced), and
// removes its socket as it stops.
class ControlSocket {
public:
    static constexpr const char* kName = "tessaryn-printer-app";

    // The runtime folder for `uid`, chosen from $XDG_RUNTIME_DIR (used only
    // when it is a folder of that user's that no one else may enter).
    static QString folder(unsigned uid, const QString& xdgRuntimeDir, const QString& tempFolder);
    // The socket's path in `folder` (the framework names a user's socket
    // with the user's number).
    static QString path(const QString& folder, unsigned uid);

    // For every subcommand, before the framework looks for its server:
    // makes sure the running user's runtime folder is there and private,
    // and points the framework at the socket in it. Root's subcommands other
    // than `server` use the system service's socket when the session's
    // runtime folder has none. False (and `problem`) when no safe folder can
    // be had.
    static bool prepare(bool server, QString* problem);
    static QString path();

    // For the server, before it listens: false (and `problem`) when a live
    // server has the socket. Holds the socket's lock until the process ends.
    static bool claim(QString* problem);
    // Once the framework listens: the socket is the owner's alone, or the
    // owner's and `group`'s (root only). False when the group is unknown.
    static bool restrict(const QString& group, QString* problem);
    // As the server stops: no socket is left behind.
    static void remove();
};

} // namespace tessaryn
