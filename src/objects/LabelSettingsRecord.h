#pragma once

#include "objects/LabelSettings.h"

#include <json/value.h>
#include <limits>
#include <span>

namespace tessaryn {

class JsonRules;

// One row per label setting in the stored definition: its key, the member
// that holds it, how it is stored and the range a label file may use. The
// default of each setting is the member's value in a fresh LabelSettings.
struct LabelSettingsKey {
    enum class Kind {
        Length, // whole dots in the file, hundredths of a dot in the member
        Number,
        Flag,   // −1/0 in the file, any non-zero reads as on
        Text,
    };

    const char* key;
    Kind kind;
    int LabelSettings::*number = nullptr; // Length and Number
    bool LabelSettings::*flag = nullptr;
    QString LabelSettings::*text = nullptr;
    // What a label file may hold (Length: in dots). Values beyond are
    // refused before they are scaled, so none can overflow.
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    // Text read in place of an empty value; nullptr keeps it empty.
    const char* whenEmpty = nullptr;
    // How a stored text is read when older files wrote it otherwise.
    QString (*readAs)(const QString&) = nullptr;
    // Every label definition names it; text without these is not a label.
    bool required = false;
    // A new label starts from the default rather than keep the last label's.
    bool resetForNewLabel = false;
    // The new-label page sends this setting under the same key.
    bool onNewLabelPage = false;
};

// The settings part of a label definition: written, read and reset for a
// new label from the one table of keys.
class LabelSettingsRecord {
public:
    static std::span<const LabelSettingsKey> keys();

    // Whether `text` names every required key, the quick test of whether
    // a stored text is a label definition at all.
    static bool namesRequiredKeys(const QString& text);

    // Adds every setting's key to `root`.
    static void write(const LabelSettings& label, Json::Value& root);

    // Reads every setting from a stored definition into `label`; a missing
    // key reads as 0 or empty. False when a value is out of its range or the
    // settings together are beyond what a label may be; a value of the wrong
    // type is recorded in `rules`.
    static bool read(const Json::Value& root, LabelSettings& label, JsonRules& rules);

    // Reads one setting as the new-label page sends it (a row marked
    // onNewLabelPage; lengths are left to the page's reader): no range and
    // no fallback for empty text. The caller checks the settings together.
    static void readAsSent(const LabelSettingsKey& row, const Json::Value& value, LabelSettings& label,
                           JsonRules& rules);

    // The settings a new label starts with: the defaults for the rows that
    // reset, the rest kept from `label`, margins for the resolution.
    static void resetForNewLabel(LabelSettings& label);
};

} // namespace tessaryn
