#pragma once

#include <QString>
#include <functional>

namespace tessaryn {

// Puts a label group in place whole. The files are written into a folder
// beside the group's own, named after it (".test-incomplete-Xy12Ab" for the
// group folder "test"), and that folder takes the group folder's place in
// one step once every file is written. A generation that is stopped at any
// point leaves the group folder as it was, beside at most that temporary
// folder, which the next generation removes.
class LabelGroupStaging {
public:
    explicit LabelGroupStaging(const QString& groupFolder);
    // Removes the temporary folder unless it was put in place.
    ~LabelGroupStaging();
    LabelGroupStaging(const LabelGroupStaging&) = delete;
    LabelGroupStaging& operator=(const LabelGroupStaging&) = delete;

    // Clears what stopped generations of this group left behind and makes
    // the temporary folder. False when it cannot be made.
    bool begin();
    // The temporary folder, once begun.
    const QString& path() const { return m_staging; }

    // Puts the temporary folder in place of the group folder. Entries of an
    // existing group folder that the new group does not write itself and
    // that `keep` accepts (by name) stay in the group folder; the rest go
    // with the old folder. False (the group folder as it was) when that
    // cannot be done.
    bool commit(const std::function<bool(const QString& name)>& keep);

    // The names of the temporary folders of a group folder, for QDir filters.
    static QString incompletePattern(const QString& groupFolder);

private:
    QString m_folder;
    QString m_staging;
    bool m_committed = false;
};

} // namespace tessaryn
