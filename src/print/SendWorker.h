#pragma once

#include "print/LabelRaster.h"
#include "print/PrintLabelSettings.h"

#include <QString>
#include <functional>
#include <memory>

namespace tessaryn {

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
    QString failureText() const { return m_failure; }

    std::function<void()> showProgress;

private:
    enum class Step { Next, Cancel, Fail };

    Step sendLabel(int index, LabelRaster& label, int reserveDots);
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
};

} // namespace tessaryn
