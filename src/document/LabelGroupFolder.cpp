/*
 * Holds the current label group folder and runs the commands that change it. OpenLabelGroup
 * settles unsaved edits, asks for a folder and passes it to OpenGroupFolder, which stores it and
 * shows the group pane. ForceSaveCurrentAndOpen is static and keeps no folder state.
 */
#include "document/LabelGroupFolder.h"

#include "document/CTessarynDoc.h"
#include "document/PanelHost.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

namespace tessaryn {


LabelGroupFolder::LabelGroupFolder(PanelHost& panels)
    : m_panels(panels)
{
}

void LabelGroupFolder::OpenGroupFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_folder = folder;
    m_panels.giveSidePanelRoom();
    m_panels.showGroupPanel();
}

bool LabelGroupFolder::OpenLabelGroup(CTessarynDoc& document, const std::function<bool()>& save)
{
    if (document.IsModified()) {
        const UiHost::Answer answer =
            UiHost::current().question(Translate(QStringLiteral("标签发生了修改，需要保存吗?")),
                                       Translate(QStringLiteral("提示")), UiHost::Buttons::YesNoCancel);
        if (answer == UiHost::Answer::Cancel)
            return false;
        if (answer == UiHost::Answer::Yes) {
            if (save)
                save();
            // A save that failed or was cancelled leaves the label modified, so no folder is asked
            // for.
            if (document.IsModified())
                return false;
        } else {
            document.SetModified(false);
        }
    }
    const QString folder = UiHost::current().folderName(Translate(QStringLiteral("选择一个目录")));
    if (folder.isEmpty())
        return false;
    OpenGroupFolder(folder);
    return true;
}

bool LabelGroupFolder::ForceSaveCurrentAndOpen(CTessarynDoc& document, const QString& file, bool* opened)
{
    bool refresh = false;
    // Only a label that has a path is saved in place; an unnamed new label skips the save and the
    // named file is still opened.
    if (!document.PathName().isEmpty() && document.IsModified()) {
        if (!document.SaveLabelAs(document.PathName())) {
            if (opened)
                *opened = false;
            return false;
        }
        refresh = true;
    }
    // Nothing named: the changes are saved and the label stays open.
    const bool loaded = !file.isEmpty() && document.OpenLabel(file);
    if (opened)
        *opened = loaded;
    // The result reports the save, not the open: opening with nothing to save returns false.
    return refresh;
}

} // namespace tessaryn
