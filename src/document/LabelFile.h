#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaryn {

class LabelDatabase;

// Reads and writes the tables of a label file (.kql, an SQLite database).
class LabelFile {
public:
    struct Resource {
        QString name; // resource name in "label_resource"
        QString file; // picture file on disk to store when not yet there (pictures only)
    };

    struct SaveRequest {
        QString definition;             // the label definition JSON text
        std::vector<Resource> pictures; // one per image object, in list order
        bool clearData = false;         // per-record copies carry no data
        QByteArray preview;             // PNG stored as "label_image" when not empty
    };

    // Writes everything in one transaction: a crash, a full disk or a
    // read-only file leaves the previous contents as they were. On failure
    // error holds SQLite's message.
    static bool save(const QString& path, const SaveRequest& request, QString* error);
    // The same save made in memory: the bytes of a label file that starts
    // as `start` (a label file's bytes; empty for a new file). For files no
    // one reads until they are complete, which the caller writes out whole.
    static std::optional<QByteArray> saveImage(const QByteArray& start, const SaveRequest& request,
                                               QString* error);

    // The stored definition text; nullopt when the file cannot be opened or
    // holds no definition table, empty when the table is empty. A file left
    // with the journal of an interrupted save is rolled back first when it
    // can be written; otherwise, and when the file is refused for its
    // shape, `error` says why.
    static std::optional<QString> readDefinition(const QString& path, QString* error = nullptr);

    // Whether the file decodes as a picture, judged by its contents. Only
    // such files are stored as a label's pictures: a picture object of a
    // damaged or hostile label may name any file at all.
    static bool isPictureFile(const QString& file);

    // Copies a label file as SQLite sees it (a consistent copy even while a
    // save is half-way) into a new file `to`, which must not exist yet.
    // False with SQLite's message in `error`.
    static bool copy(const QString& from, const QString& to, QString* error);

    // Names of the resources stored in the file.
    static QStringList resourceNames(const QString& path);

private:
    static bool write(LabelDatabase& db, const SaveRequest& request, QString* error);
};

} // namespace tessaryn
