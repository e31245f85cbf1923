#include "print/PrintCache.h"

#include "platform/Folders.h"

#include <QImageWriter>

namespace tessaryn {

PrintCache::PrintCache(QString folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString PrintCache::defaultFolder()
{
    return WritableDataFolder() + QStringLiteral("printCache/");
}

QString PrintCache::pathFor(int index) const
{
    return m_folder + QStringLiteral("print_") + QString::number(index) + QStringLiteral(".bmp");
}

bool PrintCache::save(int index, const QImage& image) const
{
    if (!MakeFolders(m_folder))
        return false;
    QImageWriter writer(pathFor(index), "bmp");
    return writer.write(image.convertToFormat(QImage::Format_RGB888));
}

} // namespace tessaryn
