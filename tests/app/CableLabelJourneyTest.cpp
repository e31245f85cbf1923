// A cable label from start to finish, as a user makes it in the window: a
// new 40 x 12 mm label with a text, a serial number, a date and a Code 128
// symbol, 20 wires imported from a spreadsheet's CSV and bound, a look at
// the preview, the printer chosen on the printer settings page (no
// config.ini edited by hand), 20 labels printed on the simulated printer,
// the label saved under a name and opened again with its records.
#include "app/support/WindowFixture.h"
#include "support/PageScript.h"
#include "support/ReadSymbol.h"
#include "support/WindowDialogs.h"

#include "document/DataRecords.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "print/PrinterConnection.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessaryn;
using test::js;

namespace {

// Twenty labels and a scan of the ports take longer than one page.
constexpr int kJourneyWaitMs = 60000;
constexpr int kWires = 20;

QString wireId(int i)
{
    return QStringLiteral("W-%1").arg(i, 3, 10, QLatin1Char('0'));
}

CDrawRect* addText(CTessarynDoc& doc, QRect at, short textType, const QString& value)
{
    auto* text = new CDrawRect({at.left(), at.top(), at.right(), at.bottom()}, kKindText);
    auto& f = text->fields();
    f.textType = textType;
    f.value = value;
    f.fontname = QStringLiteral("黑体");
    f.fontsize = 9;
    text->autoSize(nullptr);
    doc.AddObject(text);
    return text;
}

// The printer is not chosen beforehand: the journey chooses it in the
// window.
class CableLabelJourneyTest : public test::WindowFixture {
protected:
    CableLabelJourneyTest()
        : WindowFixture({.simulator = {QStringLiteral("--delay"), QStringLiteral("20")}, .portRemembered = false})
    {
    }
};

} // namespace

TEST_F(CableLabelJourneyTest, DesignBindPrintSaveReopen)
{
    // A new 40 x 12 mm label.
    LabelSettings label = doc.labelSettings();
    label.width = 32000;
    label.height = 9600;
    label.autoWidth = false;
    label.leftMargin = label.rightMargin = 800;
    label.topMargin = label.bottomMargin = 400;
    doc.NewLabel(label);
    addText(doc, {200, 0, 9000, 2400}, 0, QStringLiteral("电缆 Cable"));
    addText(doc, {200, 2600, 9000, 5000}, 3, QStringLiteral("1"))->fields().sequenceCount = 1;
    addText(doc, {200, 5200, 9000, 7600}, 1, QStringLiteral("YYYY-MM-DD"));
    auto* code = new CDrawRect({12000, 400, 12000, 6800}, kKindBarcode);
    code->fields().barcodetype = QStringLiteral("CODE128");
    code->fields().barCodeLineWidth = 2;
    code->fields().barCodeTextVisible = false;
    code->fields().value = QStringLiteral("W-000");
    code->autoSize(nullptr);
    doc.AddObject(code);

    // 20 wires from a CSV, bound: the symbol to the wire, a new text to
    // the Chinese name column.
    QString csv = QStringLiteral("id,名称\n");
    for (int i = 1; i <= kWires; ++i)
        csv += wireId(i) + QStringLiteral(",电源线 %1\n").arg(i);
    const QString csvPath = m_root.path(QStringLiteral("wires.csv"));
    {
        QFile file(csvPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(csv.toUtf8());
    }
    const QVariantMap imported = ctl.ImportDataSource(QVariantMap{{QStringLiteral("type"), QStringLiteral("file")},
                                                                  {QStringLiteral("file"), csvPath},
                                                                  {QStringLiteral("header"), QStringLiteral("auto")},
                                                                  {QStringLiteral("replace"), true}});
    ASSERT_TRUE(imported.value(QStringLiteral("ok")).toBool())
        << imported.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(imported.value(QStringLiteral("rows")).toInt(), kWires);
    code->fields().textType = 4;
    code->fields().dbcol = QStringLiteral("id");
    ctl.AddDBBindToLabel(QStringLiteral("名称"));
    // The data live in a working copy; the window still calls it a new label.
    EXPECT_TRUE(ctl.CurrentFileName().isEmpty()) << ctl.CurrentFileName().toStdString();

    // Preview: the records, the last one shown.
    ctl.setDesignMode(false);
    EXPECT_EQ(ctl.DataCount(), kWires);
    ctl.setCurrentPreviewDataIndex(kWires - 1);
    EXPECT_EQ(ctl.CurrentPreviewDataIndex(), kWires - 1);
    ctl.setDesignMode(true);

    // The printer: the simulator's link typed on the printer settings page.
    QAction* settings = menuAction(QStringLiteral("打印机设置..."));
    ASSERT_NE(settings, nullptr);
    bool closed = false, chosen = false;
    drive([&] { settings->trigger(); closed = true; }, [&] { return closed; },
          [&](const QString& page, QWebEnginePage* p) {
              if (page != QStringLiteral("printerSettings.htm") || chosen)
                  return;
              chosen = true;
              js(p, QStringLiteral("document.getElementById('portManual').checked = true;"
                                   "const f = document.getElementById('manualPath'); f.value = '%1';"
                                   "f.dispatchEvent(new Event('input'));"
                                   "document.getElementById('findPrinter').click(); 0")
                        .arg(m_sim.linkPath()));
              EXPECT_TRUE(test::waitFor(p, QStringLiteral("document.body.dataset.found === '1'")));
              js(p, QStringLiteral("document.getElementById('ButtonOK').click(); 0"));
          },
          kJourneyWaitMs);
    ASSERT_EQ(host.printerConnection()->rememberedPort(), m_sim.linkPath());

    // Print all 20, each cut off.
    bool settingsShown = false;
    drive([&] { ctl.Print(); }, [&] { return settingsShown && jobEnded(); },
          [&](const QString& page, QWebEnginePage* p) {
              if (page != QStringLiteral("printset.htm") || settingsShown)
                  return;
              settingsShown = true;
              js(p, QStringLiteral("document.getElementById('copycount').value = 1;"
                                   "document.getElementById('AutoCut').checked = true;"
                                   "document.getElementById('PrintDesignMode').checked = false;"
                                   "document.getElementById('onlySelectedData').checked = false;"
                                   "document.getElementById('ButtonOK').click(); 0"));
          },
          kJourneyWaitMs);
    EXPECT_EQ(host.job().lastResult(), SendWorker::Result::Done) << told();
    const QStringList pieces = m_sim.pieces();
    ASSERT_EQ(pieces.size(), kWires) << told();
    for (int i = 0; i < kWires; ++i)
        EXPECT_EQ(test::readPrinted(pieces[i], ZXing::BarcodeFormat::Code128), wireId(i + 1)) << pieces[i].toStdString();

    // Save As, then open the file again: the label and its 20 records.
    const QString saved = m_root.path(QStringLiteral("cables.kql"));
    m_ui.answerFiles({saved});
    ASSERT_TRUE(ctl.SaveAs());
    EXPECT_EQ(ctl.CurrentFileName(), saved);
    EXPECT_TRUE(frame.windowTitle().endsWith(QStringLiteral("cables.kql"))) << frame.windowTitle().toStdString();
    CTessarynDoc reopened;
    ASSERT_TRUE(reopened.OpenLabel(saved));
    EXPECT_EQ(reopened.objectList().size(), doc.objectList().size());
    ASSERT_TRUE(LoadDataRecords(reopened, false));
    EXPECT_EQ(DataCount(reopened), kWires);
    EXPECT_EQ(RecordValue(reopened, kWires - 1, QStringLiteral("名称")), QStringLiteral("电源线 20"));
}
