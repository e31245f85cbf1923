#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace tessaryn {

// Qt's own texts (the file chooser, the Yes/No/Cancel buttons, the print
// dialog) in the language the program shows: Qt's translation catalogues,
// installed from the system's Qt, follow the program's language setting.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();

    // "Chinese" loads Qt's Simplified Chinese catalogues; any other
    // language leaves Qt's English. False when a catalogue was asked for
    // and none was found (Qt then stays English).
    bool apply(const QString& language);

private:
    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<QTranslator> m_missing;
};

} // namespace tessaryn
