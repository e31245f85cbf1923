#pragma once

#include <QString>

class QWidget;

namespace tessaryn {

// Help > the user's guide, shown in a window of the program's own: it
// needs no browser, so it opens on any desktop. Only the guide's own folder
// is shown in it; web links go to the user's browser.
class ManualWindow {
public:
    // The guide's file in a language ("Chinese": manual.zh_CN.html, any
    // other: manual.html), or empty when that one is not installed.
    static QString manualPath(const QString& language);
    // The guide's file, or empty when it is not installed.
    static QString manualPath();
    // Opens (or raises) the guide's window in the interface's language,
    // else in English, saying so; false when there is no guide.
    static bool show(QWidget* parent);
};

} // namespace tessaryn
