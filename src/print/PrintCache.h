#pragma once

#include <QImage>
#include <QString>

namespace tessaryn {

// The printCache folder: every printed or previewed label is kept there as
// "print_" + index + ".bmp" so that the preview page can show it.
class PrintCache {
public:
    // An empty folder means the program's writable data folder.
    explicit PrintCache(QString folder = QString());

    QString folder() const { return m_folder; }
    QString pathFor(int index) const;
    // Writes an uncompressed 24-bit BMP (the folder is created when missing).
    bool save(int index, const QImage& image) const;

    static QString defaultFolder();

private:
    QString m_folder;
};

} // namespace tessaryn
