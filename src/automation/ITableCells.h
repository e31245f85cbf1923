#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace tessaryn {

class CDrawTable;
class ICTessarynCtrl;

// The cells of one table as the pages see them: its size, the selected
// cell range and the commands the designer offers on that range (insert
// and delete rows and columns, merge, split, cell background). Like a
// drawing object's wrapper it holds the table's identifier, so it follows
// the table through undo and reads empty values once the table is gone.
// Every command records its history entry as the designer's does.
class ITableCells : public QObject {
    Q_OBJECT
    Q_PROPERTY(int RowCount READ RowCount NOTIFY changed)
    Q_PROPERTY(int ColumnCount READ ColumnCount NOTIFY changed)
    Q_PROPERTY(int FirstRow READ FirstRow NOTIFY changed)
    Q_PROPERTY(int FirstColumn READ FirstColumn NOTIFY changed)
    Q_PROPERTY(int LastRow READ LastRow NOTIFY changed)
    Q_PROPERTY(int LastColumn READ LastColumn NOTIFY changed)
    Q_PROPERTY(QString Background READ Background NOTIFY changed)
    Q_PROPERTY(bool CanMerge READ CanMerge NOTIFY changed)
    Q_PROPERTY(bool CanSplit READ CanSplit NOTIFY changed)

public:
    ITableCells(ICTessarynCtrl* control, const QString& guid, QObject* parent);

    int RowCount() const;
    int ColumnCount() const;
    int FirstRow() const;
    int FirstColumn() const;
    int LastRow() const;
    int LastColumn() const;
    // The background of the range's first cell.
    QString Background() const;
    bool CanMerge() const;
    bool CanSplit() const;

    // Selects the cells from one corner to the other (either order),
    // clamped to the grid; false when the table is gone. The range is not
    // part of the label, so it records no history.
    Q_INVOKABLE bool SelectCells(int row1, int column1, int row2, int column2);
    Q_INVOKABLE bool InsertRow(bool before);
    Q_INVOKABLE bool InsertColumn(bool before);
    Q_INVOKABLE bool DeleteRows();
    Q_INVOKABLE bool DeleteColumns();
    Q_INVOKABLE bool Merge();
    Q_INVOKABLE bool Split();
    // The cell property dialog over the range, opened once the call has
    // returned; false when the table is gone.
    Q_INVOKABLE bool CellProperties();

    // Reads the table again: the range may have been chosen on the canvas,
    // which tells no page.
    Q_INVOKABLE void Refresh();
    void refresh();

signals:
    void changed();

private:
    CDrawTable* table() const;
    template<typename Command>
    bool run(Command command);
    QVariantList snapshot() const;

    QPointer<ICTessarynCtrl> m_control;
    QString m_guid;
    QVariantList m_last;
};

} // namespace tessaryn
