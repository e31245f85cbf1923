#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

// The settings a print starts from, and how the person's choices are kept.
// How the printer handles the tape (copies, cut, mirror) is the person's
// habit and is kept for every label in config.ini. What to print (the
// design, or the records, or only the selected records) belongs to the
// label in hand: a label starts from what it has (its records when it has
// any, its design otherwise) and keeps the person's choice until another
// label is opened or made.
class PrintChoices {
public:
    // config.ini keys of the kept settings, by the settings text's key.
    static constexpr const char* kCopiesKey = "printCopyCount";
    static constexpr const char* kAutoCutKey = "printAutoCut";
    static constexpr const char* kMirrorKey = "printHFlip";

    // The settings text the print settings page starts from
    // ({"copycount":…,"AutoCut":…,"HFlip":…,"PrintDesignMode":…,
    // "onlySelectedData":…}). A preview prints one copy.
    QString startingSettings(bool preview, int labelRecords) const;
    // Keeps what the page answered; the preview's copies are not a choice.
    // False when the text is not print settings.
    bool remember(const QString& settingsText, bool preview);
    // Another label is in hand.
    void forgetLabel();

private:
    std::optional<bool> m_designMode;
    std::optional<bool> m_onlySelected;
};

} // namespace tessaryn
