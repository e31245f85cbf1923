#pragma once

#include "print/PrintProgressInfo.h"

#include <QObject>
#include <QTimer>
#include <array>

namespace tessaryn {

class PrintJobState;

// The progress page's window on the print job. The job's workers change the
// state on their own threads; a short timer on the user-interface thread
// compares it with what the pages last saw and notifies them when it moved,
// so a page's cached values follow the job.
class ICPrintProgressInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY changed)
    Q_PROPERTY(bool isPaused READ isPaused WRITE setIsPaused NOTIFY changed)
    Q_PROPERTY(int PageCount READ PageCount NOTIFY changed)
    Q_PROPERTY(int CurrentPage READ CurrentPage NOTIFY changed)
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(int PaperLength READ PaperLength NOTIFY changed)
    Q_PROPERTY(int CurrentCopy READ CurrentCopy NOTIFY changed)
    Q_PROPERTY(int CopyCount READ CopyCount NOTIFY changed)
    Q_PROPERTY(bool PrintDesignMode READ PrintDesignMode WRITE setPrintDesignMode NOTIFY changed)
    Q_PROPERTY(bool HFlip READ HFlip WRITE setHFlip NOTIFY changed)
    Q_PROPERTY(bool OnlySelectedData READ OnlySelectedData WRITE setOnlySelectedData NOTIFY changed)
    Q_PROPERTY(int LabelCount READ LabelCount NOTIFY changed)
    Q_PROPERTY(int CurrentLabelIndex READ CurrentLabelIndex NOTIFY changed)
    Q_PROPERTY(bool NeedPrintZZ READ NeedPrintZZ NOTIFY changed)
    // Label copies out of the printer so far, of the job's copies.
    Q_PROPERTY(int LabelsPrinted READ LabelsPrinted NOTIFY changed)
    Q_PROPERTY(int LabelsInJob READ LabelsInJob NOTIFY changed)

public:
    explicit ICPrintProgressInfo(PrintJobState& state, QObject* parent = nullptr);

    bool isPrinting() const { return m_info.isPrinting(); }
    bool isPaused() const { return m_info.isPaused(); }
    void setIsPaused(bool paused);
    int PageCount() const { return m_info.pageCount(); }
    int CurrentPage() const { return m_info.currentPage(); }
    int percent() const { return m_info.percent(); }
    int PaperLength() const { return m_info.paperLength(); }
    int CurrentCopy() const { return m_info.currentCopy(); }
    int CopyCount() const { return m_info.copyCount(); }
    bool PrintDesignMode() const { return m_info.printDesignMode(); }
    void setPrintDesignMode(bool on);
    bool HFlip() const { return m_info.hflip(); }
    void setHFlip(bool on);
    bool OnlySelectedData() const { return m_info.onlySelectedData(); }
    void setOnlySelectedData(bool on);
    int LabelCount() const { return m_info.labelCount(); }
    int CurrentLabelIndex() const { return m_info.currentLabelIndex(); }
    int LabelsPrinted() const { return m_info.labelsPrinted(); }
    int LabelsInJob() const { return m_info.labelsInJob(); }
    bool NeedPrintZZ() const { return m_info.needPrintZZ(); }
    // Ends the job at the sender's next check, leaving a pause.
    Q_INVOKABLE void Cancel();

    // Compares the state with the last notice and notifies on a change.
    void poll();

signals:
    void changed();

private:
    std::array<int, 16> snapshot() const;

    PrintProgressInfo m_info;
    std::array<int, 16> m_last{};
    QTimer m_timer;
};

} // namespace tessaryn
