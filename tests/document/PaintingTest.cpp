/*
 * Builds a label holding every object kind, saves it, reopens it and renders it through
 * LabelRenderer in several design, preview, print and zoom modes. After each render it checks that
 * the document is still unmodified and that no repaint was requested. RepaintCounter is registered
 * only after the label is opened, so anything raised while loading is not counted. It is
 * unregistered before the test ends.
 */
#include "document/CTessarynDoc.h"
#include "document/DocumentObserver.h"
#include "document/LabelRenderer.h"
#include "objects/CDrawPoly.h"
#include "objects/CDrawRect.h"
#include "objects/CDrawTable.h"
#include "objects/KindCode.h"
#include "support/ScriptedUiHost.h"
#include "support/TempRoot.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessaryn;
using tessaryn::test::ScriptedUiHost;
using tessaryn::test::TempRoot;

namespace {

// Counts what the document asks its views to repaint.
class RepaintCounter : public DocumentObserver {
public:
    // Both repaint hooks feed one counter, so a whole-view refresh and a single-object update
    // count alike; the bool argument is ignored.
    void refreshView(bool) override { ++requests; }
    void updateObject(CDrawObj*) override { ++requests; }
    int requests = 0;
};

// A label with an object of every kind, and text of every value type.
void saveEveryKind(const QString& path)
{
    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    // Each call adds one text object at the same rectangle, bound to column "A". textType picks
    // the value type, so the seven calls cover types 0 to 5, with type 0 once unwrapped and once
    // word-wrapped.
    auto text = [&](int textType, const QString& value, bool wrap) {
        auto* t = new CDrawRect({800, 400, 12000, 2400}, kKindText);
        t->fields().textType = short(textType);
        t->fields().value = value;
        t->fields().dbcol = QStringLiteral("A");
        t->fields().fontwordwrap = wrap;
        doc.AddObject(t);
    };
    text(0, QStringLiteral("CABLE W-12"), false);
    text(0, QStringLiteral("a long text that wraps over lines"), true);
    text(1, QString(), false);
    text(2, QString(), false);
    text(3, QStringLiteral("0001"), false);
    text(4, QString(), false);
    text(5, QString(), false); // asked for at print time
    // Every symbology gets the same digit string, so each barcode kind is painted from one value.
    for (const char* symbology : {"Code128", "QR", "EAN13", "PDF417"}) {
        auto* code = new CDrawRect({800, 3000, 14000, 8000}, kKindBarcode);
        code->fields().barcodetype = QString::fromLatin1(symbology);
        code->fields().value = QStringLiteral("590123412345");
        doc.AddObject(code);
    }
    // All simple shape kinds share one rectangle. The image kind gets a path that does not exist,
    // so painting also meets a picture that cannot be loaded.
    for (int kind : {kKindLine, kKindRectangle, kKindRoundRect, kKindEllipse, kKindBox, kKindImage, kKindSymbol}) {
        auto* shape = new CDrawRect({1000, 1000, 9000, 7000}, kind);
        if (kind == kKindImage)
            shape->fields().value = QStringLiteral("/no/such/picture.png");
        doc.AddObject(shape);
    }
    // A 2 by 2 table and a three-point polygon complete the set. The label then holds 7 texts, 4
    // barcodes, 7 shapes, the table and the polygon, 20 objects in all, which the more-than-15
    // check after reopening relies on.
    doc.AddObject(new CDrawTable({500, 500, 20000, 8000}, 2, 2));
    auto* poly = new CDrawPoly({1000, 1000, 6000, 6000});
    poly->setPointsFromRecord({{1000, 1000}, {6000, 1500}, {3000, 6000}});
    doc.AddObject(poly);
    // ASSERT_TRUE in a void helper only returns from the helper. The caller still goes on, and its
    // OpenLabel assertion fails if saving did.
    ASSERT_TRUE(doc.SaveLabelAs(path));
}

} // namespace

TEST(Painting, LeavesAnOpenedLabelUnchangedAndAsksForNoRepaint)
{
    // Drawing is only looking: painting an unchanged label in any mode must
    // not make it ask "save changes?" on closing, nor schedule yet another
    // paint.
    TempRoot root;
    test::ScriptedUiHost ui;
    const QString path = root.path(QStringLiteral("every-kind.kql"));
    saveEveryKind(path);

    CTessarynDoc doc;
    doc.setDialogsEnabled(false);
    ASSERT_TRUE(doc.OpenLabel(path));
    ASSERT_FALSE(doc.IsModified());
    ASSERT_GT(doc.objectList().size(), size_t(15));
    RepaintCounter counter;
    doc.addObserver(&counter);
    // Each mode records its source line so that SCOPED_TRACE names the failing row.
    const struct {
        int line;
        bool designMode;
        bool printing;
        int zoom;
    } modes[] = {
        {__LINE__, true, false, 100},  // the design screen
        {__LINE__, true, false, 400},  // zoomed in
        {__LINE__, false, false, 100}, // preview of a record
        {__LINE__, true, true, 100},   // printing in design mode
        {__LINE__, false, true, 100},  // printing records
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.line);
        // Two record indexes are rendered per mode, so moving to another record is checked as well
        // as the first render.
        for (int record = 0; record < 2; ++record) {
            LabelRenderer::Options options;
            options.designMode = mode.designMode;
            options.printing = mode.printing;
            options.zoom = mode.zoom;
            options.recordIndex = record;
            EXPECT_FALSE(LabelRenderer::render(doc, options).isNull());
            EXPECT_FALSE(doc.IsModified());
            // The counter is never reset, so a request in any earlier render keeps it above zero
            // for every later check.
            EXPECT_EQ(counter.requests, 0);
        }
    }
    // counter is declared after doc and so is destroyed first; it is unregistered here before that
    // happens.
    doc.removeObserver(&counter);
}
