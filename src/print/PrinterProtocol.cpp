/*
 * Carries the exchanges with the serial printer over PrinterConnection: the cassette query
 * "{DS|}", cut "{XT|}", feed "{ZZ|}" and raw byte sends, each paced by PrinterPause using the
 * connection's timings. Cassette answers pass from queryCassette through askReadyCassette, which
 * turns a bad width into problem text without showing it. They then reach readyCassette or
 * acceptCassetteDuringPrinting, which show the problem. The acceptance compares the width with the
 * one the connection remembers and with the job label from setJobLabel. It asks about a mismatch
 * and writes the tape length and the pause flag into the shared PrintJobState.
 */
#include "print/PrinterProtocol.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/PrintJobState.h"
#include "print/PrintLabelSource.h"
#include "print/PrinterConnection.h"
#include "print/PrinterPause.h"

#include <thread>

namespace tessaryn {

namespace {

void sleepMs(int ms)
{
    PrinterPause::wait(ms);
}

QString text(const char* chinese)
{
    return QString::fromUtf8(chinese);
}

} // namespace

PrinterProtocol::PrinterProtocol(PrinterConnection& connection, PrintJobState& state, PrintLabelSource& source)
    : m_connection(connection)
    , m_state(state)
    , m_source(source)
{
}

int PrinterProtocol::widthFromCode(int code)
{
    static constexpr int kWidths[] = {6, 10, 12, 14, 18, 22, 24};
    // Codes 0 to 6 map in order, so code 6 gives 24 mm. Any other code, such as 7, gives 0, which
    // callers treat as unknown.
    return code >= 0 && code < 7 ? kWidths[code] : 0;
}

int PrinterProtocol::tapeLength(const QByteArray& reply)
{
    // A reply too short to hold bytes 8–11 gives a length of 0.
    if (reply.size() < 12)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(reply.constData());
    // For example, bytes 8–11 of 00 00 01 00 give 256.
    const quint32 value = (quint32(b[8]) << 24) | (quint32(b[9]) << 16) | (quint32(b[10]) << 8) | b[11];
    // Values above INT32_MAX are clamped, so a set top bit never reads as a negative length.
    return value > quint32(INT32_MAX) ? INT32_MAX : int(value);
}

QString PrinterProtocol::identify()
{
    return m_connection.identify();
}

CassetteInfo PrinterProtocol::queryCassette(bool force)
{
    CassetteInfo info;
    // Without force, a system printer gets width 9999 and the port is not touched.
    if (!m_source.labelSettings().isSerialPrinter() && !force) {
        info.width = kSystemPrinterWidth;
        return info;
    }
    if (!m_connection.ensureOpen())
        return info;
    const PrintTimings& t = m_connection.timings();
    sleepMs(t.cassettePause);
    if (!m_connection.sendCommand(QByteArrayLiteral("{DS|}")))
        return info;
    // Each try waits cassetteWait. A silent wait tries again unless the connection reports it is
    // lost. Replies that are not "{DS;" or are shorter than 7 bytes are skipped, and the loop
    // keeps waiting.
    for (int attempt = 0; attempt < t.cassetteTries; ++attempt) {
        const auto replies = m_connection.waitForReply(t.cassetteWait);
        if (!replies) {
            if (m_connection.lost())
                break;
            continue;
        }
        for (const QByteArray& reply : *replies) {
            if (!reply.startsWith("{DS;") || reply.size() < 7)
                continue;
            // Byte 6 is the status. Status 0 takes the width code from byte 4, status 1 gives -1
            // and status 2 gives -2. Any other status leaves width 0, but its reply still ends the
            // query and sets the length.
            const int status = static_cast<unsigned char>(reply.at(6));
            if (status == 0)
                info.width = widthFromCode(static_cast<unsigned char>(reply.at(4)));
            else if (status == 1)
                info.width = -1;
            else if (status == 2)
                info.width = -2;
            info.length = tapeLength(reply);
            m_connection.noteCassetteWidth(info.width);
            return info;
        }
    }
    return info;
}

void PrinterProtocol::setJobLabel(const PrintLabelSettings& label)
{
    std::lock_guard lock(m_jobLabelMutex);
    m_jobLabel = label;
}

PrintLabelSettings PrinterProtocol::jobLabel() const
{
    {
        std::lock_guard lock(m_jobLabelMutex);
        // With no job label set, the label the source currently holds is used. It is read after
        // the lock is released.
        if (m_jobLabel)
            return *m_jobLabel;
    }
    return m_source.labelSettings();
}

bool PrinterProtocol::confirmCassetteWidth(int cassetteWidth)
{
    const PrintLabelSettings label = jobLabel();
    // Integer division: a 100-dot label at 8 dots per mm needs 12 mm.
    const int needed = label.crossTapeDots() / label.dotsPerMm();
    QString question = Translate(text("当前设计的标签需使用%d毫米的带盒，当前使用的是%d毫米的带盒，\r\n如需强制打印，请点击“是”，\r\n如需更换成%d毫米的带盒，请点击“否”。"));
    // The placeholders are filled left to right with the needed, present and needed widths. A
    // translation that lacks a "%d" simply has that value skipped.
    for (int value : {needed, cassetteWidth, needed}) {
        const qsizetype at = question.indexOf(QLatin1String("%d"));
        if (at >= 0)
            question.replace(at, 2, QString::number(value));
    }
    return UiHost::current().question(question, Translate(text("提示")), UiHost::Buttons::YesNo)
        == UiHost::Answer::Yes;
}

std::optional<CassetteInfo> PrinterProtocol::askReadyCassette(QString* problem)
{
    if (!m_connection.ensureOpen()) {
        *problem = text(printmsg::kCannotConnect);
        return std::nullopt;
    }
    const CassetteInfo cassette = queryCassette(false);
    // Zero, -2 and -1 each map to their message. Any positive width passes, including 9999 for a
    // system printer.
    const char* wrong = cassette.width == 0    ? printmsg::kCassetteUnknown
                        : cassette.width == -2 ? printmsg::kNoCassette
                        : cassette.width == -1 ? printmsg::kInvalidCassette
                                               : nullptr;
    if (wrong) {
        *problem = text(wrong);
        return std::nullopt;
    }
    return cassette;
}

std::optional<CassetteInfo> PrinterProtocol::readyCassette()
{
    QString problem;
    const std::optional<CassetteInfo> ready = askReadyCassette(&problem);
    if (!ready)
        showMessage(problem);
    return ready;
}

bool PrinterProtocol::checkCassetteDuringPrinting()
{
    QString problem;
    const std::optional<CassetteInfo> ready = askReadyCassette(&problem);
    return acceptCassetteDuringPrinting(ready, problem);
}

bool PrinterProtocol::acceptCassetteDuringPrinting(const std::optional<CassetteInfo>& ready, const QString& problem)
{
    if (!ready) {
        showMessage(problem);
        return false;
    }
    const CassetteInfo& cassette = *ready;
    // The remembered width is updated before the question, so the question comes only when the
    // width changes from one check to the next. For example, a 96-dot label at 8 dots per mm fits
    // a 12 mm cassette without asking; with 18 mm, 144 ≠ 96 and the user is asked.
    if (cassette.width != m_connection.rememberedCassetteWidth()) {
        m_connection.rememberedCassetteWidth() = cassette.width;
        const PrintLabelSettings label = jobLabel();
        if (label.crossTapeDots() != cassette.width * label.dotsPerMm() && !confirmCassetteWidth(cassette.width)) {
            // An empty std::function would throw if called, so it is tested first.
            if (showProgress)
                showProgress();
            return false;
        }
    }
    // The tape length and the cleared pause are written only once the cassette has been accepted.
    m_state.paperLength = cassette.length;
    m_state.isPaused = false;
    return true;
}

bool PrinterProtocol::cut()
{
    if (!m_connection.ensureOpen()) {
        showMessage(text(printmsg::kPortNotOpen));
        return false;
    }
    if (!m_connection.sendCommandWithRetry(QByteArrayLiteral("{XT|}")))
        return false;
    const auto replies = m_connection.waitForReply(m_connection.timings().cutWait);
    if (!replies)
        return !m_connection.lost(); // a printer that stays quiet has cut
    for (const QByteArray& reply : *replies) {
        // Only a "{XT;" reply with a nonzero byte 4 counts as a failed cut. Short replies and
        // other replies count as success.
        if (reply.startsWith("{XT;") && reply.size() > 4 && reply.at(4) != 0) {
            showMessage(text(printmsg::kCutFailed));
            return false;
        }
    }
    return true;
}

bool PrinterProtocol::waitForAnyReply(const QByteArray& bytes)
{
    const PrintTimings& t = m_connection.timings();
    // The pause before sending always runs. The afterFeedReply pause runs only on an answer. A
    // failed send or a silent printer shows kFeedNoReply, including for the raw bytes sent by
    // sendBytesAndWait.
    sleepMs(t.sleepBeforeZZ);
    bool answered = false;
    if (m_connection.sendCommandWithRetry(bytes))
        answered = m_connection.waitForReply(t.feedWait).has_value();
    if (answered)
        sleepMs(t.afterFeedReply);
    else
        showMessage(text(printmsg::kFeedNoReply));
    return answered;
}

bool PrinterProtocol::feed()
{
    if (!m_connection.ensureOpen()) {
        showMessage(text(printmsg::kPortNotOpen));
        return false;
    }
    const bool answered = waitForAnyReply(QByteArrayLiteral("{ZZ|}"));
    // This pause follows every feed, answered or not.
    sleepMs(m_connection.timings().afterFeed);
    return answered;
}

bool PrinterProtocol::sendBytesAndWait(const QByteArray& bytes)
{
    if (!m_connection.ensureOpen()) {
        showMessage(text(printmsg::kPortNotOpen));
        return false;
    }
    return waitForAnyReply(bytes);
}

} // namespace tessaryn
