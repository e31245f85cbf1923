// The control object's file members: the label's own file actions go
// through LabelFileCommands as the menu's do, so a page asks what the menu
// asks; the file helpers serve the pages' own files.
#include "automation/ICTessarynCtrl.h"

#include "automation/BridgeCall.h"
#include "automation/DesignerCommands.h"
#include "automation/IFileNames.h"
#include "automation/ScriptValue.h"
#include "document/CTessarynDoc.h"
#include "document/LabelFileCommands.h"
#include "document/LabelGroupFolder.h"
#include "document/TemplateFolders.h"
#include "document/TemplateStore.h"
#include "platform/FileHelpers.h"
#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

namespace tessaryn {

// ---- files -----------------------------------------------------------------

bool ICTessarynCtrl::Open()
{
    const BridgeCall call;
    // As the menu: unsaved changes are asked about before the file is chosen.
    LabelFileCommands files(m_document);
    if (!files.confirmDiscard())
        return false;
    const bool opened = files.open();
    m_designer.clearSelection();
    m_document.RefreshViews(true);
    setGroupPanelVisible(false);
    publish();
    return opened;
}

bool ICTessarynCtrl::Save()
{
    const BridgeCall call;
    // The success message is shown only when the save succeeded; publish runs either way so the
    // pages see the current state.
    const bool saved = LabelFileCommands(m_document).save();
    if (saved)
        information(QStringLiteral("保存成功。"));
    publish();
    return saved;
}

bool ICTessarynCtrl::SaveAs()
{
    const BridgeCall call;
    const bool saved = LabelFileCommands(m_document).saveAs();
    if (saved)
        information(QStringLiteral("保存成功。"));
    publish();
    return saved;
}

bool ICTessarynCtrl::SaveAsTemplate()
{
    const BridgeCall call;
    // Unlike Save and SaveAs, a template save shows no message on success.
    const bool saved = TemplateStore::SaveAsTemplate(m_document);
    publish();
    return saved;
}

bool ICTessarynCtrl::ForceSaveCurrentAndOpen(const QString& file)
{
    const BridgeCall call;
    const bool saved = LabelGroupFolder::ForceSaveCurrentAndOpen(m_document, file);
    // Selection and views are reset only when a file name was given; the return value is the save
    // result from LabelGroupFolder.
    if (!file.isEmpty()) {
        m_designer.clearSelection();
        m_document.RefreshViews(true);
    }
    publish();
    return saved;
}

QString ICTessarynCtrl::CurrentFileName() const
{
    // The file the user opened or saved; a working copy is no name of theirs.
    return LabelFileCommands::userPath(m_document.PathName());
}

QString ICTessarynCtrl::RootPath() const
{
    return AssetRoot();
}

QObject* ICTessarynCtrl::FileNames(const QString& path)
{
    const BridgeCall call;
    return new IFileNames(path);
}

void ICTessarynCtrl::SaveImportedData(const QString&)
{
    const BridgeCall call;
}

bool ICTessarynCtrl::CopyFileTo(const QString& sourceFile, const QString& toFile)
{
    const BridgeCall call;
    const QString from = NormalizeSeparators(sourceFile);
    // Both names must be non-empty and the source a regular file; the target is normalised only
    // after those checks pass.
    return !from.isEmpty() && !toFile.isEmpty() && QFileInfo(from).isFile()
           && CopyFileBytes(from, NormalizeSeparators(toFile));
}

bool ICTessarynCtrl::DeleteFile(const QString& fileName)
{
    const BridgeCall call;
    const QString path = NormalizeSeparators(fileName);
    // Only a regular file is removed; an empty path, a missing path or a folder gives false.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return QFile::remove(path);
}

bool ICTessarynCtrl::WriteStringToFile(const QString& fileName, const QVariant& text, bool append)
{
    const BridgeCall call;
    if (fileName.isEmpty())
        return false;
    // The page's value is turned into text by ScriptValue::toText, and append is passed through to
    // choose between appending and writing afresh.
    return WriteTextFile(ScriptValue::toText(text), NormalizeSeparators(fileName), append);
}

QString ICTessarynCtrl::ReadStringFromFile(const QString& fileName)
{
    const BridgeCall call;
    if (fileName.isEmpty())
        return QString();
    // An unreadable file yields an empty string, which a page cannot tell apart from an empty
    // file.
    return ReadTextFile(NormalizeSeparators(fileName)).value_or(QString());
}

bool ICTessarynCtrl::MKDirs(const QString& dir)
{
    const BridgeCall call;
    // An empty folder name gives false without calling MakeFolders.
    return !dir.isEmpty() && MakeFolders(dir);
}

QString ICTessarynCtrl::ExtractImage(const QString& fileName)
{
    const BridgeCall call;
    // The extracted image and both template folders below depend on the label's current printer
    // type.
    return TemplateStore::ExtractImage(NormalizeSeparators(fileName), m_document.labelSettings().printerType);
}

QString ICTessarynCtrl::OwnTemplatePath() const
{
    return TemplateFolders::ownTemplatesFolder(m_document.labelSettings().printerType);
}

QString ICTessarynCtrl::TemplateRoot() const
{
    return TemplateFolders::templateRoot(m_document.labelSettings().printerType);
}

} // namespace tessaryn
