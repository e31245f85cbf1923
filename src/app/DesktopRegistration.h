#pragma once

#include <QString>

namespace tessaryn {

// The Linux stand-in for registering the program with the shell: a
// freedesktop desktop entry and a MIME type for .kql files in the user's
// data folder, so a double-clicked label opens in Tessaryn, with the
// program's icons when its share/icons/hicolor is found beside its bin/.
// An installation ships the same entry and type as static files.
class DesktopRegistration {
public:
    // The one name of label files, on the desktop and in the print server.
    static constexpr const char* kMimeType = "application/vnd.tessaryn-label";

    // dataHome: the XDG data folder (default ~/.local/share).
    static bool install(const QString& executable, const QString& dataHome = QString());
    static bool remove(const QString& dataHome = QString());
    static QString desktopFilePath(const QString& dataHome = QString());
    static QString mimeFilePath(const QString& dataHome = QString());
    static QByteArray desktopEntry(const QString& executable);
    static QByteArray mimeInfo();
};

} // namespace tessaryn
