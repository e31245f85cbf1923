/*
 * Builds a small label document in code for print tests: the constructor fixes the page, adds a
 * text and a Code 128 object both bound to column A, and sizes the barcode from its encoded value.
 * `add` places objects given in label dots. `save` must run after any changes to `doc`: it writes
 * the label file, then opens that file's database and inserts the records.
 */
#pragma once

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/BarcodePainter.h"
#include "objects/CDrawRect.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "objects/TextTypeCode.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tessaryn::test {

// A cable label made in code: 40 × 12 mm at 8 dots/mm, the record's
// column A as text ("PWR-L1-01" style) over a Code 128 of the same value
// with two-dot modules.
class SystemLabel {
public:
    // Label dots are scaled by this into document units: 320 dots becomes 32000, and 320 dots at 8
    // dots/mm is 40 mm.
    static constexpr int kDot = 100;

    SystemLabel()
    {
        installFontSubstitutions();
        doc.setDialogsEnabled(false);
        LabelSettings& label = doc.settings();
        label.dpi = 8;
        label.width = 320 * kDot;
        label.height = 96 * kDot;
        label.autoWidth = false;
        label.direction = 0;
        label.applyDefaultMargins();
        CDrawRect* text = add(kKindText, 0, 0, 288, 22);
        text->fields().fontname = QStringLiteral("Liberation Sans");
        text->fields().fontsize = 9;
        text->fields().textType = kTextData;
        text->fields().dbcol = QStringLiteral("A");
        CDrawRect* code = add(kKindBarcode, 0, 26, 1, 74);
        auto& f = code->fields();
        f.barcodetype = QStringLiteral("CODE128");
        f.value = QStringLiteral("PWR-L1-01");
        f.barCodeLineWidth = 2;
        f.barCodeTextVisible = false;
        f.fontname = QStringLiteral("Liberation Mono");
        f.textType = kTextData;
        f.dbcol = QStringLiteral("A");
        const QSize size = BarcodePainter::suggestedSize(f, BarcodePainter::encode(f, f.value), {kDot, 48 * kDot});
        // The right edge of 1 passed to `add` is replaced by the suggested width, so the object
        // fits the encoded value.
        f.position.right = f.position.left + size.width();
    }

    CDrawRect* add(short kind, int left, int top, int right, int bottom)
    {
        auto* object = new CDrawRect({left * kDot, top * kDot, right * kDot, bottom * kDot}, kind);
        object->fields().penWidth = QPoint(0, 0);
        // Uses the object count before adding, so the first object gets OBJ-0 and the next OBJ-1.
        object->fields().guid = QStringLiteral("OBJ-%1").arg(doc.objectList().size());
        doc.AddObject(object);
        return object;
    }

    // Saves the label as `file` with one record per value in column A.
    void save(const QString& file, const QStringList& values)
    {
        // A failing ASSERT returns from `save` at once, so no records are written into an unsaved
        // file.
        ASSERT_TRUE(doc.SaveLabelAs(file));
        LabelDatabase db;
        ASSERT_TRUE(db.Open(file));
        for (int i = 0; i < values.size(); ++i) {
            // Each record's id is its index in `values`, and every record is marked selected.
            ASSERT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A) "
                                                  "values ('%1', '1', '%2')")
                                       .arg(i)
                                       .arg(values[i])));
        }
        db.Close();
    }

    CTessarynDoc doc;
};

} // namespace tessaryn::test
