#pragma once

#include "document/LabelGroupGenerator.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace tessaryn {

class CTessarynDoc;
class GroupProgressBox;

// The "生成标签组" command in the window: asks, saves, and writes the files
// on the generator's thread; its progress shows in the progress box and the
// group pane, and the group opens once it is done. The window takes no
// input meanwhile, so nothing edits the label the worker is writing.
class LabelGroupRun {
public:
    LabelGroupRun(CTessarynDoc& document, QWidget& window);
    // Waits for the generator; what it queued is dropped.
    ~LabelGroupRun();
    LabelGroupRun(const LabelGroupRun&) = delete;
    LabelGroupRun& operator=(const LabelGroupRun&) = delete;

    // Set by the window: take or give back the window's input, call a
    // function of the group pane's page, show the finished group.
    std::function<void(bool enabled)> setInputEnabled;
    std::function<void(const QString& function, const QStringList& args)> callGroupPage;
    std::function<void(const QString& folder)> openFolder;

    // Does nothing while a group is being written.
    void start();
    bool isRunning() const { return m_generator.isRunning() || m_running; }
    GroupProgressBox* progressBox() const;

private:
    class Relay;

    void progress(int done, int total, const QString& text);
    void finished(const QString& folder, bool ok, const QString& error);

    QPointer<GroupProgressBox> m_box;
    std::unique_ptr<Relay> m_relay;
    bool m_running = false;
    // Last: it waits for its worker before anything it reports to goes.
    LabelGroupGenerator m_generator;
};

} // namespace tessaryn
