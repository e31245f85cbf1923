#pragma once

#include <QString>

namespace tessaryn {

// The folder a file chooser starts in: where the user last chose a file of
// the same kind (labels, pictures, data files each have their own), kept in
// config.ini. Filters are "text|pattern|text|pattern||".
class RememberedFolder {
public:
    // The configuration key for the chooser's first pattern ("*.kql" ->
    // "lastFolder_kql"; "lastFolder_any" without one).
    static QString keyFor(const QString& filter);
    // The remembered folder while it still exists, else "" (the chooser's
    // own start).
    static QString startFolder(const QString& filter);
    // Keeps the folder of a chosen file; nothing for "" (cancelled).
    static void remember(const QString& filter, const QString& chosenFile);
};

} // namespace tessaryn
