#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// The serial-number fields of a text or barcode object (text type 3).
struct SerialSettings {
    int sequenceType = 0;   // object field `sequenceType`: the kind, see SerialNumber
    QString firstSequence;  // object field `firstSequence`: the value of record 0
    int sequenceStep = 1;   // object field `sequenceStep`: added once per record
    int sequenceLength = 0; // object field `sequenceLength`: minimum width (kinds 0-2)
};

// Serial numbers: the value a serial text shows for each record of a print
// run or label group.
//
// Kinds (`sequenceType`):
//   0  decimal, a 32-bit number shown unsigned (so 0 - 1 shows 4294967295),
//      zero-padded to `sequenceLength` with at most 14 zeros
//   1  hexadecimal, 32-bit, upper case, padded like kind 0
//   2  letters A..Z as the digits of a 32-bit base-26 number (A = 0), padded
//      with at most 20 letters A; a decimal digit in the first value is worth
//      itself and a lower-case letter 10 + its place in the alphabet
//   3  long decimal counter: the digits of the text count like an odometer,
//      other characters stay; any length, never padded
//   4  letter counter: as 3 with the letters
// A first value longer than 10 bytes as stored (GBK, a Chinese character
// counting 2) is always counted as kind 3.
class SerialNumber {
public:
    static constexpr int kLongCounterThreshold = 10;

    // The serial text S for `recordIndex` (0 for the first record), without
    // prefix and suffix. No value when the kind is outside 0-4.
    static std::optional<QString> serialText(const SerialSettings& settings, int recordIndex);

    // What a serial text object shows (text type 3):
    //   designMode        -> `value` (the object field) unchanged
    //   kind outside 0-4  -> `value` unchanged, without prefix and suffix
    //   otherwise         -> `prefix` + S + `suffix`
    // Feed it the object fields `value`, `prefix`, `suffix` and the settings
    // above; `recordIndex` is the record being printed.
    static QString resolve(const QString& value, const QString& prefix, const QString& suffix,
                           const SerialSettings& settings, bool designMode, int recordIndex);

    // The values of `count` records, each prefix + S + suffix, for the page
    // that previews a sequence. The minimum width is the stored length of `first`;
    // kinds outside 1-4 count as decimal and long first values keep their kind.
    static QStringList sequence(int kind, const QString& prefix, const QString& first,
                                const QString& suffix, int step, int count);

    // The same as a JSON array text, as the control object returns it.
    static QString createSequenceData(int kind, const QString& prefix, const QString& first,
                                      const QString& suffix, int step, int count);

private:
    static std::optional<QString> computeKind(int kind, const QString& first, int step,
                                              int length, int recordIndex);
};

} // namespace tessaryn
