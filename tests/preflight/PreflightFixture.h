/*
 * Test helpers that build a label in code and run the preflight check on it the way a print job
 * would. A PreflightLabel owns a document with a fixed size and direction and a temporary folder.
 * Its helpers place objects in dot coordinates, which are scaled by kDot into document units. A
 * test adds its objects, calls saveWithRows first when the job reads data records, and then calls
 * check with settings text. The free functions pick the findings of one kind out of the returned
 * report or render it as text for failure messages.
 */
#pragma once

#include "document/CTessarynDoc.h"
#include "document/LabelDatabase.h"
#include "objects/BarcodePainter.h"
#include "objects/CDrawRect.h"
#include "objects/FontSubstitutions.h"
#include "objects/KindCode.h"
#include "preflight/PreflightCheck.h"
#include "preflight/PreflightReportFormat.h"
#include "support/TempRoot.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tessaryn::test {

using Kind = PreflightFinding::Kind;

// One dot is 100 document units; every dot value given to the helpers is multiplied by this, so
// the default 320-dot width becomes 32000.
constexpr int kDot = 100;
// Settings text for a one-copy job in design mode; kDataSettings is the one-copy job with
// onlySelectedData off.
const QString kDesignSettings = QStringLiteral("{\"copycount\":1,\"PrintDesignMode\":true}");
const QString kDataSettings = QStringLiteral("{\"copycount\":1,\"onlySelectedData\":false}");

// A label made in code, checked the way a job would print it. Sizes are in
// dots; object rectangles start at the printable area's corner (16, 8) for
// the default margins.
class PreflightLabel {
public:
    explicit PreflightLabel(int widthDots = 320, int heightDots = 96, int direction = 0)
    {
        installFontSubstitutions();
        doc.setDialogsEnabled(false);
        LabelSettings& label = doc.settings();
        label.dpi = 8;
        // Sizes are stored in document units, so with the defaults the label is 32000 by 9600.
        label.width = widthDots * kDot;
        label.height = heightDots * kDot;
        label.autoWidth = false;
        label.direction = direction;
        // Runs last, after the size and direction are set.
        label.applyDefaultMargins();
    }

    CDrawRect* add(short kind, int left, int top, int right, int bottom)
    {
        // The corners are given in dots and stored in document units: add(k, 16, 8, 40, 20) spans
        // 1600,800 to 4000,2000.
        auto* object = new CDrawRect({left * kDot, top * kDot, right * kDot, bottom * kDot}, kind);
        // A zero pen width gives the object no border.
        object->fields().penWidth = QPoint(0, 0);
        // The id comes from the number of objects already in the document, so objects added in
        // turn get OBJ-0, OBJ-1 and so on.
        object->fields().guid = QStringLiteral("OBJ-%1").arg(doc.objectList().size());
        doc.AddObject(object);
        return object;
    }

    CDrawRect* text(const QString& value, int left, int top, int right, int bottom)
    {
        CDrawRect* t = add(kKindText, left, top, right, bottom);
        t->fields().value = value;
        t->fields().fontname = QStringLiteral("Liberation Sans");
        t->fields().fontsize = 16;
        return t;
    }

    // A barcode whose box is exactly as wide (and for 2-D symbols as high)
    // as its symbol, `height` dots high for 1-D symbols.
    CDrawRect* barcode(const QString& type, const QString& value, int left, int top, int module = 2, int height = 40)
    {
        // A placeholder box one dot wide and `height` dots high; its right and bottom edges are
        // replaced below by the size the encoded symbol needs.
        CDrawRect* b = add(kKindBarcode, left, top, left + 1, top + height);
        auto& f = b->fields();
        f.barcodetype = type;
        f.value = value;
        f.barCodeLineWidth = module;
        f.barCodeTextVisible = false;
        f.fontname = QStringLiteral("Liberation Mono");
        // The hint is one dot by `height` dots, and the returned size sets the box's right and
        // bottom edges so the box fits the symbol.
        const QSize size = BarcodePainter::suggestedSize(f, BarcodePainter::encode(f, value), {kDot, height * kDot});
        f.position.right = f.position.left + size.width();
        f.position.bottom = f.position.top + size.height();
        return b;
    }

    // Integer division, so a box that is not a whole number of dots wide is rounded down.
    int symbolWidthDots(const CDrawRect* b) const { return b->fields().position.normalized().width() / kDot; }

    // Saves the label (data jobs read their records from the file) and
    // fills its data table with columns A and B.
    QString saveWithRows(const QList<QStringList>& rows)
    {
        const QString file = root.path(QStringLiteral("label.kql"));
        // The label has to be saved before the database opens the same file.
        EXPECT_TRUE(doc.SaveLabelAs(file));
        LabelDatabase db;
        EXPECT_TRUE(db.Open(file));
        for (int i = 0; i < rows.size(); ++i) {
            // Row i gets id i and is marked selected; columns A and B take the row's first two
            // entries, and QStringList::value gives an empty string for a missing one.
            EXPECT_TRUE(db.Execute(QStringLiteral("insert into mirovel_data (mirovel_id, mirovel_selected, A, B) "
                                                  "values ('%1', '1', '%2', '%3')")
                                       .arg(i)
                                       .arg(rows[i].value(0), rows[i].value(1))));
        }
        db.Close();
        return file;
    }

    PreflightReport check(const QString& settings = kDesignSettings, int minModuleDots = 2)
    {
        PreflightCheck::Options options;
        options.minModuleDots = minModuleDots;
        PreflightReport report = PreflightCheck::run(doc, settings, options);
        // A check that did not run fails the test with its error but still returns the report.
        EXPECT_TRUE(report.checked) << report.error.toStdString();
        return report;
    }

    TempRoot root;
    CTessarynDoc doc;
};

inline std::vector<Kind> kindsOf(const PreflightReport& report)
{
    std::vector<Kind> kinds;
    for (const PreflightFinding& f : report.findings)
        kinds.push_back(f.kind);
    return kinds;
}

inline bool has(const PreflightReport& report, Kind kind)
{
    for (const PreflightFinding& f : report.findings)
        if (f.kind == kind)
            return true;
    return false;
}

inline std::vector<const PreflightFinding*> findingsOf(const PreflightReport& report, Kind kind)
{
    std::vector<const PreflightFinding*> found;
    for (const PreflightFinding& f : report.findings)
        if (f.kind == kind)
            found.push_back(&f);
    return found;
}

// The report in text form, for use in assertion messages.
inline std::string listed(const PreflightReport& report)
{
    return PreflightReportFormat::toText(report).toStdString();
}

} // namespace tessaryn::test
