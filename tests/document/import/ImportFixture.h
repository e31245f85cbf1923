#pragma once

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace tessaryn::test {

// A saved, empty label in a private installation root.
class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.setDialogsEnabled(false);
        label = root.path(QStringLiteral("label.kql"));
        ASSERT_TRUE(doc.SaveLabelAs(label));
    }

    // A data file in the private root.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.path(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Every row of a query on the label file, cells joined by '|'.
    QStringList query(const QString& sql)
    {
        LabelDatabase db;
        QStringList rows;
        if (!db.Open(label) || !db.Execute(sql))
            return {QStringLiteral("error: ") + db.lastError()};
        for (int r = 0; r < db.RowCount(); ++r) {
            QStringList cells;
            for (const QString& column : db.columnNames())
                cells << db.Value(r, column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString config(const QString& key)
    {
        LabelDatabase db;
        return db.Open(label) ? db.GetConfig(key) : QString();
    }

    TempRoot root;
    ScriptedUiHost host;
    CTessarynDoc doc;
    QString label;
};

} // namespace tessaryn::test
