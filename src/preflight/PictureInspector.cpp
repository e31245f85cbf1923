/*
 * Reports files an object draws from that printing would not find, each finding placed on the
 * object's footprint in dots. Image, symbol and built-in image objects are checked through their
 * loaded picture. A box is checked through the piece files its name implies inside BoxPainter's
 * folder. Text, barcode and table objects are checked through their background pattern file. One
 * object can yield both a box or picture finding and a background finding.
 */
#include "preflight/PictureInspector.h"

#include "objects/BackgroundPatterns.h"
#include "objects/BoxPainter.h"
#include "objects/CDrawRect.h"
#include "objects/KindCode.h"
#include "platform/Translator.h"

#include <QFileInfo>

namespace tessaryn {

namespace {
using Kind = PreflightFinding::Kind;
}

QStringList PictureInspector::boxPieces(const QString& box)
{
    // Chosen by the name's prefix only: any name starting "B3" needs the same three pieces,
    // whatever follows.
    if (box.startsWith(QLatin1String("B8")))
        return {QStringLiteral("LT.bmp"), QStringLiteral("T.bmp"), QStringLiteral("RT.bmp"), QStringLiteral("L.bmp"),
                QStringLiteral("R.bmp"),  QStringLiteral("LB.bmp"), QStringLiteral("B.bmp"), QStringLiteral("RB.bmp")};
    if (box.startsWith(QLatin1String("B3")))
        return {QStringLiteral("left.bmp"), QStringLiteral("middle.bmp"), QStringLiteral("right.bmp")};
    if (box.startsWith(QLatin1String("R6")))
        return {QStringLiteral("LT.bmp"), QStringLiteral("T.bmp"), QStringLiteral("RT.bmp"),
                QStringLiteral("LB.bmp"), QStringLiteral("B.bmp"), QStringLiteral("RB.bmp")};
    return {};
}

void PictureInspector::checkJob(const CheckedObject& object) const
{
    const DrawObjectFields& f = object.object->fields();
    const QRectF rect = m_scope.geometry.footprint(f);
    switch (f.shape) {
    case kKindImage:
    case kKindSymbol:
    case kKindBuiltinImage: {
        const auto* picture = dynamic_cast<const CDrawRect*>(object.object);
        // An object of these kinds that is not a CDrawRect is skipped; a null picture is reported
        // with the object's value in the message.
        if (picture && picture->objectPicture().isNull()) {
            m_scope.add(object, Kind::PictureMissing,
                        Translate(QStringLiteral("图片“%1”不存在或无法读取，打印为提示文字")).arg(f.value), rect,
                        nullptr);
        }
        break;
    }
    case kKindBox: {
        // No box name means no box, so there is nothing to check.
        if (f.box.isEmpty())
            break;
        const QString folder = BoxPainter::boxFolder(f.box);
        const QStringList pieces = boxPieces(f.box);
        QStringList missing;
        for (const QString& piece : pieces)
            if (folder.isEmpty() || !QFileInfo(folder + piece).isFile())
                missing << piece;
        // An unknown name (no pieces) or no piece found gives one finding that no border prints;
        // otherwise only the missing pieces are listed, joined in one message.
        if (pieces.isEmpty() || missing.size() == pieces.size()) {
            m_scope.add(object, Kind::BoxPiecesMissing,
                        Translate(QStringLiteral("装饰框“%1”不存在，打印时没有边框")).arg(f.box), rect, nullptr);
        } else if (!missing.isEmpty()) {
            m_scope.add(object, Kind::BoxPiecesMissing,
                        Translate(QStringLiteral("装饰框“%1”缺少图片%2")).arg(f.box, missing.join(QStringLiteral("、"))),
                        rect, nullptr);
        }
        break;
    }
    default:
        break;
    }
    // Backgrounds are checked only on texts, barcodes and tables; an empty pattern path counts as
    // missing.
    if (!f.background.isEmpty() && (f.shape == kKindText || f.shape == kKindBarcode || f.shape == kKindTable)) {
        const QString path = BackgroundPatterns::patternPath(f.background);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            m_scope.add(object, Kind::PictureMissing,
                        Translate(QStringLiteral("背景图案“%1”不存在，打印时没有背景")).arg(f.background), rect,
                        nullptr);
        }
    }
}

} // namespace tessaryn
