#pragma once

#include <QByteArray>
#include <QString>

namespace tessaryn {

// Names clients give a job (its name, its owner, its document's format) are
// kept in the server's saved state, one job a line. The framework reads that
// file back in lines of at most 2 kB and drops a printer's whole job history
// at the first job line it cannot read, so a client's overlong name would
// lose every job on the next start. IPP limits such names to 255 octets:
// longer ones are cut there, at a character's boundary.
class StateFileNames {
public:
    static constexpr int kMaxOctets = 255;

    // `utf8` cut to at most `maxOctets` octets without splitting a character.
    static QByteArray cut(const QByteArray& utf8, int maxOctets = kMaxOctets);
    // The saved state `text` with every job's names cut; `changed` says
    // whether any was.
    static QByteArray cutInState(const QByteArray& text, bool* changed);
    // Does that to the state file at `path`; false when it could not be
    // rewritten.
    static bool cutInFile(const QString& path);
};

} // namespace tessaryn
