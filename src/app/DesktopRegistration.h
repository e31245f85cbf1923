#pragma once

#include <QString>

namespace tessaryn {

// The Linux stand-in for registering the program with the shell: a
// freedesktop desktop entry and a MIME type for .kql files in the user's
// data folder, so a double-clicked label opens in Tessaryn.
class DesktopRegistration {
public:
    static constexpr const char* kMimeType = "application/x-tessaryn-label";

    // dataHome: the XDG data folder (default ~/.local/share).
    static bool install(const QString& executable, const QString& dataHome = QString());
    static bool remove(const QString& dataHome = QString());
    static QString desktopFilePath(const QString& dataHome = QString());
    static QString mimeFilePath(const QString& dataHome = QString());
};

} // namespace tessaryn
