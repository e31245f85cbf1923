#pragma once

#include <pappl/pappl.h>

#include <QString>

namespace tessaryn {

// The port each printer of the server prints through. Two printers on one
// port would take the port from each other's jobs half way, so a printer is
// added only on a port no other printer of the server has.
class PrinterPorts {
public:
    // The port `deviceUri` prints to, links followed, so that two names of
    // one device are one port; "auto" for the printer found on the serial
    // ports. Empty for an address that is not one of ours.
    static QString portOf(const QString& deviceUri);
    // The printer of `system` that prints to the same port as `deviceUri`;
    // empty when there is none.
    static QString printerOn(pappl_system_t* system, const QString& deviceUri);
    // The printer that the server's state file `stateText` has on the same
    // port as `deviceUri`: what the program's own `add` checks before it
    // asks the server, so that a person is told which printer has the port.
    static QString printerInState(const QByteArray& stateText, const QString& deviceUri);
    // What a person is told when adding a printer on `deviceUri` that
    // `printer` already has.
    static QString sharedMessage(const QString& deviceUri, const QString& printer);
};

} // namespace tessaryn
