#include "app/AboutBox.h"

#include "platform/Translator.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <json/version.h>
#include <sqlite3.h>

#ifndef TESSARYN_VERSION
// Used when the build defines no version, so version() still has a string to return.
#define TESSARYN_VERSION "0.0"
#endif

namespace tessaryn {

namespace {

// Logical size of the picture: the pixmap is made larger by the pixel ratio, but all drawing below
// is in these units.
constexpr int kPictureWidth = 525;
constexpr int kPictureHeight = 297;

// One row of the library table; an empty version prints as an empty cell.
struct Library {
    const char* name;
    QString version;
    const char* licence;
    const char* use; // Chinese, translated when shown
};

QString pictureCaption()
{
    return Translate(QStringLiteral("热缩管与标签打印机的标签设计软件"));
}

} // namespace

QString AboutBox::version()
{
    return QStringLiteral(TESSARYN_VERSION);
}

QDate AboutBox::releaseDate()
{
    // The program file's modification date stands for the release date; if it can't be read the
    // date is invalid and today is shown instead.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDate date = program.lastModified().date();
    return date.isValid() ? date : QDate::currentDate();
}

QPixmap AboutBox::picture(qreal devicePixelRatio)
{
    // A ratio of zero or below falls back to 1, so the pixmap never gets an empty size.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pixmap(QSize(kPictureWidth, kPictureHeight) * ratio);
    // At ratio 2 the pixmap holds 1050 × 594 device pixels, and setting the ratio lets the painter
    // keep working in 525 × 297 coordinates.
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, kPictureWidth, kPictureHeight);
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x2e, 0x7d, 0x8c));
    p.fillRect(area, sky);

    // A label on its tape, with a barcode: what the program makes.
    const QRectF label(40, 62, 150, 96);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The translucent tape behind the label: 18 px inset at top and bottom (y 80, height 60) and
    // reaching from the left edge to 20 px past the label (width 210).
    p.drawRect(QRectF(0, label.top() + 18, label.right() + 20, label.height() - 36));
    p.setBrush(Qt::white);
    p.drawRoundedRect(label, 8, 8);
    p.setBrush(QColor(0x1f, 0x2a, 0x36));
    // Bar and space widths in modules, alternating from a bar; only even indexes are drawn. The 37
    // modules at 2.4 px each span 88.8 px, from x 56 to 144.8, inside the label's right edge at
    // 190.
    static const int kBars[] = {3, 1, 2, 1, 1, 3, 2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 2, 2, 1};
    qreal x = label.left() + 16;
    for (int i = 0; i < int(std::size(kBars)); ++i) {
        if (i % 2 == 0)
            p.drawRect(QRectF(x, label.top() + 16, kBars[i] * 2.4, 50));
        x += kBars[i] * 2.4;
    }
    // A short bar under the barcode, standing for the label's text line.
    p.drawRect(QRectF(label.left() + 16, label.top() + 74, 80, 6));

    QFont title = p.font();
    title.setPixelSize(46);
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(214, 60, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessaryn"));
    QFont small = p.font();
    small.setPixelSize(15);
    small.setWeight(QFont::Normal);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRectF(216, 118, 300, 44), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, pictureCaption());
    p.drawText(QRectF(40, 222, 460, 24), Qt::AlignLeft | Qt::AlignVCenter,
               Translate(QStringLiteral("版本")) + QLatin1Char(' ') + version() + QStringLiteral("  ·  ")
                   + releaseDate().toString(Qt::ISODate));
    p.setPen(QColor(255, 255, 255, 160));
    p.drawText(QRectF(40, 246, 460, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("© ") + QString::number(releaseDate().year()) + QLatin1Char(' ')
                   + Translate(QStringLiteral("Tessaryn 开发者")));
    return pixmap;
}

QString AboutBox::libraryTable()
{
    const Library libraries[] = {
        {"Qt", QString::fromLatin1(qVersion()), "LGPL-3.0", "窗口、绘图与打印"},
        {"Qt WebEngine (Chromium)", QString::fromLatin1(qVersion()), "LGPL-3.0, BSD-3-Clause", "面板与对话框页面"},
        {"SQLite", QString::fromLatin1(sqlite3_libversion()), "Public Domain", "标签文件与数据"},
        {"JsonCpp", QStringLiteral(JSONCPP_VERSION_STRING), "MIT", "标签定义"},
        {"QuaZip", QString(), "LGPL-2.1", "导入 Excel 与 OpenDocument 表格"},
        {"zlib", QString(), "Zlib", "导入 Excel 与 OpenDocument 表格"},
        {"unixODBC", QString(), "LGPL-2.1", "ODBC 数据源"},
        {"CUPS", QString(), "Apache-2.0", "系统打印机"},
        {"WenQuanYi Zen Hei", QString(), "GPL-2.0 with font exception", "中文字体"},
        {"AR PL UMing", QString(), "Arphic Public License", "中文字体"},
        {"Liberation Fonts", QString(), "OFL-1.1", "西文字体"},
    };
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=3 width='100%'><tr><th align=left>%1</th>"
                                  "<th align=left>%2</th><th align=left>%3</th><th align=left>%4</th></tr>")
                       .arg(Translate(QStringLiteral("组件")), Translate(QStringLiteral("版本")),
                            Translate(QStringLiteral("许可证")), Translate(QStringLiteral("用途")));
    for (const Library& library : libraries) {
        // Every cell is HTML-escaped after translation, so a name, licence or translated use
        // containing < or & can't break the table markup.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(QString::fromLatin1(library.name).toHtmlEscaped(), library.version.toHtmlEscaped(),
                         QString::fromLatin1(library.licence).toHtmlEscaped(),
                         Translate(QString::fromUtf8(library.use)).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(Translate(QStringLiteral("关于 Tessaryn")));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    // The picture is drawn at the dialog's own pixel ratio so it stays sharp on high-density
    // screens.
    picture->setPixmap(AboutBox::picture(devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("libraries"));
    text->setOpenExternalLinks(true);
    text->setMinimumHeight(200);
    // libraryTable already returns HTML, so it goes in unescaped while the two translated
    // sentences are escaped.
    text->setHtml(QStringLiteral("<p>%1</p><p><b>%2</b></p>%3")
                      .arg(Translate(QStringLiteral("本程序使用以下开源组件，它们各自遵循所列的许可证。")).toHtmlEscaped(),
                           Translate(QStringLiteral("开源组件")).toHtmlEscaped(), libraryTable()));
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(Translate(QStringLiteral("关闭")));
    // The Close button emits rejected, which closes the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace tessaryn
