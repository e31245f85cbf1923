#pragma once

#include <QTranslator>

namespace tessaryn {

// Qt texts the system's Simplified Chinese catalogue lacks: the kinds the
// file chooser lists ("Folder", "Drive", "%1 File"), which Qt 6 asks for
// under a context the catalogue does not have yet. Installed after Qt's
// own catalogue, so everything else still comes from it.
class QtMissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace tessaryn
