/*
 * Builds the JSON text the print settings page starts from and keeps what the page answered.
 * Copies, auto-cut and mirror are read from config.ini and written back to it. Design mode and
 * only-selected are held in memory until forgetLabel clears them. The expected order is
 * startingSettings before the page is shown, remember after it answers, and forgetLabel when
 * another label is in hand.
 */
#include "automation/PrintChoices.h"

#include "document/PrintJobSettings.h"
#include "platform/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tessaryn {

namespace {

bool keptTick(const char* key)
{
    // Only the exact text "1" counts as on; a missing key or any other value is off.
    return ReadConfig(QString::fromLatin1(key)) == QStringLiteral("1");
}

} // namespace

QString PrintChoices::startingSettings(bool preview, int labelRecords) const
{
    int copies = 1;
    // A preview always starts at one copy. Otherwise the kept count is used only if it is a whole
    // number in 1..kMaxCopies, so "0" or "abc" gives 1.
    if (!preview) {
        bool ok = false;
        const int kept = ReadConfig(QString::fromLatin1(kCopiesKey)).toInt(&ok);
        if (ok && kept >= 1 && kept <= PrintJobSettings::kMaxCopies)
            copies = kept;
    }
    const QJsonObject settings{
        {QStringLiteral("copycount"), copies},
        {QStringLiteral("AutoCut"), keptTick(kAutoCutKey)},
        {QStringLiteral("HFlip"), keptTick(kMirrorKey)},
        {QStringLiteral("PrintDesignMode"), m_designMode.value_or(labelRecords <= 0)},
        {QStringLiteral("onlySelectedData"), m_onlySelected.value_or(false)},
    };
    return QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact));
}

bool PrintChoices::remember(const QString& settingsText, bool preview)
{
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(settingsText);
    // Text that does not parse changes nothing, either on disk or in memory.
    if (!settings)
        return false;
    const auto tick = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    WriteConfig(QString::fromLatin1(kAutoCutKey), tick(settings->autoCut));
    WriteConfig(QString::fromLatin1(kMirrorKey), tick(settings->hflip));
    // The preview always starts at one copy, so its count is not stored as a choice.
    if (!preview)
        WriteConfig(QString::fromLatin1(kCopiesKey), QString::number(settings->copyCount));
    m_designMode = settings->printDesignMode;
    m_onlySelected = settings->onlySelectedData;
    return true;
}

void PrintChoices::forgetLabel()
{
    m_designMode.reset();
    m_onlySelected.reset();
}

} // namespace tessaryn
