#pragma once

#include "objects/LabelChange.h"
#include "objects/LabelSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaryn {

class CDrawObj;

// What a drawing object needs from the document that owns it.
class ObjectHost {
public:
    virtual ~ObjectHost() = default;

    virtual const LabelSettings& labelSettings() const = 0;
    virtual const std::vector<CDrawObj*>& objectList() const = 0;
    // Redraws one object in every view and refreshes derived state.
    virtual void updateObject(CDrawObj* object) = 0;
    // One finished change of the label: its undo step, the label marked
    // changed and, where given, the notice for whoever shows it.
    virtual void recordChange(const QString& undoSummary, std::optional<LabelChange> notice = std::nullopt) = 0;
    // An object changed in the middle of a gesture that records its change
    // when it ends (a drag, typing): the label counts as changed already.
    virtual void markEdited() = 0;
    virtual void AddObject(CDrawObj* object) = 0;
    virtual void RemoveObject(CDrawObj* object) = 0;
    // Value of a data column for a record; empty when missing.
    virtual QString recordValue(int record, const QString& column) const = 0;
    // The values a field bound to `column` is sized for: the longest of
    // the label's data; none when the label has no data or no such column.
    virtual QStringList columnSizingValues(const QString& column) const
    {
        (void)column;
        return {};
    }
    // While designing: the data panel's current value of a column; none
    // when the panel is hidden or has no value.
    virtual std::optional<QString> panelColumnValue(const QString& column) const
    {
        (void)column;
        return std::nullopt;
    }
    // While designing: a column's value in the label's first record; none
    // when the label has no records or no such column.
    virtual std::optional<QString> firstRecordValue(const QString& column) const
    {
        (void)column;
        return std::nullopt;
    }
    // Writes the picture resource `name` of the label file to `targetPath`;
    // false when the label has no such resource.
    virtual bool extractResource(const QString& name, const QString& targetPath)
    {
        (void)name;
        (void)targetPath;
        return false;
    }
    // Writes the picture resource `name` of the label file to `targetPath`
    // the first time a picture of this label asks for it, so the picture the
    // label holds is drawn rather than an older working copy of that name.
    // True when it was written now.
    virtual bool refreshWorkingCopy(const QString& name, const QString& targetPath)
    {
        (void)name;
        (void)targetPath;
        return false;
    }
    // Stores the picture file `file` into the label file's resources as
    // `name`, replacing a resource of that name; false when the label has
    // no file yet (saving stores it then) or the picture cannot be read.
    virtual bool storeResource(const QString& name, const QString& file)
    {
        (void)name;
        (void)file;
        return false;
    }
    // True when pictures come only from the label file (and the symbols the
    // program ships), never from a path an object names: a label printed on
    // behalf of someone else must not draw that machine's files.
    virtual bool storedPicturesOnly() const { return false; }
    // Path of the label file, empty for a label never saved.
    virtual QString labelPath() const = 0;
    // Reports a change of the label to whoever shows it.
    virtual void labelChanged(LabelChange change) = 0;
};

} // namespace tessaryn
