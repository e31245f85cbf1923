#pragma once

#include <QString>
#include <optional>

namespace tessaryn {

// The settings of the job being prepared, as the settings page writes them:
// {"copycount":3,"AutoCut":true,"HFlip":false,"PrintDesignMode":true,
// "onlySelectedData":false}. Printing and label groups read the same text.
struct PrintJobSettings {
    static constexpr int kMaxCopies = 32767;

    int copyCount = 1;
    bool hflip = false;
    bool autoCut = false;
    bool printDesignMode = false;
    bool onlySelectedData = false;

    // Null with `error` set to the message to show (Chinese, untranslated)
    // when the text is not a JSON object (formatError) or asks for fewer
    // than one copy or more than kMaxCopies.
    static std::optional<PrintJobSettings> parse(
        const QString& text, QString* error = nullptr,
        const QString& formatError = QStringLiteral("打印设置格式错误，无法开始打印"));
};

} // namespace tessaryn
