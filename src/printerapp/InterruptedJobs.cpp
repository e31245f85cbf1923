/*
 * Rewrites the framework's saved state so every job recorded as processing reads as aborted, and
 * remembers each one's printer and job number. abortInFile applies this to the state file before
 * the framework loads it, writing only when something changed. explain runs after loading and
 * gives each of those jobs its message and reason.
 */
#include "printerapp/InterruptedJobs.h"

#include "platform/Translator.h"

#include <QFile>
#include <QSaveFile>

namespace tessaryn {

namespace {

// The state file's job states, as IPP numbers them.
constexpr const char* kProcessing = "5";
constexpr const char* kAborted = "8";

// A field keeps its unescaped value and also the raw span [valueStart, valueEnd) in the line, so
// abort can overwrite the raw text in place.
struct Field {
    QByteArray key;
    QByteArray value;
    int valueStart = 0; // where the value's text starts in the line
    int valueEnd = 0;
};

// The line's key="value" fields after its first word; values have their
// backslashes and quotes escaped with a backslash.
QList<Field> fieldsOf(const QByteArray& line)
{
    QList<Field> fields;
    int at = line.indexOf(' ');
    while (at >= 0 && at < line.size()) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const int equals = line.indexOf('=', at);
        // Parsing stops at the first field that is not key="…"; the fields before it are kept.
        if (equals < 0 || equals + 1 >= line.size() || line[equals + 1] != '"')
            break;
        Field field;
        field.key = line.mid(at, equals - at);
        field.valueStart = equals + 2;
        int i = field.valueStart;
        for (; i < line.size() && line[i] != '"'; ++i) {
            // A backslash is dropped and the next character kept as it is, so a\"b reads as a"b
            // and the quote does not end the value.
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            field.value += line[i];
        }
        if (i >= line.size())
            break; // no closing quote: not a line the framework wrote
        field.valueEnd = i;
        fields << field;
        at = i + 1;
    }
    return fields;
}

} // namespace

QByteArray InterruptedJobs::abort(const QByteArray& text, QList<Job>* jobs)
{
    QList<QByteArray> lines = text.split('\n');
    // A job belongs to the last Printer line above it; a job before any Printer line gets printer
    // 0.
    int printerId = 0;
    for (QByteArray& line : lines) {
        if (line.startsWith("<Printer ")) {
            printerId = 0;
            for (const Field& field : fieldsOf(line)) {
                if (field.key == "id")
                    printerId = field.value.toInt();
            }
            continue;
        }
        if (!line.startsWith("Job "))
            continue;
        int jobId = 0;
        const Field* state = nullptr;
        const QList<Field> fields = fieldsOf(line);
        for (const Field& field : fields) {
            if (field.key == "id")
                jobId = field.value.toInt();
            else if (field.key == "state")
                state = &field;
        }
        if (!state || state->value != kProcessing || jobId <= 0)
            continue;
        // The one-character "5" is replaced by "8" within its raw span, leaving the rest of the
        // line unchanged.
        line.replace(state->valueStart, state->valueEnd - state->valueStart, kAborted);
        jobs->append({printerId, jobId});
    }
    return lines.join('\n');
}

QList<InterruptedJobs::Job> InterruptedJobs::abortInFile(const QString& path)
{
    QList<Job> jobs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return jobs;
    const QByteArray text = file.readAll();
    file.close();
    const QByteArray changed = abort(text, &jobs);
    // With nothing marked, the file is not rewritten.
    if (jobs.isEmpty())
        return jobs;
    QSaveFile out(path);
    // If the write fails, QSaveFile leaves the old file in place and the empty list means explain
    // changes nothing.
    if (!out.open(QIODevice::WriteOnly) || out.write(changed) != changed.size() || !out.commit())
        return {};
    return jobs;
}

void InterruptedJobs::explain(pappl_system_t* system, const QList<Job>& jobs)
{
    const QByteArray reason =
        Translate(QStringLiteral("打印机应用在打印此任务时停止，任务未完成")).toUtf8();
    for (const Job& entry : jobs) {
        pappl_printer_t* printer = papplSystemFindPrinter(system, nullptr, entry.printerId, nullptr);
        pappl_job_t* job = printer ? papplPrinterFindJob(printer, entry.jobId) : nullptr;
        // Jobs the loaded system no longer has are skipped.
        if (!job)
            continue;
        papplJobSetMessage(job, "%s", reason.constData());
        papplJobSetReasons(job, PAPPL_JREASON_ABORTED_BY_SYSTEM, PAPPL_JREASON_NONE);
    }
}

} // namespace tessaryn
