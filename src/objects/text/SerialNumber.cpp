#include "objects/text/SerialNumber.h"

#include "objects/text/BaseNumber.h"
#include "objects/text/OdometerCounter.h"
#include "platform/LegacyText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>

namespace tessaryn {

namespace {

constexpr int kMaxZeroPadding = 14;
constexpr int kMaxLetterPadding = 20;

// Pads on the left with `fill` up to `length`, adding at most `maxFill`.
QString padLeft(const QString& s, int length, QChar fill, int maxFill)
{
    if (s.size() >= length)
        return s;
    const qsizetype missing = std::min<qsizetype>(length - s.size(), maxFill);
    return QString(missing, fill) + s;
}

// Letters A..Z stand for the base-26 digits 0..9, A..P. Every other
// character is kept and read by the base-26 reader as it stands: a decimal
// digit as itself, a lower-case letter as 10 + its place in the alphabet
// (so "a" is worth 10 where "A" is worth 0), anything else makes the start
// unreadable (-1). Stored labels with such first values keep the numbers
// they printed.
QString lettersToDigits(const QString& letters)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOP";
    QString digits;
    digits.reserve(letters.size());
    for (const QChar ch : letters) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            digits += QLatin1Char(kDigits[c - u'A']);
        else
            digits += ch;
    }
    return digits;
}

QString digitsToLetters(const QString& digits)
{
    QString letters;
    letters.reserve(digits.size());
    for (const QChar ch : digits) {
        const char16_t c = ch.unicode();
        const int v = (c >= u'0' && c <= u'9') ? c - u'0' : 10 + (c - u'A');
        letters += QChar(static_cast<char16_t>(u'A' + v));
    }
    return letters;
}

// first + index * step in wrapping 32-bit arithmetic.
std::uint32_t advance32(std::int32_t first, int recordIndex, int step)
{
    return static_cast<std::uint32_t>(first)
           + static_cast<std::uint32_t>(recordIndex) * static_cast<std::uint32_t>(step);
}

} // namespace

std::optional<QString> SerialNumber::computeKind(int kind, const QString& first, int step, int length,
                                                 int recordIndex)
{
    switch (kind) {
    case 0: {
        const std::uint32_t n = advance32(BaseNumber::readDecimalPrefix(first), recordIndex, step);
        return padLeft(QString::number(n), length, u'0', kMaxZeroPadding);
    }
    case 1: {
        const std::uint32_t n = advance32(BaseNumber::read(first, 16), recordIndex, step);
        return padLeft(BaseNumber::write(n, 16), length, u'0', kMaxZeroPadding);
    }
    case 2: {
        const std::int32_t start = BaseNumber::read(lettersToDigits(first), 26);
        const std::uint32_t n = advance32(start, recordIndex, step);
        return padLeft(digitsToLetters(BaseNumber::write(n, 26)), length, u'A', kMaxLetterPadding);
    }
    case 3:
    case 4: {
        const auto countable = kind == 3 ? OdometerCounter::Countable::Digits
                                         : OdometerCounter::Countable::Letters;
        // The product is taken in 64 bits: a long run with a large step
        // counts on instead of wrapping back.
        const std::int64_t steps = static_cast<std::int64_t>(recordIndex) * step;
        const std::int64_t signedSteps = step >= 0 ? (steps < 0 ? -steps : steps)
                                                   : (steps < 0 ? steps : -steps);
        return OdometerCounter::advance(first, signedSteps, countable);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> SerialNumber::serialText(const SerialSettings& settings, int recordIndex)
{
    int kind = settings.sequenceType;
    // Measured in stored bytes, a Chinese character counting 2, so that
    // "电缆线号-00001" counts on as it always has.
    if (GbkByteLength(settings.firstSequence) > kLongCounterThreshold)
        kind = 3;
    return computeKind(kind, settings.firstSequence, settings.sequenceStep, settings.sequenceLength,
                       recordIndex);
}

QString SerialNumber::resolve(const QString& value, const QString& prefix, const QString& suffix,
                              const SerialSettings& settings, bool designMode, int recordIndex)
{
    if (designMode)
        return value;
    const std::optional<QString> s = serialText(settings, recordIndex);
    if (!s)
        return value;
    return prefix + *s + suffix;
}

QStringList SerialNumber::sequence(int kind, const QString& prefix, const QString& first,
                                   const QString& suffix, int step, int count)
{
    if (kind < 1 || kind > 4)
        kind = 0;
    QStringList values;
    if (count <= 0)
        return values;
    values.reserve(count);
    const int length = GbkByteLength(first);
    for (int j = 0; j < count; ++j)
        values << prefix + computeKind(kind, first, step, length, j).value_or(QString()) + suffix;
    return values;
}

QString SerialNumber::createSequenceData(int kind, const QString& prefix, const QString& first,
                                         const QString& suffix, int step, int count)
{
    const QJsonArray array = QJsonArray::fromStringList(sequence(kind, prefix, first, suffix, step, count));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn
