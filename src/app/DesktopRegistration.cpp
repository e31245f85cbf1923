#include "app/DesktopRegistration.h"

#include "platform/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace tessaryn {

namespace {

QString home(const QString& dataHome)
{
    if (!dataHome.isEmpty())
        return dataHome;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Quotes an argument of a desktop entry's Exec key.
QString quoteExec(const QString& path)
{
    QString escaped = path;
    for (const char* c : {"\\", "\"", "`", "$"})
        escaped.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Refreshes the caches when the tools are installed; their absence is fine.
void refreshCaches(const QString& dataHome)
{
    const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!mimeTool.isEmpty())
        QProcess::execute(mimeTool, {dataHome + QStringLiteral("/mime")});
    const QString desktopTool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty())
        QProcess::execute(desktopTool, {dataHome + QStringLiteral("/applications")});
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

bool DesktopRegistration::install(const QString& executable, const QString& dataHome)
{
    const QString root = home(dataHome);
    QDir().mkpath(root + QStringLiteral("/applications"));
    QDir().mkpath(root + QStringLiteral("/mime/packages"));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tessaryn\n"
                                         "Comment=Label designer for thermal label printers\n"
                                         "Exec=%1 %f\n"
                                         "MimeType=%2;\n"
                                         "Categories=Office;Graphics;\n"
                                         "Terminal=false\n")
                              .arg(quoteExec(executable), QString::fromLatin1(kMimeType));
    const QString mime = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                        "  <mime-type type=\"%1\">\n"
                                        "    <comment>Tessaryn label</comment>\n"
                                        "    <glob pattern=\"*.kql\"/>\n"
                                        "  </mime-type>\n"
                                        "</mime-info>\n")
                             .arg(QString::fromLatin1(kMimeType));
    const bool ok = WriteFileAtomically(desktopFilePath(dataHome), entry.toUtf8())
                    && WriteFileAtomically(mimeFilePath(dataHome), mime.toUtf8());
    if (ok)
        refreshCaches(root);
    return ok;
}

bool DesktopRegistration::remove(const QString& dataHome)
{
    QFile::remove(desktopFilePath(dataHome));
    QFile::remove(mimeFilePath(dataHome));
    refreshCaches(home(dataHome));
    return !QFile::exists(desktopFilePath(dataHome)) && !QFile::exists(mimeFilePath(dataHome));
}

} // namespace tessaryn
