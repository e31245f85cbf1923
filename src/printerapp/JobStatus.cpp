#include "printerapp/JobStatus.h"

#include "platform/Translator.h"
#include "print/PrinterProtocol.h"

namespace tessaryn {

namespace {

// Failures that mean the tape did not run as it should: the cutter pressed
// or stuck mid-job.
bool isTapeFault(const QString& text)
{
    for (const char* fault : {printmsg::kCutterPressed, printmsg::kCutFailed, printmsg::kAutoCutFailed,
                              printmsg::kCutCommandFailed}) {
        if (text == Translate(QString::fromUtf8(fault)))
            return true;
    }
    return false;
}

} // namespace

JobStatus::JobStatus(pappl_printer_t* printer, pappl_job_t* job)
    : m_printer(printer)
    , m_job(job)
{
}

QString JobStatus::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

pappl_preason_t JobStatus::reasonFor(const QString& keyword)
{
    static const struct {
        const char* keyword;
        pappl_preason_t reason;
    } kReasons[] = {
        {"media-needed-error", PAPPL_PREASON_MEDIA_NEEDED},
        {"media-empty-error", PAPPL_PREASON_MEDIA_EMPTY},
        {"media-low-report", PAPPL_PREASON_MEDIA_LOW},
        {"connecting-to-device", PAPPL_PREASON_OFFLINE},
        {"media-jam-error", PAPPL_PREASON_MEDIA_JAM},
    };
    for (const auto& row : kReasons) {
        if (keyword == QLatin1String(row.keyword))
            return row.reason;
    }
    return PAPPL_PREASON_NONE;
}

void JobStatus::emitLine(const QByteArray& prefix, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (prefix == "ERROR: " || prefix == "INFO: ") {
        papplJobSetMessage(m_job, "%s", bytes.constData());
        papplLogJob(m_job, prefix == "ERROR: " ? PAPPL_LOGLEVEL_ERROR : PAPPL_LOGLEVEL_INFO, "%s", bytes.constData());
        if (prefix == "ERROR: ") {
            {
                std::lock_guard lock(m_mutex);
                m_lastError = text;
            }
            if (isTapeFault(text))
                papplPrinterSetReasons(m_printer, PAPPL_PREASON_MEDIA_JAM, PAPPL_PREASON_NONE);
        }
    } else if (prefix == "STATE: +" || prefix == "STATE: -") {
        pappl_preason_t reasons = PAPPL_PREASON_NONE;
        for (const QString& keyword : text.split(QLatin1Char(',')))
            reasons |= reasonFor(keyword.trimmed());
        if (reasons == PAPPL_PREASON_NONE)
            return;
        if (prefix == "STATE: +")
            papplPrinterSetReasons(m_printer, reasons, PAPPL_PREASON_NONE);
        else
            papplPrinterSetReasons(m_printer, PAPPL_PREASON_NONE, reasons);
    } else if (prefix == "ATTR: ") {
        supplyLine(text);
    } else if (prefix == "PAGE: ") {
        if (m_countsPages)
            papplJobSetImpressionsCompleted(m_job, 1);
    } else {
        papplLogJob(m_job, PAPPL_LOGLEVEL_DEBUG, "%s", bytes.constData());
    }
}

void JobStatus::supplyLine(const QString& text)
{
    // The cassette arrives as marker-names (tape-12mm or none), then its
    // level (-3 some tape, 0 empty, -1 no cassette).
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    const QString name = text.left(equals);
    const QString value = text.mid(equals + 1);
    if (name == QLatin1String("marker-names")) {
        m_supplyName = value;
        return;
    }
    if (name != QLatin1String("marker-levels"))
        return;
    const int level = value.toInt();
    if (m_supplyName == QLatin1String("none") || level == -1) {
        papplPrinterSetSupplies(m_printer, 0, nullptr);
        return;
    }
    // A cassette with tape in: whatever the last query found missing is
    // there now.
    if (level != 0)
        papplPrinterSetReasons(m_printer, PAPPL_PREASON_NONE, PAPPL_PREASON_MEDIA_EMPTY | PAPPL_PREASON_MEDIA_NEEDED);
    pappl_supply_t supply{};
    const QByteArray description = m_supplyName.toUtf8();
    if (level != 0) {
        // Some tape left: the job code does not say how much, so the level
        // the printer's last query gave stands while it is the same
        // cassette; a cassette fitted meanwhile counts as full.
        pappl_supply_t shown[1];
        if (papplPrinterGetSupplies(m_printer, 1, shown) == 1 && description == shown[0].description
            && shown[0].level > 0)
            return;
    }
    supply.color = PAPPL_SUPPLY_COLOR_NO_COLOR;
    papplCopyString(supply.description, description.constData(), sizeof supply.description);
    supply.is_consumed = true;
    supply.level = level == 0 ? 0 : 100;
    supply.type = PAPPL_SUPPLY_TYPE_OTHER;
    papplPrinterSetSupplies(m_printer, 1, &supply);
}

} // namespace tessaryn
