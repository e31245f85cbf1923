/*
 * Turns delimited text into ImportedTable rows. detectDialect samples the first 64K characters,
 * chooses the quote character by which one encloses whole fields, and parses up to 50 records with
 * each candidate delimiter. It keeps the delimiter whose most common field count covers the
 * largest share of those records. parse then runs parseRecords over all the text with that dialect
 * and turns a failure status into a translated message. readFile decodes the file first and
 * favours tabs for .tsv and .tab names. Parsing stops at the first limit from ImportLimits or
 * ImportTextBudget that is exceeded.
 */
#include "document/import/CsvReader.h"

#include "document/import/ImportTextBudget.h"
#include "document/import/TextFileDecoder.h"
#include "platform/Translator.h"

#include <QFileInfo>
#include <map>

namespace tessaryn {

namespace {

// Records parsed per delimiter trial in detectDialect.
constexpr int kSampleRecords = 50;

enum class ParseStatus { Ok, UnbalancedQuote, TooWide, CellTooLarge, TooManyRows, TooManyCells, TooMuchText };

struct ParseOutcome {
    ParseStatus status = ParseStatus::Ok;
    int line = 0; // where a quoted field that never closes starts
};

// Splits `text` into records. Stops after `maxRecords` (0: all). A record
// that is one empty field (a blank line) is left out.
ParseOutcome parseRecords(const QString& text, CsvReader::Dialect dialect, int maxRecords,
                          std::vector<QStringList>& rows)
{
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    const QChar delim = dialect.delimiter;
    const QChar quote = dialect.quote;
    int line = 1;
    QStringList record;
    QString field;
    bool fieldStarted = false;
    qint64 cells = 0;
    // Text in a legacy encoding can take more room as UTF-8 than in the file.
    ImportTextBudget budget;

    // A blank line (one empty field) is neither kept nor counted. The limits are checked after
    // each kept record, so a file of exactly kMaxRows records passes.
    const auto finishRecord = [&]() -> ParseStatus {
        if (!(record.size() == 1 && record.first().isEmpty())) {
            cells += record.size();
            if (!budget.add(record))
                return ParseStatus::TooMuchText;
            rows.push_back(std::move(record));
        }
        record = QStringList();
        if (rows.size() > size_t(ImportLimits::kMaxRows))
            return ParseStatus::TooManyRows;
        if (cells > ImportLimits::kMaxCells)
            return ParseStatus::TooManyCells;
        return ParseStatus::Ok;
    };

    while (p < end) {
        // One field.
        field.clear();
        // A field is quoted only when the quote is its first character; a quote later in an
        // unquoted field is plain text, so a"b stays a"b.
        if (*p == quote) {
            const int startLine = line;
            ++p;
            bool closed = false;
            while (p < end) {
                const QChar* run = p;
                // Newlines inside quotes still advance the line count, so later error lines match
                // the file.
                while (p < end && *p != quote) {
                    if (*p == u'\n')
                        ++line;
                    ++p;
                }
                // Checked before the text is copied: a quoted field can run
                // to the end of the file.
                if (field.size() + (p - run) > ImportLimits::kMaxCellChars)
                    return {ParseStatus::CellTooLarge, startLine};
                field.append(run, p - run);
                if (p == end)
                    break;
                ++p; // the quote
                // A doubled quote stands for one quote: "a""b" gives a"b.
                if (p < end && *p == quote) {
                    field.append(quote);
                    ++p;
                    continue;
                }
                closed = true;
                break;
            }
            if (!closed)
                return {ParseStatus::UnbalancedQuote, startLine};
            // Text after the closing quote up to the delimiter stays with the field.
            const QChar* run = p;
            while (p < end && *p != delim && *p != u'\n' && *p != u'\r')
                ++p;
            field.append(run, p - run);
        } else {
            const QChar* run = p;
            while (p < end && *p != delim && *p != u'\n' && *p != u'\r')
                ++p;
            // Unquoted fields are measured before the copy is made.
            if (p - run > ImportLimits::kMaxCellChars)
                return {ParseStatus::CellTooLarge, line};
            field = QString(run, p - run);
        }
        // Checked again because text after a closing quote is appended without a limit check.
        if (field.size() > ImportLimits::kMaxCellChars)
            return {ParseStatus::CellTooLarge, line};
        record.append(field);
        // Only a delimiter at the very end of the text leaves this true.
        fieldStarted = false;
        if (record.size() > ImportLimits::kMaxColumns)
            return {ParseStatus::TooWide, line};
        if (p == end)
            break;
        if (*p == delim) {
            ++p;
            fieldStarted = true; // a delimiter at the very end leaves an empty last field
            continue;
        }
        // End of line: \r\n, \n or \r.
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
            ++p;
        ++p;
        ++line;
        if (const ParseStatus s = finishRecord(); s != ParseStatus::Ok)
            return {s, line};
        // Trial parses stop here; maxRecords 0 never stops early.
        if (maxRecords > 0 && int(rows.size()) >= maxRecords)
            return {};
    }
    // "a,b," at the end of the text gives three fields, the last empty.
    if (fieldStarted)
        record.append(QString());
    // The last record when the text does not end in a line break.
    if (!record.isEmpty()) {
        if (const ParseStatus s = finishRecord(); s != ParseStatus::Ok)
            return {s, line};
    }
    return {};
}

// How many times `quote` encloses a whole field in the sample.
int enclosedFields(const QString& sample, QChar quote)
{
    int count = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (sample[i] != quote)
            continue;
        // A quote counts only after the start of the text, a line break or a candidate delimiter,
        // and only when its closing quote is followed by the end or one of them. With ' as quote,
        // 'x','y' counts 2.
        const bool atStart = i == 0 || QStringView(u",;\t|\n\r").contains(sample[i - 1]);
        if (!atStart)
            continue;
        const qsizetype close = sample.indexOf(quote, i + 1);
        if (close < 0)
            break;
        const bool atEnd = close + 1 == sample.size() || QStringView(u",;\t|\n\r").contains(sample[close + 1]);
        if (atEnd)
            ++count;
        i = close;
    }
    return count;
}

} // namespace

CsvReader::Dialect CsvReader::detectDialect(const QString& text, bool preferTab)
{
    const QString sample = text.left(64 * 1024);
    Dialect dialect;
    // The single quote is chosen only when double quotes enclose no field and single quotes
    // enclose at least one.
    if (enclosedFields(sample, u'"') == 0 && enclosedFields(sample, u'\'') > 0)
        dialect.quote = u'\'';

    // The delimiter that splits the most records into the same number (more
    // than one) of fields.
    QString candidates = QStringLiteral(",;\t|");
    // Only a strictly higher score replaces the best, so on a tie the earlier candidate wins;
    // preferTab puts tab first for that reason. With no candidate scoring, the comma stays.
    if (preferTab)
        candidates = QStringLiteral("\t,;|");
    double bestScore = 0;
    for (const QChar candidate : candidates) {
        Dialect trial{candidate, dialect.quote};
        std::vector<QStringList> rows;
        // Errors in a trial are ignored; the records parsed before the error still count.
        parseRecords(sample, trial, kSampleRecords, rows);
        // The sample may cut the last record short.
        if (rows.size() > 1 && sample.size() < text.size())
            rows.pop_back();
        std::map<qsizetype, int> widths;
        for (const QStringList& row : rows)
            ++widths[row.size()];
        qsizetype commonWidth = 0;
        int commonCount = 0;
        // std::map walks widths in ascending order and only a strictly larger count replaces, so a
        // tie picks the narrower width.
        for (const auto& [width, count] : widths) {
            if (count > commonCount) {
                commonWidth = width;
                commonCount = count;
            }
        }
        // A common width of 1 means the candidate split nothing.
        if (commonWidth < 2 || rows.empty())
            continue;
        // Example: 48 of 50 records with 4 fields score 0.96.
        const double score = double(commonCount) / double(rows.size());
        if (score > bestScore) {
            bestScore = score;
            dialect.delimiter = candidate;
        }
    }
    return dialect;
}

std::optional<ImportedTable> CsvReader::parse(const QString& text, bool preferTab, QString* error)
{
    const Dialect dialect = detectDialect(text, preferTab);
    ImportedTable table;
    // maxRecords 0 reads every record. Rows parsed before a failure are discarded along with the
    // table.
    const ParseOutcome outcome = parseRecords(text, dialect, 0, table.rows);
    QString message;
    switch (outcome.status) {
    case ParseStatus::Ok:
        break;
    case ParseStatus::UnbalancedQuote:
        message = Translate(QStringLiteral("第 %1 行的引号没有结束")).arg(outcome.line);
        break;
    case ParseStatus::TooWide:
        message = Translate(QStringLiteral("数据列数超过上限 %1")).arg(ImportLimits::kMaxColumns);
        break;
    case ParseStatus::CellTooLarge:
        message = Translate(QStringLiteral("单元格内容超过上限 %1 个字符")).arg(ImportLimits::kMaxCellChars);
        break;
    case ParseStatus::TooManyRows:
        message = Translate(QStringLiteral("数据行数超过上限 %1")).arg(ImportLimits::kMaxRows);
        break;
    case ParseStatus::TooManyCells:
        message = tooManyCellsMessage();
        break;
    case ParseStatus::TooMuchText:
        message = ImportTextBudget::message();
        break;
    }
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return std::nullopt;
    }
    return table;
}

std::optional<ImportedTable> CsvReader::readFile(const QString& path, QString* error)
{
    // A decoding failure leaves the decoder's message in error.
    const std::optional<QString> text = TextFileDecoder::readFile(path, error);
    if (!text)
        return std::nullopt;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return parse(*text, suffix == QStringLiteral("tsv") || suffix == QStringLiteral("tab"), error);
}

} // namespace tessaryn
