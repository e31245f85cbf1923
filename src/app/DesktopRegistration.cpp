/*
 * Writes and removes a per-user freedesktop registration for .kql labels: a desktop entry under
 * applications/ and a shared-mime-info package under mime/packages/, below the XDG data folder or
 * a given dataHome. install makes the folders, writes both files atomically, and then copies the
 * icons found beside the executable and runs the cache tools. remove deletes the same files and
 * icons and runs the tools again. Every path goes through home, so an empty dataHome means the
 * standard location.
 */
#include "app/DesktopRegistration.h"

#include "platform/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tessaryn {

namespace {

// A non-empty dataHome is used as given; otherwise the path comes from QStandardPaths'
// GenericDataLocation.
QString home(const QString& dataHome)
{
    if (!dataHome.isEmpty())
        return dataHome;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Quotes an argument of a desktop entry's Exec key.
QString quoteExec(const QString& path)
{
    // Backslash comes first in the list so the backslashes added for the other three characters
    // are not escaped again: /opt/a$b becomes "/opt/a\$b".
    QString escaped = path;
    for (const char* c : {"\\", "\"", "`", "$"})
        escaped.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Refreshes the caches when the tools are installed; their absence is fine.
void refreshCaches(const QString& dataHome)
{
    // QProcess::execute waits for each tool to exit, and its exit code is ignored, so install and
    // remove report only on the files.
    const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mimeTool.isEmpty())
        QProcess::execute(mimeTool, {dataHome + QStringLiteral("/mime")});
    const QString desktopTool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty())
        QProcess::execute(desktopTool, {dataHome + QStringLiteral("/applications")});
}

// The program's icons in a hicolor tree: <size>/apps/tessaryn.{png,svg}.
QStringList iconFiles(const QString& hicolor)
{
    QStringList files;
    const QDir tree(hicolor);
    // Each subfolder (such as 48x48 or scalable) counts as a size; only tessaryn.png and
    // tessaryn.svg under its apps/ are collected.
    for (const QString& size : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const char* name : {"tessaryn.png", "tessaryn.svg"}) {
            const QString file = tree.filePath(size + QStringLiteral("/apps/") + QString::fromLatin1(name));
            if (QFile::exists(file))
                files << file;
        }
    }
    return files;
}

// The icons an installation or a build tree keeps beside its bin folder
// (share/icons/hicolor) go to the user's icon theme folder.
void copyIcons(const QString& executable, const QString& dataHome)
{
    // /opt/tessaryn/bin/tessaryn gives /opt/tessaryn/share/icons/hicolor once cleanPath folds the
    // "..".
    const QString source = QDir::cleanPath(QFileInfo(executable).absolutePath() + QStringLiteral("/../share/icons/hicolor"));
    const QString target = dataHome + QStringLiteral("/icons/hicolor");
    for (const QString& icon : iconFiles(source)) {
        // The tail after source, such as /48x48/apps/tessaryn.png, keeps the same place below
        // target.
        const QString copy = target + icon.mid(source.size());
        QDir().mkpath(QFileInfo(copy).absolutePath());
        // QFile::copy does not overwrite, so the earlier copy is removed first.
        QFile::remove(copy);
        QFile::copy(icon, copy);
    }
}

} // namespace

QString DesktopRegistration::desktopFilePath(const QString& dataHome)
{
    return home(dataHome) + QStringLiteral("/applications/tessaryn.desktop");
}

QString DesktopRegistration::mimeFilePath(const QString& dataHome)
{
    return home(dataHome) + QStringLiteral("/mime/packages/tessaryn.xml");
}

QByteArray DesktopRegistration::desktopEntry(const QString& executable)
{
    // %1 is the quoted executable and %f lets the desktop pass the clicked file; %2 is the MIME
    // type and %3 to %6 are the Chinese names.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tessaryn\n"
                          "Name[zh_CN]=%3\n"
                          "GenericName=Label Designer\n"
                          "GenericName[zh_CN]=%4\n"
                          "Comment=Design labels and print them on thermal label printers\n"
                          "Comment[zh_CN]=%5\n"
                          "Exec=%1 %f\n"
                          "Icon=tessaryn\n"
                          "Terminal=false\n"
                          "StartupNotify=true\n"
                          "Categories=Office;\n"
                          "Keywords=label;printer;barcode;cable;\n"
                          "Keywords[zh_CN]=%6\n"
                          "MimeType=%2;\n")
        .arg(quoteExec(executable), QString::fromLatin1(kMimeType),
             // What Chinese desktops show in their menus and searches.
             QStringLiteral("Tessaryn 标签设计"), QStringLiteral("标签设计器"),
             QStringLiteral("设计标签，并在热敏标签打印机上打印"), QStringLiteral("标签;打印机;条码;线缆;"))
        .toUtf8();
}

// A file matches by content only when it has the SQLite header at offset 0 and the id at byte 68;
// the *.kql glob still covers files without the id.
QByteArray DesktopRegistration::mimeInfo()
{
    // Saved label files carry 0x54535259 as the SQLite application id;
    // older ones are known by their name alone.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Tessaryn label</comment>\n"
                          "    <sub-class-of type=\"application/vnd.sqlite3\"/>\n"
                          "    <icon name=\"tessaryn\"/>\n"
                          "    <generic-icon name=\"x-office-document\"/>\n"
                          "    <glob pattern=\"*.kql\"/>\n"
                          "    <magic priority=\"60\">\n"
                          "      <match type=\"string\" value=\"SQLite format 3\" offset=\"0\">\n"
                          "        <match type=\"big32\" value=\"0x54535259\" offset=\"68\"/>\n"
                          "      </match>\n"
                          "    </magic>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QString::fromLatin1(kMimeType))
        .toUtf8();
}

bool DesktopRegistration::install(const QString& executable, const QString& dataHome)
{
    const QString root = home(dataHome);
    // Both folders are made first, because the two files are written into them.
    QDir().mkpath(root + QStringLiteral("/applications"));
    QDir().mkpath(root + QStringLiteral("/mime/packages"));
    // The MIME file is written only when the desktop entry was written.
    const bool ok = WriteFileAtomically(desktopFilePath(dataHome), desktopEntry(executable))
                    && WriteFileAtomically(mimeFilePath(dataHome), mimeInfo());
    // Icons and caches follow only on success, and a failed icon copy does not change the result.
    if (ok) {
        copyIcons(executable, root);
        refreshCaches(root);
    }
    return ok;
}

bool DesktopRegistration::remove(const QString& dataHome)
{
    // The results of removal are not checked; success is judged by whether either file still
    // exists, so removing a registration that is already gone returns true.
    QFile::remove(desktopFilePath(dataHome));
    QFile::remove(mimeFilePath(dataHome));
    for (const QString& icon : iconFiles(home(dataHome) + QStringLiteral("/icons/hicolor")))
        QFile::remove(icon);
    refreshCaches(home(dataHome));
    return !QFile::exists(desktopFilePath(dataHome)) && !QFile::exists(mimeFilePath(dataHome));
}

} // namespace tessaryn
