/*
 * Turns a settings text into a ready job state, asking the settings page only when the text is
 * empty. The state is reset first and then filled from the parsed settings. Design mode with two
 * or more serial-number labels is switched to record printing over generated records. Otherwise
 * design mode prints a single page. Data mode prepares the chosen records and uses their count as
 * the page count.
 */
#include "print/PrintSettingsStep.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"


namespace tessaryn {

bool PrintSettingsStep::run(PrintLabelSource& source, PrintJobState& state, int cassetteLength,
                            const QString& settingsText, bool preview, QString* used)
{
    QString text = settingsText;
    if (text.isEmpty()) {
        PrintSettingsQuestion question;
        question.preview = preview;
        const PrintSettingsAnswer answer = UiHost::current().ask(question);
        // A cancelled page or an empty answer ends the step with no message.
        if (!answer.answered || answer.settings.isEmpty())
            return false;
        text = answer.settings;
    }
    QString error;
    const std::optional<PrintJobSettings> settings = PrintJobSettings::parse(text, &error);
    if (!settings) {
        showMessage(error);
        return false;
    }

    // `used` is written only once the text has parsed, so a failed run leaves the caller's string
    // untouched.
    if (used)
        *used = text;
    // Progress left over from the previous job is cleared before the new settings go in. reset
    // keeps paperLength, which is why it is set explicitly here.
    state.reset();
    state.paperLength = cassetteLength;
    state.copyCount = settings->copyCount;
    state.hflip = settings->hflip;
    state.autoCut = settings->autoCut;
    state.printDesignMode = settings->printDesignMode;
    state.onlySelectedData = settings->onlySelectedData;

    if (settings->printDesignMode) {
        const int serials = source.serialLabelCount();
        // With serialLabelCount 5, design mode is turned off, five records are generated, and
        // pageCount becomes 5, so the render indexes 0 to 4 select those records.
        if (serials < 2) {
            state.pageCount = 1;
        } else {
            state.printDesignMode = false;
            if (!source.generateSerialRecords(serials)) {
                showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
                return false;
            }
            state.pageCount = serials;
        }
        return true;
    }

    const int records = source.prepareRecords(settings->onlySelectedData);
    if (records < 0)
        return false; // the data were refused with their own message
    // Zero records is reported here, unlike a refusal, which has already shown its own message.
    if (records == 0) {
        showMessage(QStringLiteral("没有数据"), QStringLiteral("提示信息"), UiHost::Icon::Information);
        return false;
    }
    state.pageCount = records;
    return true;
}

} // namespace tessaryn
