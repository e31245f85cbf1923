#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

class PrintJobState;
class PrintLabelSource;

// The job settings text: {"copycount":3,"AutoCut":true,"HFlip":false,
// "PrintDesignMode":true,"onlySelectedData":false}.
struct PrintJobSettings {
    int copyCount = 1;
    bool hflip = false;
    bool autoCut = false;
    bool printDesignMode = false;
    bool onlySelectedData = false;

    // Null with `error` set to the message to show (Chinese, untranslated)
    // when the text is not a JSON object or asks for fewer than one copy.
    static std::optional<PrintJobSettings> parse(const QString& text, QString* error = nullptr);
};

// Turns a settings text (or the settings page's answer when the text is
// empty) into the job state both printing paths start from.
class PrintSettingsStep {
public:
    static bool run(PrintLabelSource& source, PrintJobState& state, int cassetteLength,
                    const QString& settingsText, bool preview);
};

} // namespace tessaryn
