/*
 * Drains the LabelQueue on the sending side of a print job while holding the connection's print
 * lock: each label is popped, sent copy by copy and block by block, and a finished job ends with a
 * feed or a cut. Every step returns Next, Cancel or Fail, and the first non-Next step stops the
 * job and decides its result, its message and the journal ending. Shared flags in PrintJobState
 * carry cancel and pause requests in and progress out. Closing the queue at the end lets the
 * render side stop.
 */
#include "print/SendWorker.h"

#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "print/JobSequence.h"
#include "print/LabelQueue.h"
#include "print/PrintJobState.h"
#include "print/PrinterConnection.h"
#include "print/PrinterPause.h"
#include "print/PrinterProtocol.h"
#include "print/RasterEncoder.h"
#include "print/journal/JobRecorder.h"

#include <cmath>
#include <thread>

namespace tessaryn {

SendWorker::SendWorker(PrinterProtocol& protocol, PrinterConnection& connection, PrintJobState& state,
                       LabelQueue& queue, const PrintLabelSettings& label)
    : m_protocol(protocol)
    , m_connection(connection)
    , m_state(state)
    , m_queue(queue)
    , m_label(label)
{
}

void SendWorker::sleepMs(int ms) const
{
    PrinterPause::wait(ms);
}

SendWorker::Step SendWorker::fail(const char* text)
{
    m_failure = QString::fromUtf8(text);
    return Step::Fail;
}

SendWorker::Result SendWorker::run()
{
    m_state.isPrinting = true;
    m_state.batchContinue = true;
    const PrintTimings& t = m_connection.timings();
    // Dots of tape that must remain beyond a pass: 10 mm at 8 dots per mm gives 80 dots.
    const int reserveDots = t.warningLengthMm * m_label.dotsPerMm();
    UiHost& ui = UiHost::current();

    Step step = Step::Next;
    {
        // The lock is held for the whole job, including the final feed or cut, and is released
        // before the ending is recorded.
        std::lock_guard printing(m_connection.printLock());
        const int pageCount = m_state.pageCount;
        for (int i = 0; i < pageCount && step == Step::Next; ++i) {
            if (i == 0)
                ui.statusText(Translate(QString::fromUtf8(printmsg::kPreparing)));
            std::unique_ptr<LabelRaster> label;
            while (!label) {
                if (m_state.cancelRequested) {
                    step = Step::Cancel;
                    break;
                }
                label = m_queue.pop(std::chrono::milliseconds(std::max(t.pollStep, 1)));
                // An empty pop after the producer has finished means no further label will arrive;
                // a cancel seen at that point still wins over the failure.
                if (!label && m_queue.producerFinished() && m_queue.size() == 0) {
                    // The renderer stopped short: a label it could not draw.
                    step = m_state.cancelRequested ? Step::Cancel : fail(printmsg::kRenderFailed);
                    break;
                }
            }
            if (i == 0)
                ui.statusText(QString());
            if (step != Step::Next)
                break;
            step = sendLabel(i, *label, reserveDots);
            label.reset();
            if (step == Step::Next) {
                // currentPage and labelsSent move only after every copy of the label has gone out.
                m_state.currentPage = i;
                m_labelsSent = i + 1;
            }
        }

        // The closing feed or cut is sent only when every label went out and needPrintZZ is set;
        // with autoCut a blank feed comes first, then the cut, each after its pause.
        if (step == Step::Next && m_state.needPrintZZ) {
            if (m_state.autoCut) {
                sleepMs(t.beforeBlankFeed);
                m_protocol.sendBytesAndWait(RasterEncoder::blankFeed(m_label.dotsPerMm()).command);
                sleepMs(t.beforeFinalCut);
                m_protocol.cut();
                sleepMs(t.afterFinalCut);
            } else {
                m_protocol.feed();
            }
        } else if (step == Step::Cancel) {
            m_state.batchContinue = false;
            m_failure = QString::fromUtf8(printmsg::kCancelled);
            m_protocol.feed();
            showMessage(m_failure);
        } else if (step == Step::Fail) {
            m_state.batchContinue = false;
            showMessage(m_failure);
        }
    }
    // These run on every path once the lock is released; closing the queue makes the renderer's
    // next wait or push end with Closed.
    recordEnding(step);
    m_queue.close();
    m_state.reset();
    emit m_state.events.ended(step == Step::Next);
    return step == Step::Next ? Result::Done : step == Step::Cancel ? Result::Cancelled : Result::Failed;
}

void SendWorker::recordEnding(Step step)
{
    if (!m_recorder)
        return;
    JobEnding ending = JobEnding::Finished;
    // A cancel is recorded as Fault when the printer dropped the job, as TapeOut when it stopped
    // while waiting for tape, and as Cancelled otherwise.
    if (step == Step::Cancel)
        ending = m_dropped ? JobEnding::Fault : m_stoppedForTape ? JobEnding::TapeOut : JobEnding::Cancelled;
    else if (step == Step::Fail)
        ending = m_connection.lost() ? JobEnding::PrinterLost : JobEnding::Fault;
    m_recorder->ended(ending, ending == JobEnding::TapeOut && !m_pauseReason.isEmpty() ? m_pauseReason : m_failure);
}

SendWorker::Step SendWorker::sendLabel(int position, LabelRaster& label, int reserveDots)
{
    const int copyCount = m_state.copyCount;
    // The passes come from whether this is the job's last position, the copy count and the first
    // copy, which applies only to position 0.
    const JobSequence passes(position == m_state.pageCount - 1, copyCount, position == 0 ? m_firstCopy : 0);
    for (const JobPass& pass : passes) {
        if (!pass.trailer) {
            m_state.currentCopy = pass.copy;
            m_state.percent = 0;
        } else {
            m_state.percent = 100;
        }
        if (m_state.cancelRequested)
            return Step::Cancel;
        // Each block's tape check asks for the lines of the whole pass plus the reserve: blocks of
        // 300 and 200 lines with 80 reserve dots need 580 dots before each block.
        const std::vector<RasterBlock>& blocks = pass.trailer ? label.trailerBlocks : label.bodyBlocks;
        int passLines = 0;
        for (const RasterBlock& block : blocks)
            passLines += block.lineCount;
        const int n = int(blocks.size());
        // The journal hears of a copy when its first block goes out, and
        // of the printer's answer to its last.
        const bool recorded = m_recorder && !pass.trailer;
        bool announced = false;
        // A copy is reported unconfirmed only once it was announced; it counts as never printed
        // when the printer dropped the job or no block of this copy was written.
        const auto notConfirmed = [&](Step s) {
            if (recorded && announced) {
                const bool neverPrinted = m_dropped || !m_anyBlockWritten;
                m_recorder->notConfirmed(label.labelIndex, pass.copy, neverPrinted, m_failure);
            }
            return s;
        };
        for (int k = 0; k < n; ++k) {
            if (const Step s = waitForTape(passLines + reserveDots); s != Step::Next)
                return notConfirmed(s);
            sleepMs(m_connection.timings().sleepBeforePrint);
            const RasterBlock& block = blocks[size_t(k)];
            if (recorded && !announced) {
                m_recorder->sent(label.labelIndex, pass.copy, label.values);
                announced = true;
                m_anyBlockWritten = false;
            }
            // A cut marker block sends a cut instead of raster data and waits for no progress
            // reply.
            if (block.cutMarker) {
                if (!m_protocol.cut())
                    return notConfirmed(fail(printmsg::kAutoCutFailed));
                continue;
            }
            m_blockWritten = false;
            const Step s = sendBlock(block, k, n);
            m_anyBlockWritten = m_anyBlockWritten || m_blockWritten;
            if (s != Step::Next)
                return notConfirmed(s);
        }
        if (recorded && announced)
            m_recorder->confirmed(label.labelIndex, pass.copy);
        // Trailer passes count no copy; the total shown is at least 1.
        if (!pass.trailer)
            emit m_state.events.printed(++m_state.copiesSent, std::max(1, m_state.jobCopies.load()));
    }
    return Step::Next;
}

SendWorker::Step SendWorker::waitForTape(int needDots)
{
    const PrintTimings& t = m_connection.timings();
    bool pausedForTape = false;
    for (;;) {
        // A pause, whether set here or by the user, is held until it is lifted or cancel is
        // requested; only then is the cassette checked again.
        while (m_state.isPaused && !m_state.cancelRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(t.pollStep, 1)));
        if (m_state.cancelRequested) {
            // Cancelled while waiting for tape or a cassette: the job
            // stopped for the tape, whoever pressed cancel.
            m_stoppedForTape = pausedForTape;
            return Step::Cancel;
        }
        if (m_protocol.checkCassetteDuringPrinting()) {
            // paperLength is set from the block-end reply in sendBlock, so this compares against
            // the length the printer reported after the previous block.
            if (m_state.paperLength >= needDots)
                return Step::Next;
            pausedForTape = true;
            m_state.isPaused = true;
            m_pauseReason = QString::fromUtf8(printmsg::kTapeTooShort);
            showMessage(m_pauseReason);
        } else {
            // The check has told the user what is wrong; wait until the
            // progress page resumes (ContinuePrint) or cancels instead of
            // asking the printer again and again.
            pausedForTape = true;
            m_state.isPaused = true;
        }
        if (showProgress)
            showProgress();
    }
}

SendWorker::Step SendWorker::sendBlock(const RasterBlock& block, int k, int n)
{
    const PrintTimings& t = m_connection.timings();
    bool written = false;
    // At least one write is tried, and retries stop as soon as the connection is lost.
    for (int attempt = 0; attempt < std::max(t.blockWriteTries, 1) && !written; ++attempt) {
        sleepMs(t.blockWritePause);
        written = m_connection.sendCommand(block.command);
        m_blockWritten = written;
        if (!written && m_connection.lost())
            break;
    }
    if (!written)
        return fail(m_connection.lost() ? printmsg::kDisconnected : printmsg::kWriteFailed);

    // Replies are read until a block-end or drop reply arrives; progress and other replies keep
    // the loop waiting, and otherwise only a time-out ends it.
    for (;;) {
        const auto replies = m_connection.waitForReply(t.blockReplyWait);
        if (!replies) {
            if (m_state.cancelRequested)
                return Step::Cancel;
            return fail(m_connection.lost() ? printmsg::kDisconnected : printmsg::kProgressTimeout);
        }
        for (const QByteArray& reply : *replies) {
            if (reply.startsWith("{PP;") && reply.size() > 4) {
                // The progress byte is multiplied by 100 and set against the block's lines, capped
                // at 1, then spread over all blocks: a byte of 2 with 400 lines, k 1 and n 4 gives
                // f 0.5 and floor((0.5 + 1) / 4 * 100) = 37 percent.
                const double printed = static_cast<unsigned char>(reply.at(4)) * 100.0;
                const double f = std::min(1.0, printed / std::max(block.lineCount, 1));
                m_state.percent = std::min(100, int(std::floor((f + k) / n * 100)));
            } else if (reply.startsWith("{DS;") && reply.size() > 6) {
                if (static_cast<unsigned char>(reply.at(6)) == 3)
                    return fail(printmsg::kCutterPressed);
                m_state.paperLength = PrinterProtocol::tapeLength(reply);
                return Step::Next;
            } else if (reply.startsWith("{ER;") && reply.size() > 4 && reply.at(4) == 0) {
                m_dropped = true;
                return Step::Cancel; // the printer dropped the job
            }
        }
    }
}

} // namespace tessaryn
