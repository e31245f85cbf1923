/*
 * Checks data-bound and serial-number objects. checkJob reports, once per job, a bound column the
 * records do not have. checkLabel reports a bound value that is empty in a label's record, and
 * hands serial objects outside design mode to checkSerial. checkSerial keeps the last serial text
 * of each object index in m_lastSerial and compares it with the next label's text, so labels must
 * be checked in printed order. A width change is told only once per object, through
 * m_widthReported.
 */
#include "preflight/DataInspector.h"

#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "objects/BarcodeTypes.h"
#include "objects/CDrawObj.h"
#include "objects/KindCode.h"
#include "objects/text/SerialNumber.h"
#include "platform/Translator.h"
#include "objects/TextTypeCode.h"

namespace tessaryn {

namespace {

using Kind = PreflightFinding::Kind;


// Copies only the four sequence fields that SerialNumber::serialText reads.
SerialSettings serialOf(const DrawObjectFields& f)
{
    SerialSettings s;
    s.sequenceType = f.sequenceType;
    s.firstSequence = f.firstSequence;
    s.sequenceStep = f.sequenceStep;
    s.sequenceLength = f.sequenceLength;
    return s;
}

int kindOf(const SerialSettings& s)
{
    // A first value longer than kLongCounterThreshold is counted as kind 3, a string counter,
    // whatever sequenceType says; only kinds 0 to 2 are parsed as numbers.
    return s.firstSequence.size() > SerialNumber::kLongCounterThreshold ? 3 : s.sequenceType;
}

// A serial text of kinds 0-2 as the number it shows; nothing when it is
// not one (the kinds count in 32 bits, so 64 bits always hold it).
std::optional<quint64> numberOf(int kind, const QString& text)
{
    bool ok = false;
    // Kind 0 parses decimal and kind 1 hexadecimal; any other kind reads uppercase letters in base
    // 26 with A as 0, so "BA" gives 1 × 26 + 0 = 26.
    if (kind == 0 || kind == 1) {
        const quint64 n = text.toULongLong(&ok, kind == 0 ? 10 : 16);
        return ok ? std::optional<quint64>(n) : std::nullopt;
    }
    quint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
        n = n * 26 + quint64(c.unicode() - 'A');
    }
    return n;
}

} // namespace

void DataInspector::checkJob(const CheckedObject& object) const
{
    const DrawObjectFields& f = object.object->fields();
    if (!m_dataRecords || f.textType != kTextData)
        return;
    if (!m_scope.document.records().columnNames().contains(f.dbcol)) {
        m_scope.add(object, Kind::DataColumnMissing,
                    Translate(QStringLiteral("数据中没有列“%1”，打印时为空")).arg(f.dbcol),
                    m_scope.geometry.footprint(f), nullptr);
    }
}

void DataInspector::checkLabel(const CheckedObject& object, const CheckedLabel& label)
{
    const DrawObjectFields& f = object.object->fields();
    if (f.textType == kTextSerial && !label.designMode) {
        checkSerial(object, label);
        return;
    }
    // Without records, a value that is not bound or a design-mode label leaves nothing to check.
    if (!m_dataRecords || f.textType != kTextData || label.designMode)
        return;
    CTessarynDoc& document = m_scope.document;
    if (!document.records().columnNames().contains(f.dbcol))
        return; // reported once for the job
    if (!RecordValue(document, label.record, f.dbcol).isEmpty())
        return;
    QString message = Translate(QStringLiteral("数据列“%1”在这条记录中为空")).arg(f.dbcol);
    // A barcode with a prefix or suffix still has a value when the column is empty, so only a bare
    // one falls back to the sample data.
    if (f.shape == kKindBarcode && f.prefix.isEmpty() && f.suffix.isEmpty())
        message = Translate(QStringLiteral("数据列“%1”在这条记录中为空，条码将打印示例数据%2"))
                      .arg(f.dbcol, BarcodeTypes::kSampleData);
    m_scope.add(object, Kind::DataValueEmpty, message, m_scope.geometry.footprint(f), &label);
}

void DataInspector::checkSerial(const CheckedObject& object, const CheckedLabel& label)
{
    const DrawObjectFields& f = object.object->fields();
    const SerialSettings settings = serialOf(f);
    const std::optional<QString> text = SerialNumber::serialText(settings, label.record);
    if (!text)
        return;
    const auto previous = m_lastSerial.constFind(object.index);
    const bool first = previous == m_lastSerial.constEnd();
    const QString before = first ? QString() : *previous;
    // The text is stored before the first-label test, so the first label only sets the baseline
    // for the next one.
    m_lastSerial.insert(object.index, *text);
    if (first)
        return;

    const int kind = kindOf(settings);
    const QRectF rect = m_scope.geometry.footprint(f);
    // A step of zero counts as counting down.
    const bool up = settings.sequenceStep > 0;
    bool wraps = false;
    bool grows = false;
    if (kind <= 2) {
        const std::optional<quint64> a = numberOf(kind, before);
        const std::optional<quint64> b = numberOf(kind, *text);
        // Equal numbers are not a wrap; counting up, 99 followed by 00 gives b = 0 < a = 99 and is
        // one.
        if (a && b && *a != *b)
            wraps = up ? *b < *a : *b > *a;
        const int length = settings.sequenceLength;
        // Reported only at the crossing: with length 3, "999" then "1000" grows, but "1000" then
        // "1001" does not, since the earlier text is already longer.
        grows = length > 1 && text->size() > length && before.size() <= length;
    } else if (up) {
        // The odometer puts a digit in front when it runs out.
        grows = text->size() > before.size();
    } else {
        // Counting down keeps the length and turns 000 into 999.
        wraps = text->size() == before.size() && *text > before;
    }
    // At most one finding per label: a wrap wins over an overflow, and both win over a width
    // change.
    if (wraps) {
        m_scope.add(object, Kind::SerialWraps,
                    Translate(QStringLiteral("序列号从%1跳回到%2")).arg(before, *text), rect, &label);
    } else if (grows) {
        m_scope.add(object, Kind::SerialOverflows,
                    Translate(QStringLiteral("序列号%1超出%2位长度"))
                        .arg(*text, QString::number(kind <= 2 ? int(settings.sequenceLength) : int(before.size()))),
                    rect, &label);
    } else if (text->size() != before.size() && !m_widthReported.contains(object.index)) {
        // "W-9" then "W-10", or "10" then "9" counting down: marks on one
        // cable run should be as wide as each other. Told once, at the first
        // change.
        m_widthReported.insert(object.index);
        m_scope.add(object, Kind::SerialWidthChanges,
                    Translate(QStringLiteral("序列号宽度在任务中改变：%1 之后是 %2，可设置序列号长度"))
                        .arg(before, *text),
                    rect, &label);
    }
}

} // namespace tessaryn
