/*
 * Helpers for the document tests that add text objects to a label document and fill or query a
 * saved label's data table. addText and addSerial give new objects to the document through
 * AddObject. writeRows and column0 reach the table through LabelDatabase on the saved file, so
 * SaveLabelAs must come first.
 */
#pragma once

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tessaryn::test {

// One data record: id, selection mark (nullopt = NULL) and columns A, B.
struct Row {
    QString id;
    std::optional<QString> selected;
    QString a;
    QString b;
};

// Every text gets the same 8000 by 2000 rectangle, and the returned pointer lets a test change its
// fields later.
inline CDrawRect* addText(CTessarynDoc& doc, short textType, const QString& value = QString(),
                          const QString& dbcol = QString())
{
    auto* text = new CDrawRect({0, 0, 8000, 2000}, kKindText);
    text->fields().textType = textType;
    text->fields().value = value;
    text->fields().dbcol = dbcol;
    doc.AddObject(text);
    return text;
}

inline CDrawRect* addSerial(CTessarynDoc& doc, int count, const QString& prefix = QString())
{
    // Type 3 counts from 1: a count of 12 with prefix SN gives the group values SN1 to SN12.
    CDrawRect* serial = addText(doc, 3, QStringLiteral("1"));
    serial->fields().firstSequence = QStringLiteral("1");
    serial->fields().sequenceCount = short(count);
    serial->fields().prefix = prefix;
    return serial;
}

// Fills the saved label's data table.
inline void writeRows(const QString& file, const std::vector<Row>& rows)
{
    LabelDatabase db;
    ASSERT_TRUE(db.Open(file));
    // Emptying the table first leaves exactly the given rows.
    ASSERT_TRUE(db.Execute(QStringLiteral("delete from mirovel_data")));
    for (const Row& row : rows) {
        // A mark is quoted as text, and nullopt becomes a bare SQL NULL.
        const QString selected = row.selected ? QLatin1Char('\'') + *row.selected + QLatin1Char('\'')
                                              : QStringLiteral("NULL");
        ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B) "
                                              "values ('%1', %2, '%3', '%4')")
                                   .arg(row.id, selected, row.a, row.b)))
            << db.lastError().toStdString();
    }
}

// Rows of a query on a file, column 0 of each.
inline QStringList column0(const QString& file, const QString& sql)
{
    LabelDatabase db;
    QStringList values;
    // A file that does not open or a failed query gives an empty list, not a test failure.
    if (!db.Open(file) || !db.Execute(sql))
        return values;
    for (int r = 0; r < db.RowCount(); ++r)
        values << db.Value(r, db.columnNames().first());
    return values;
}

} // namespace tessaryn::test
