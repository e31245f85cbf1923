#include "document/LabelFileCommands.h"

#include "document/CTessarynDoc.h"
#include "document/LabelFile.h"
#include "document/LabelFileName.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QFileInfo>

namespace tessaryn {

namespace {

const QString kWorkingCopyFolder = QStringLiteral("cache/tempsave/");

} // namespace

QString LabelFileCommands::labelFilter()
{
    return Translate(QStringLiteral("kql文件(*.kql)|*.kql||"));
}

QString LabelFileCommands::withExtension(const QString& path)
{
    return LabelFileName::withExtension(path);
}

bool LabelFileCommands::refusedTarget(const QString& name)
{
    const QString normal = NormalizeSeparators(name);
    const QFileInfo info(normal);
    if (!normal.endsWith(QLatin1Char('/')) && info.fileName() != LabelFileName::extension() && (!info.exists() || info.isFile()))
        return false;
    UiHost::current().messageBox(Translate(QStringLiteral("保存失败：")) + QLatin1Char('\n')
                                     + Translate(QStringLiteral("“%1”是文件夹或设备，不能保存为标签文件")).arg(name),
                                 Translate(QStringLiteral("提示")), UiHost::Icon::Warning);
    return true;
}

bool LabelFileCommands::isWorkingCopy(const QString& path)
{
    return !path.isEmpty() && NormalizeSeparators(path).contains(kWorkingCopyFolder);
}

QString LabelFileCommands::userPath(const QString& path)
{
    return isWorkingCopy(path) ? QString() : path;
}

QString LabelFileCommands::saveWorkingCopy(CTessarynDoc& document)
{
    const QString folder = WritableDataFolder() + kWorkingCopyFolder;
    MakeFolders(folder);
    const QString path = LabelFileName::withExtension(folder + NewGuidText());
    return document.SaveLabelAs(path) ? path : QString();
}

bool LabelFileCommands::open(const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty())
        chosen = UiHost::current().openFileName(Translate(QStringLiteral("打开")), labelFilter());
    if (chosen.isEmpty())
        return false;
    // Checked before anything opens the file: a missing file is said to be
    // missing, and a folder, pipe or device is never opened (opening a pipe
    // waits for a writer that may never come). The open label stays.
    const QFileInfo file(NormalizeSeparators(chosen));
    if (!file.exists()) {
        showMessage(QStringLiteral("指定的文件不存在"));
        return false;
    }
    if (!file.isFile()) {
        showMessage(QStringLiteral("不是标签文件"));
        return false;
    }
    // A file that holds no label definition is refused before the label in
    // hand is let go.
    QString error;
    if (!LabelFile::readDefinition(chosen, &error)) {
        showMessage(error.isEmpty() ? QStringLiteral("不是标签文件") : error);
        return false;
    }
    return m_document.OpenLabel(chosen);
}

bool LabelFileCommands::confirmDiscard()
{
    if (!m_document.IsModified())
        return true;
    switch (UiHost::current().question(Translate(QStringLiteral("标签发生了修改，需要保存吗?")),
                                       Translate(QStringLiteral("提示")), UiHost::Buttons::YesNoCancel)) {
    case UiHost::Answer::Yes:
        save();
        return !m_document.IsModified();
    case UiHost::Answer::No:
        m_document.SetModified(false);
        return true;
    default:
        return false;
    }
}

bool LabelFileCommands::save()
{
    const QString path = userPath(m_document.PathName());
    if (path.isEmpty())
        return saveAs();
    if (!m_document.SaveLabel(path, true, -1))
        return false;
    m_document.SetModified(false);
    return true;
}

bool LabelFileCommands::saveAs()
{
    const QString target = UiHost::current().saveFileName(Translate(QStringLiteral("另存为")), labelFilter());
    if (target.isEmpty())
        return false;
    return saveAs(target);
}

bool LabelFileCommands::saveAs(const QString& target)
{
    // Checked on the name as given: "/" or a folder must not become
    // "/.kql" or "<folder>.kql" beside it.
    return !refusedTarget(target) && m_document.SaveLabelAs(withExtension(target));
}

} // namespace tessaryn
