#pragma once

#include <QString>
#include <functional>

namespace tessaryn {

class CTessarynDoc;
class PanelHost;

// The folder shown as the current label group (`LabelGroupDir`), and the
// commands that open a group and switch between its labels.
class LabelGroupFolder {
public:
    explicit LabelGroupFolder(PanelHost& panels);

    const QString& LabelGroupDir() const { return m_folder; }

    // Shows the folder in the group pane; an empty folder is ignored.
    void OpenGroupFolder(const QString& folder);

    // The "打开标签组" command: offers to save a modified label, asks for a
    // folder and opens it. `save` saves the label the way the save command
    // does (asking for a path when it has none).
    bool OpenLabelGroup(CTessarynDoc& document, const std::function<bool()>& save);

    // The group pane opens one of its labels: a modified label with a file is
    // saved first (an empty `file` only saves). Returns whether the pane
    // must refresh (something was saved). When that save fails the label
    // stays open and unchanged (`opened` false) so no edit is lost.
    static bool ForceSaveCurrentAndOpen(CTessarynDoc& document, const QString& file, bool* opened = nullptr);

private:
    PanelHost& m_panels;
    QString m_folder;
};

} // namespace tessaryn
