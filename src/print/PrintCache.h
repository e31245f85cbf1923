#pragma once

#include <QImage>
#include <QString>

namespace tessaryn {

// The printCache folder: the labels of the current job or preview are kept
// there as "print_" + index + ".bmp" so that the preview page can show them.
// Each job starts by clearing the previous job's pictures, so the folder
// never grows beyond one job.
class PrintCache {
public:
    // An empty folder means the program's writable data folder.
    explicit PrintCache(QString folder = QString());

    QString folder() const { return m_folder; }
    QString pathFor(int index) const;
    // Writes an uncompressed BMP at the depth the picture needs: 1 bit when
    // it holds only black and white, 24 bits otherwise (the folder is
    // created when missing).
    bool save(int index, const QImage& image) const;
    // Writes the label as the printer makes it: 1 bit, a dot wherever the
    // printer's luminance rule makes one.
    bool saveAsPrinted(int index, const QImage& image) const;
    // Removes every "print_" picture of an earlier job.
    void clear() const;

    static QString defaultFolder();

private:
    bool write(int index, const QImage& image) const;

    QString m_folder;
};

} // namespace tessaryn
