/*
 * Carries out the two command-line print commands. Both read their words with parseOptions.
 * runRasterCommand runs the settings step itself and renders each page with a RenderWorker. It
 * appends each pass's body or trailer blocks to one byte buffer and writes that buffer to the
 * output file at the end. runPrintCommand installs an AnsweringHost for the length of the command,
 * builds the connection, protocol and SerialPrintJob over a fresh state, and for the serial
 * printer polls that state every 50 ms to report progress until the workers stop.
 */
#include "print/PrintCommands.h"

#include "platform/FileHelpers.h"
#include "platform/UiHost.h"
#include "print/JobSequence.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrintSettingsStep.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/RenderWorker.h"
#include "print/SerialPrintJob.h"

#include <QString>
#include <cstdio>
#include <thread>

namespace tessaryn {

namespace {

// This text is used when --settings is not given: one copy, with every other setting left to the
// parser's defaults.
const QString kDefaultSettings = QStringLiteral("{\"copycount\":1}");

struct CommandOptions {
    QString out;
    QString settings = kDefaultSettings;
    QString port;
    bool yes = false;
};

void printUsage(const char* usage)
{
    std::fprintf(stderr, "usage: tessaryn-cli %s\n", usage);
}

// Reads "--name value" pairs and flags; null on anything unexpected.
std::optional<CommandOptions> parseOptions(const QStringList& args, const QStringList& valued,
                                           const QStringList& flags)
{
    CommandOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        // A valued name takes the following word as its value. A name that ends the list with no
        // value makes the whole parse fail.
        if (valued.contains(word)) {
            if (i + 1 >= args.size())
                return std::nullopt;
            const QString value = args[++i];
            if (word == QLatin1String("--out"))
                options.out = value;
            else if (word == QLatin1String("--settings"))
                options.settings = value;
            else if (word == QLatin1String("--port"))
                options.port = value;
        } else if (flags.contains(word)) {
            // Every accepted flag sets yes; --yes is the only flag either command passes.
            options.yes = true;
        } else {
            // Bare words are refused as well, so the caller must pass only the words after the
            // label path.
            return std::nullopt;
        }
    }
    return options;
}

// Answers the cassette question Yes when the user said so on the command
// line; everything else goes to the host that was installed.
class AnsweringHost final : public UiHost {
public:
    AnsweringHost(UiHost& inner, bool yes)
        : m_inner(inner)
        , m_yes(yes)
    {
    }
    void messageBox(const QString& text, const QString& caption, Icon icon) override
    {
        m_inner.messageBox(text, caption, icon);
    }
    Answer question(const QString& text, const QString& caption, Buttons buttons) override
    {
        // Without --yes the question goes to the installed host unchanged. With it, the question
        // is echoed to stderr so the log shows what was agreed to.
        if (!m_yes)
            return m_inner.question(text, caption, buttons);
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return Answer::Yes;
    }
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int w, int h) override
    {
        return m_inner.htmlDialog(page, query, title, w, h);
    }
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override
    {
        return m_inner.inputBox(title, prompt);
    }
    QString openFileName(const QString& t, const QString& f) override { return m_inner.openFileName(t, f); }
    QString saveFileName(const QString& t, const QString& f) override { return m_inner.saveFileName(t, f); }
    QString folderName(const QString& t) override { return m_inner.folderName(t); }
    void statusText(const QString& text) override { m_inner.statusText(text); }
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override
    {
        m_inner.callPageFunction(pane, function, args);
    }

private:
    UiHost& m_inner;
    bool m_yes;
};

// Installs a host for the current scope and reinstalls the previous one on destruction, so every
// early return in runPrintCommand restores it.
class HostInstaller {
public:
    explicit HostInstaller(UiHost* host)
        : m_previous(&UiHost::current())
    {
        UiHost::install(host);
    }
    ~HostInstaller() { UiHost::install(m_previous); }

private:
    UiHost* m_previous;
};

} // namespace

int runRasterCommand(PrintLabelSource& source, const QStringList& args)
{
    const auto options = parseOptions(args, {QStringLiteral("--out"), QStringLiteral("--settings")}, {});
    if (!options || options->out.isEmpty()) {
        printUsage("raster LABEL --out FILE [--settings JSON]");
        return 2;
    }
    const PrintLabelSettings label = source.labelSettings();
    // The fit is checked before the settings step, so no settings are parsed and no records are
    // prepared for a label that cannot be printed.
    if (QString why; !RenderWorker::fitsSerialPrinter(label, &why)) {
        showMessage(why);
        return 1;
    }
    PrintJobState state;
    // The cassette length is 0 and preview is off. The settings text is the default unless
    // --settings is given, so the settings page is asked only when an empty value is passed.
    if (!PrintSettingsStep::run(source, state, 0, options->settings, false))
        return 1;

    const PrintTimings timings = PrintTimings::fromConfig();
    const RenderWorker::Job job = RenderWorker::jobFromState(state, timings.blockWidth);
    RenderWorker worker(source);
    QByteArray bytes;
    for (int i = 0; i < job.pageCount; ++i) {
        const std::unique_ptr<LabelRaster> raster = worker.renderRaster(i, job, label);
        if (!raster) {
            showMessage(QString::fromUtf8(printmsg::kRenderFailed));
            return 1;
        }
        // Each pass adds either the raster's trailer blocks or its body blocks. A block that marks
        // a cut adds "{XT|}" instead of its command bytes.
        for (const JobPass& pass : JobSequence::passesFor(i, job.pageCount, job.copyCount)) {
            for (const RasterBlock& block : pass.trailer ? raster->trailerBlocks : raster->bodyBlocks)
                bytes += block.cutMarker ? QByteArrayLiteral("{XT|}") : block.command;
        }
    }
    // An auto-cut job ends with a blank feed followed by a cut. Any other job ends with "{ZZ|}",
    // which feeds the tape out, as a finishing serial job does.
    if (job.autoCut)
        bytes += RasterEncoder::blankFeed(label.dotsPerMm()).command + QByteArrayLiteral("{XT|}");
    else
        bytes += QByteArrayLiteral("{ZZ|}");

    if (!WriteFileAtomically(options->out, bytes)) {
        showMessage(QStringLiteral("无法写入文件：") + options->out);
        return 1;
    }
    return 0;
}

int runPrintCommand(PrintLabelSource& source, const QStringList& args, std::optional<PrintTimings> timings)
{
    const auto options = parseOptions(args, {QStringLiteral("--settings"), QStringLiteral("--port")},
                                      {QStringLiteral("--yes")});
    if (!options) {
        printUsage("print LABEL [--settings JSON] [--port DEV] [--yes]");
        return 2;
    }
    AnsweringHost host(UiHost::current(), options->yes);
    HostInstaller installed(&host);

    PrintJobState state;
    // The command prints a single label file, so it is a batch of one: both its first and its last
    // file.
    state.labelCount = 1;
    state.currentLabelIndex = 1;
    PrinterConnection connection(state, timings.value_or(PrintTimings::fromConfig()));
    // --port replaces the remembered port. Without it, the connection finds the printer on its
    // own.
    if (!options->port.isEmpty())
        connection.setRememberedPort(options->port);
    PrinterProtocol protocol(connection, state, source);
    SerialPrintJob job(source, state, connection, protocol);

    // A system printer job has no workers to watch, so start's result alone decides the exit code.
    if (!source.labelSettings().isSerialPrinter())
        return job.start(options->settings, true) ? 0 : 1;

    if (!job.start(options->settings, true))
        return 1;
    // The state's currentPage starts at -1, so starting at -2 makes the first progress line print
    // as soon as printing begins.
    int shownPage = -2;
    int shownCopy = -1;
    int shownPercent = -1;
    while (job.workersRunning() > 0) {
        // Testing cancelRequested keeps the message and the cancel from repeating on every poll
        // while the pause is being cleared.
        if (state.isPaused && !state.cancelRequested) {
            // Nobody here can fit a new cassette or answer the printer.
            std::fprintf(stderr, "print paused by the printer; cancelling\n");
            state.requestCancel();
        }
        if (state.isPrinting
            && (state.currentPage != shownPage || state.currentCopy != shownCopy || state.percent != shownPercent)) {
            shownPage = state.currentPage;
            shownCopy = state.currentCopy;
            shownPercent = state.percent;
            // currentPage counts finished labels from -1, so shownPage + 2 is the label being
            // printed, capped at pageCount. With pageCount 3 and currentPage 2 the line reads 3/3,
            // not 4/3.
            std::fprintf(stderr, "label %d/%d copy %d/%d %d%%\n", shownPage + 2 > state.pageCount ? int(state.pageCount) : shownPage + 2,
                         int(state.pageCount), shownCopy + 1, int(state.copyCount), shownPercent);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    job.waitForEnd(1000);
    // Only a Done result exits with 0; a cancelled or failed job gives 1.
    return job.lastResult() == SendWorker::Result::Done ? 0 : 1;
}

} // namespace tessaryn
