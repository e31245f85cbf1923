#pragma once

#include <QString>
#include <QStringList>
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
    // The keys the text held, and those given a value since with `set`:
    // written back, the settings hold only what was asked for.
    QStringList keysGiven;

    // Null with `error` set to the message to show (Chinese, untranslated)
    // when the text is not a JSON object (formatError) or asks for fewer
    // than one copy or more than kMaxCopies.
    // Why a settings text from a script or the command line is refused
    // (they are held to stricter rules than the settings page's own text,
    // so a misspelt key or a wrong type is named instead of silently left
    // at its default): the kind of fault, and the key or parser message.
    struct Refusal {
        enum class Kind { None, NotAnObject, BadCopies, NotASwitch, UnknownKey };
        Kind kind = Kind::None;
        QString detail;
        explicit operator bool() const { return kind != Kind::None; }
        // The reason in the program's words (Chinese, untranslated), after
        // `notAnObject` for a text that is no JSON object.
        QString message(const QString& notAnObject) const;
    };
    static Refusal strictCheck(const QString& text);
    // The keys a settings text may hold.
    static QStringList keys();

    static std::optional<PrintJobSettings> parse(
        const QString& text, QString* error = nullptr,
        const QString& formatError = QStringLiteral("打印设置格式错误，无法开始打印"));
    // A text from a script or the command line: strictCheck's rules, then
    // read as parse does. Nothing, with the reason, when it is refused.
    static std::optional<PrintJobSettings> parseStrict(const QString& text, Refusal* refusal);

    // Gives one of keys() a value (copycount a number, the others a switch)
    // and counts it as given.
    void set(const QString& key, int value);
    // The keys given, as a JSON object text in the settings page's form.
    QString toJson() const;
};

} // namespace tessaryn
