#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace tessaryn {

// A snapshot of one folder's entries (files and sub-folders, without "."
// and ".."), in the order the file system lists them. Filled once.
class IFileNames : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count CONSTANT)

public:
    // A folder that does not exist or cannot be read lists nothing.
    explicit IFileNames(const QString& path, QObject* parent = nullptr);

    int Count() const { return int(m_entries.size()); }
    // False and empty for an index outside the list.
    Q_INVOKABLE bool IsDirectory(int index) const;
    Q_INVOKABLE QString Name(int index) const;

private:
    struct Entry {
        QString name;
        bool directory = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace tessaryn
