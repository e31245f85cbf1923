/*
 * Sends a PDF to a CUPS queue as one job and follows it to its end, through the functions
 * CupsLibrary loads. submit must come first: it records the queue and the job number that follow
 * polls. follow asks the scheduler for the job's attributes every kPollMs, turns the job state
 * into an End, and keeps the scheduler's messages as the reason. For a pending job it also asks
 * for the printer's state, since a stopped queue ends the wait.
 */
#include "print/system/SystemPrintJob.h"

#include "print/system/CupsLibrary.h"

#include <QStringList>
#include <QThread>

namespace tessaryn {

namespace {

QString lastError(const CupsLibrary& cups)
{
    return QString::fromUtf8(cups.cupsLastErrorString());
}

QString textOf(const CupsLibrary& cups, ipp_t* response, const char* name)
{
    // IPP_TAG_ZERO matches the attribute whatever its value tag. A missing attribute gives an
    // empty string.
    ipp_attribute_t* attr = cups.ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (!attr)
        return {};
    QStringList values;
    for (int i = 0; i < cups.ippGetCount(attr); ++i) {
        const ipp_tag_t tag = cups.ippGetValueTag(attr);
        // Enums and integers go in as numbers, and anything else as text when it has one. Every
        // value is joined with commas.
        if (tag == IPP_TAG_ENUM || tag == IPP_TAG_INTEGER)
            values << QString::number(cups.ippGetInteger(attr, i));
        else if (const char* s = cups.ippGetString(attr, i, nullptr))
            values << QString::fromUtf8(s);
    }
    return values.join(QLatin1Char(','));
}

// The scheduler's reason, the most telling first: what the driver or the
// scheduler said, then the reason keywords that are not plain progress.
QString reasonOf(const CupsLibrary& cups, ipp_t* job)
{
    for (const char* name : {"job-printer-state-message", "job-state-message"}) {
        const QString message = textOf(cups, job, name).trimmed();
        if (!message.isEmpty())
            return message;
    }
    // Example: "job-printing,printer-stopped" leaves "printer-stopped".
    QStringList reasons = textOf(cups, job, "job-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);
    reasons.removeAll(QStringLiteral("none"));
    reasons.removeAll(QStringLiteral("job-printing"));
    reasons.removeAll(QStringLiteral("job-incoming"));
    reasons.removeAll(QStringLiteral("processing-to-stop-point"));
    return reasons.join(QStringLiteral(", "));
}

ipp_t* request(const CupsLibrary& cups, ipp_op_t operation, const char* uriName, const QByteArray& uri)
{
    // Every request names its target by URI and carries the user name cupsUser gives.
    ipp_t* r = cups.ippNewRequest(operation);
    cups.ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.constData());
    cups.ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    return r;
}

QByteArray jobUri(int id)
{
    return QByteArray("ipp://localhost/jobs/") + QByteArray::number(id);
}

QByteArray printerUri(const CupsLibrary& cups, const QString& queue)
{
    char uri[HTTP_MAX_URI];
    // HTTP_URI_CODING_ALL escapes the queue name inside the path, and the port is the one ippPort
    // gives.
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

} // namespace

int SystemPrintJob::submit(const QString& queue, const QString& title, const QByteArray& pdf, const Options& options)
{
    // Cleared first, so a failed submit leaves jobId 0, and follow answers Refused.
    // CupsLibrary::get writes into m_reason what is missing when loading fails.
    m_queue = queue;
    m_jobId = 0;
    m_reason.clear();
    const CupsLibrary* library = CupsLibrary::get(&m_reason);
    if (!library)
        return 0;
    const CupsLibrary& cups = *library;
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cups.cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &cupsOptions);
    const QByteArray queueName = queue.toUtf8();
    const int id = cups.cupsCreateJob(CUPS_HTTP_DEFAULT, queueName.constData(), title.toUtf8().constData(), count, cupsOptions);
    // The options are freed whether or not the job was created.
    cups.cupsFreeOptions(count, cupsOptions);
    if (id <= 0) {
        m_reason = lastError(cups);
        return 0;
    }
    m_jobId = id;
    // The document is sent in three steps, with the last flag marking it as the job's only
    // document. If any step fails, the created job is cancelled and the number cleared, so follow
    // will refuse it.
    if (cups.cupsStartDocument(CUPS_HTTP_DEFAULT, queueName.constData(), id, "label.pdf", CUPS_FORMAT_PDF, 1)
            != HTTP_STATUS_CONTINUE
        || cups.cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE
        || cups.cupsFinishDocument(CUPS_HTTP_DEFAULT, queueName.constData()) != IPP_STATUS_OK) {
        m_reason = lastError(cups);
        cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, queueName.constData(), id, 0);
        m_jobId = 0;
        return 0;
    }
    return id;
}

SystemPrintJob::End SystemPrintJob::follow(const std::function<bool()>& stop)
{
    // A job was submitted, so the library is loaded.
    const CupsLibrary* library = CupsLibrary::get();
    if (m_jobId <= 0 || !library)
        return End::Refused;
    const CupsLibrary& cups = *library;
    bool cancelling = false;
    int unreachable = 0;
    for (;;) {
        // stop is no longer asked once it has said true, so the cancel goes out once. Polling
        // continues until the scheduler reports the job's end.
        if (!cancelling && stop && stop()) {
            cancelling = true;
            cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.toUtf8().constData(), m_jobId, 0);
        }
        ipp_t* ask = request(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri(m_jobId));
        static const char* const wanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                             "job-printer-state-message"};
        cups.ippAddStrings(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        ipp_t* job = cups.cupsDoRequest(CUPS_HTTP_DEFAULT, ask, "/");
        // Statuses above IPP_STATUS_OK_CONFLICTING are errors. A missing answer counts the same
        // way.
        if (!job || cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            cups.ippDelete(job);
            // The scheduler restarting is no reason to give the job up;
            // a scheduler gone for good is.
            if (++unreachable * kPollMs > 30000) {
                // With kPollMs at 200, this is the 151st failure in a row, about 30 s. The reason
                // is the library's last error.
                m_reason = lastError(cups);
                return End::Stopped;
            }
            QThread::msleep(kPollMs);
            continue;
        }
        // Any answer resets the count, so only failures in a row add up to the limit.
        unreachable = 0;
        const int state = cups.ippGetInteger(cups.ippFindAttribute(job, "job-state", IPP_TAG_ENUM), 0);
        m_reason = reasonOf(cups, job);
        // The raw keyword list is kept because reasonOf drops progress keywords. Held and stopped
        // jobs fall back to it when reasonOf found nothing.
        const QString reasons = textOf(cups, job, "job-state-reasons");
        cups.ippDelete(job);
        switch (state) {
        case IPP_JSTATE_COMPLETED:
            return End::Completed;
        case IPP_JSTATE_CANCELED:
            return End::Cancelled;
        case IPP_JSTATE_ABORTED:
            return End::Aborted;
        case IPP_JSTATE_HELD:
            if (m_reason.isEmpty())
                m_reason = reasons;
            return End::Stopped;
        case IPP_JSTATE_STOPPED:
            if (m_reason.isEmpty())
                m_reason = reasons;
            return End::Stopped;
        // Pending and processing jobs keep being polled.
        default:
            break;
        }
        // A pending job on a stopped queue waits for someone to start the
        // queue again: that is the end of this print.
        if (state == IPP_JSTATE_PENDING) {
            ipp_t* askPrinter = request(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(cups, m_queue));
            static const char* const printerWanted[] = {"printer-state", "printer-state-message", "printer-state-reasons"};
            cups.ippAddStrings(askPrinter, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                          printerWanted);
            ipp_t* printer = cups.cupsDoRequest(CUPS_HTTP_DEFAULT, askPrinter, "/");
            // With no answer the state is 0, which matches no printer state, so polling goes on.
            const int printerState = printer ? cups.ippGetInteger(cups.ippFindAttribute(printer, "printer-state", IPP_TAG_ENUM), 0) : 0;
            if (printerState == IPP_PSTATE_STOPPED) {
                m_reason = textOf(cups, printer, "printer-state-message").trimmed();
                if (m_reason.isEmpty())
                    m_reason = textOf(cups, printer, "printer-state-reasons");
                // The printer response is freed on both paths before the loop continues or
                // returns.
                cups.ippDelete(printer);
                return End::Stopped;
            }
            cups.ippDelete(printer);
        }
        QThread::msleep(kPollMs);
    }
}

} // namespace tessaryn
