#include "TemplateCatalog.h"

#include <algorithm>
#include <cmath>

namespace tessaryn::templates {

namespace {

using Kind = TemplatePart::Kind;

// The label printer's cassettes the templates are made for, in mm.
constexpr int kTapes[] = {6, 10, 12, 18, 24};

// Labels leave 2 mm at each end and 1 mm at each edge of the tape.
constexpr double kEndMarginMm = 2;

// A font size (its height in dots at 8 dots per mm) that fills `mm` of
// height, never above `most`.
int fontFor(double mm, int most)
{
    return std::min(most, int(mm * 8 * 0.8));
}

QString mmName(int mm)
{
    return QString::number(mm);
}

// The same serial number three times along a label that wraps around a
// cable, so it reads from every side.
ShippedTemplate wrapAround(int tape)
{
    ShippedTemplate t;
    t.chineseCategory = QStringLiteral("绕线标签");
    t.englishCategory = QStringLiteral("Wrap-around labels");
    t.chineseName = QStringLiteral("绕线标签 %1 毫米").arg(mmName(tape));
    t.englishName = QStringLiteral("Wrap-around %1 mm").arg(mmName(tape));
    t.lengthMm = 50;
    t.tapeMm = tape;
    const double across = tape - 2 * t.marginMm;
    const double each = (t.lengthMm - 2 * kEndMarginMm) / 3;
    for (int i = 0; i < 3; ++i) {
        TemplatePart p{Kind::Serial, i * each, 0, each, across, QStringLiteral("W-"), QStringLiteral("W-"),
                       QStringLiteral("001")};
        p.fontSize = fontFor(across, 40);
        p.bold = true;
        t.parts.push_back(p);
    }
    return t;
}

// A flag: the middle wraps around the cable and the two ends stick
// together back to back, each showing the serial number; dotted lines
// mark where to fold.
ShippedTemplate flag(int tape)
{
    ShippedTemplate t;
    t.chineseCategory = QStringLiteral("旗形标签");
    t.englishCategory = QStringLiteral("Cable flags");
    t.chineseName = QStringLiteral("旗形标签 %1 毫米").arg(mmName(tape));
    t.englishName = QStringLiteral("Cable flag %1 mm").arg(mmName(tape));
    t.lengthMm = 70;
    t.tapeMm = tape;
    const double across = tape - 2 * t.marginMm;
    const double end = 23;  // each end, inside the label's margins
    const double wrap = 20; // around the cable
    for (double left : {0.0, end + wrap}) {
        TemplatePart p{Kind::Serial, left, 0, end, across, QStringLiteral("C-"), QStringLiteral("C-"),
                       QStringLiteral("001")};
        p.fontSize = fontFor(across, 56);
        p.bold = true;
        t.parts.push_back(p);
    }
    for (double x : {end, end + wrap})
        t.parts.push_back({Kind::DottedLine, x, 0, 0, across});
    return t;
}

ShippedTemplate assetTag24()
{
    ShippedTemplate t;
    t.chineseCategory = QStringLiteral("资产标签");
    t.englishCategory = QStringLiteral("Asset tags");
    t.chineseName = QStringLiteral("资产标签 Code 128 与二维码 24 毫米");
    t.englishName = QStringLiteral("Asset tag Code 128 and QR 24 mm");
    t.lengthMm = 64;
    t.tapeMm = 24;
    t.parts = {
        {Kind::SerialQr, 1, 5.5, 0, 0, QStringLiteral("A-"), QStringLiteral("A-"), QStringLiteral("0001"), 0, false,
         false, 4},
        {Kind::Text, 18, 0, 40, 4.5, QStringLiteral("资产编号"), QStringLiteral("Asset No."), {}, 32, false, false},
        {Kind::Serial, 18, 5, 40, 6.5, QStringLiteral("A-"), QStringLiteral("A-"), QStringLiteral("0001"), 48, true,
         false},
        {Kind::SerialCode128, 18, 13, 38, 8, QStringLiteral("A-"), QStringLiteral("A-"), QStringLiteral("0001")},
    };
    return t;
}

ShippedTemplate assetTag18()
{
    ShippedTemplate t;
    t.chineseCategory = QStringLiteral("资产标签");
    t.englishCategory = QStringLiteral("Asset tags");
    t.chineseName = QStringLiteral("资产标签 Code 128 18 毫米");
    t.englishName = QStringLiteral("Asset tag Code 128 18 mm");
    t.lengthMm = 50;
    t.tapeMm = 18;
    t.parts = {
        {Kind::Serial, 0, 0, 46, 6, QStringLiteral("A-"), QStringLiteral("A-"), QStringLiteral("0001"), 44, true},
        {Kind::SerialCode128, 0, 7, 46, 9, QStringLiteral("A-"), QStringLiteral("A-"), QStringLiteral("0001")},
    };
    return t;
}

// A cable list: each record is one cable with where it runs from and to.
ShippedTemplate cableList()
{
    ShippedTemplate t;
    t.chineseCategory = QStringLiteral("数据标签");
    t.englishCategory = QStringLiteral("Data labels");
    t.chineseName = QStringLiteral("电缆清单 18 毫米");
    t.englishName = QStringLiteral("Cable list 18 mm");
    t.lengthMm = 60;
    t.tapeMm = 18;
    t.parts = {
        {Kind::DataText, 0, 0, 56, 6, QStringLiteral("A"), QStringLiteral("A"), {}, 44, true, false},
        {Kind::DataText, 0, 6.5, 27, 4, QStringLiteral("B"), QStringLiteral("B"), {}, 26, false, false},
        {Kind::Text, 27, 6.5, 4, 4, QStringLiteral("→"), QStringLiteral("→"), {}, 26},
        {Kind::DataText, 31, 6.5, 25, 4, QStringLiteral("C"), QStringLiteral("C"), {}, 26, false, false},
        {Kind::DataCode128, 0, 11, 56, 5, QStringLiteral("A"), QStringLiteral("A")},
    };
    t.chineseRecords = {
        {QStringLiteral("PWR-L1-01"), QStringLiteral("配电柜 A"), QStringLiteral("机柜 1")},
        {QStringLiteral("PWR-L2-02"), QStringLiteral("配电柜 A"), QStringLiteral("机柜 2")},
        {QStringLiteral("NET-C6-03"), QStringLiteral("机柜 1"), QStringLiteral("配线架 3")},
        {QStringLiteral("CTL-24V-04"), QStringLiteral("控制柜"), QStringLiteral("电机 M4")},
    };
    t.englishRecords = {
        {QStringLiteral("PWR-L1-01"), QStringLiteral("Panel A"), QStringLiteral("Rack 1")},
        {QStringLiteral("PWR-L2-02"), QStringLiteral("Panel A"), QStringLiteral("Rack 2")},
        {QStringLiteral("NET-C6-03"), QStringLiteral("Rack 1"), QStringLiteral("Patch panel 3")},
        {QStringLiteral("CTL-24V-04"), QStringLiteral("Control box"), QStringLiteral("Motor M4")},
    };
    return t;
}

// Heat-shrink tube of a diameter, printed flat: the cassette is the
// narrowest the flattened tube (half its circumference) fits, and the
// margins keep the marking on the tube's flat face.
ShippedTemplate tube(int diameter)
{
    static constexpr int kCassettes[] = {6, 10, 12, 14, 18, 22, 24};
    const double flat = M_PI * diameter / 2;
    int cassette = 24;
    for (int c : kCassettes) {
        if (c >= flat) {
            cassette = c;
            break;
        }
    }
    ShippedTemplate t;
    t.tube = true;
    t.chineseCategory = QStringLiteral("热缩管");
    t.englishCategory = QStringLiteral("Heat-shrink tube");
    t.chineseName = QStringLiteral("热缩管 φ%1 毫米 序列号").arg(diameter);
    t.englishName = QStringLiteral("Heat-shrink tube %1 mm serial").arg(diameter);
    t.lengthMm = diameter <= 6 ? 20 : 25;
    t.tapeMm = cassette;
    // Half a millimetre inside the flat face, in half millimetres.
    t.marginMm = std::max(1.0, std::ceil(((cassette - flat) / 2 + 0.5) * 2) / 2);
    const double across = cassette - 2 * t.marginMm;
    TemplatePart p{Kind::Serial, 0, 0, t.lengthMm - 2 * kEndMarginMm, across, QStringLiteral("W"),
                   QStringLiteral("W"), QStringLiteral("001")};
    p.fontSize = fontFor(across, 48);
    p.bold = true;
    t.parts.push_back(p);
    return t;
}

ShippedTemplate tubeCableList()
{
    ShippedTemplate t = tube(6);
    t.chineseName = QStringLiteral("热缩管 φ6 毫米 电缆清单");
    t.englishName = QStringLiteral("Heat-shrink tube 6 mm cable list");
    t.lengthMm = 30;
    t.parts.front().kind = Kind::DataText;
    t.parts.front().chinese = t.parts.front().english = QStringLiteral("A");
    t.parts.front().first.clear();
    t.parts.front().width = t.lengthMm - 2 * kEndMarginMm;
    t.chineseRecords = {{QStringLiteral("L1-01")}, {QStringLiteral("L2-02")}, {QStringLiteral("N-03")},
                        {QStringLiteral("PE-04")}};
    t.englishRecords = t.chineseRecords;
    return t;
}

} // namespace

std::vector<ShippedTemplate> templateCatalog()
{
    std::vector<ShippedTemplate> all;
    for (int tape : kTapes)
        all.push_back(wrapAround(tape));
    for (int tape : kTapes)
        all.push_back(flag(tape));
    all.push_back(assetTag24());
    all.push_back(assetTag18());
    all.push_back(cableList());
    for (int diameter : {3, 4, 5, 6, 8, 10, 12})
        all.push_back(tube(diameter));
    all.push_back(tubeCableList());
    return all;
}

} // namespace tessaryn::templates
