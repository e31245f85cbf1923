#pragma once

#include "print/LabelRaster.h"
#include "print/PrintLabelSettings.h"

#include <QString>
#include <functional>
#include <memory>

namespace tessaryn {

class JobRecorder;
class LabelQueue;
class PrintJobState;
class PrinterConnection;
class PrinterProtocol;

// Sends the rendered labels of one job to the printer: every copy of every
// label block by block, checking the tape before each block and following
// the printer's progress replies; then feeds or cuts the tape out.
class SendWorker {
public:
    enum class Result { Done, Cancelled, Failed };

    SendWorker(PrinterProtocol& protocol, PrinterConnection& connection, PrintJobState& state,
               LabelQueue& queue, const PrintLabelSettings& label);

    // Runs the whole job, shows its ending message, closes the queue and
    // resets the job state.
    Result run();

    int labelsSent() const { return m_labelsSent; }
    QString failureText() const { return m_failure; } // untranslated

    std::function<void()> showProgress;

    // The first record of a part prints from this copy (a resumed job).
    void setFirstCopy(int copy) { m_firstCopy = copy; }
    // Where each label copy sent and confirmed is written; may be null.
    void setRecorder(JobRecorder* recorder) { m_recorder = recorder; }

private:
    enum class Step { Next, Cancel, Fail };

    Step sendLabel(int position, LabelRaster& label, int reserveDots);
    void recordEnding(Step step);
    Step waitForTape(int needDots);
    Step sendBlock(const struct RasterBlock& block, int k, int n);
    Step fail(const char* text);
    void sleepMs(int ms) const;

    PrinterProtocol& m_protocol;
    PrinterConnection& m_connection;
    PrintJobState& m_state;
    LabelQueue& m_queue;
    PrintLabelSettings m_label;
    int m_labelsSent = 0;
    QString m_failure;
    int m_firstCopy = 0;
    QString m_pauseReason; // why the job last paused, untranslated
    JobRecorder* m_recorder = nullptr;
    // The block just sent reached the printer; the printer dropped it.
    bool m_blockWritten = false;
    bool m_anyBlockWritten = false; // of the copy being sent
    bool m_dropped = false;
    bool m_stoppedForTape = false; // cancelled while waiting for tape or a cassette
};

} // namespace tessaryn
