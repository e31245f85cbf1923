#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

namespace tessaryn {

// Undo and redo over whole-label snapshots. A change only asks for a
// snapshot; the snapshot is taken ten ticks (about a second) after the last
// request, so a drag or a burst of typing becomes one step. The history
// knows nothing of labels: the document hands it definitions (UTF-8 JSON)
// and loads the ones it hands back. They are kept compressed: a hundred
// steps of a crowded label stay a few megabytes.
class UndoHistory {
public:
    static constexpr int kLimit = 100;
    static constexpr int kTicks = 10;

    // Empties the history (new and opened labels).
    void reset();

    bool enabled() const { return m_enabled; }
    // Off: requests and takes do nothing; the snapshots stay usable.
    void setEnabled(bool on) { m_enabled = on; }

    void requestSnapshot(const QString& summary);
    bool pending() const { return m_pending; }
    const QString& pendingSummary() const { return m_pendingSummary; }
    int countdown() const { return m_countdown; }
    // One timer tick; true when the pending snapshot is due now. The caller
    // then takes it with takeSnapshot.
    bool tick();

    // Appends the label's definition as the newest step: redo steps beyond
    // the current one are dropped, and the oldest when there are too many.
    // Does nothing while the history is off.
    void takeSnapshot(const QByteArray& definition, const QString& summary);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index + 1 < int(m_steps.size()); }
    // Moves one step and returns the definition to load; nothing at an end.
    std::optional<QByteArray> undo();
    std::optional<QByteArray> redo();
    // The definition of the current step; nothing before the first snapshot.
    std::optional<QByteArray> current() const;

    int index() const { return m_index; }
    int count() const { return int(m_steps.size()); }
    // What step n changed ("移动位置", "粘贴", ...).
    QString summary(int n) const;
    // Bytes held by the snapshots.
    qsizetype memoryUse() const;

private:
    struct Step {
        QByteArray packed; // compressed definition
        QString summary;
    };
    std::optional<QByteArray> unpack(int n) const;
    std::deque<Step> m_steps;
    int m_index = -1;
    bool m_enabled = true;
    bool m_pending = false;
    int m_countdown = kTicks;
    QString m_pendingSummary;
};

} // namespace tessaryn
