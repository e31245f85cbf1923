/*
 * Implements the objects drawn in a rectangle, text, barcodes, lines, rectangles, rounded
 * rectangles, ellipses, pictures, symbols and boxes, choosing behaviour by m_fields.shape. Drawing
 * goes through RotationPipeline, which hands drawContent the rectangle to paint in, and
 * drawContent dispatches to the text, barcode, shape, picture and box painters. Text and barcode
 * values are resolved by valueFor through TextValue, with hooks reading data records and the data
 * pane from the host document. Sizing chains suggestedSize, suggestedSizeFor and autoSize;
 * afterResize refits font, module width or aspect per kind, and new objects are set up by
 * announceCreated and layoutNew.
 */
#include "objects/CDrawRect.h"

#include "objects/BarcodePainter.h"
#include "objects/BarcodeTypes.h"
#include "objects/BitmapCache.h"
#include "objects/BoxPainter.h"
#include "objects/DrawColours.h"
#include "objects/FontCache.h"
#include "objects/JsonRules.h"
#include "objects/KindCode.h"
#include "objects/MissingPictures.h"
#include "objects/ObjectHost.h"
#include "objects/PictureNames.h"
#include "objects/PicturePainter.h"
#include "objects/RotationPipeline.h"
#include "objects/ShapePainter.h"
#include "objects/TextRenderer.h"
#include "objects/TextTypeCode.h"
#include "objects/text/TextValue.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"

#include <QDateTime>
#include <json/reader.h>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace tessaryn {

namespace {
// A new object drawn as a mere click gets this size.
constexpr int kDefaultNewWidth = 5000;
constexpr int kDefaultNewHeight = 3000;
constexpr int kNewBarcodeHeight = 7000;
// Below this height (half a millimetre at 8 dots/mm) a drawn text counts as
// a click.
constexpr int kSmallestDraggedTextHeight = 400;
// Caps the readable line's font size, which grows by 12 per module.
constexpr int kMaxBarcodeFontSize = 36;
// fitModuleWidth tries module widths 1 to this many.
constexpr int kMaxModuleFit = 5;
} // namespace

CDrawRect::CDrawRect(const LogicalRect& position, short shape)
    : CDrawObj(position)
{
    m_fields.shape = shape;
    // The corner rounding; the rounded rectangle's ninth handle sits half of it in from the
    // bottom-right corner.
    m_fields.roundness = QPoint(1600, 1600);
}

void CDrawRect::announceCreated(ObjectView* view)
{
    // Kind defaults are set first so layoutNew sizes the object with them; then the base records
    // the undo step and the selection is reported.
    if (m_fields.shape == kKindText)
        initialiseNewText();
    else if (m_fields.shape == kKindBarcode)
        initialiseNewBarcode();
    layoutNew(view);
    CDrawObj::announceCreated(view);
    reportChange(LabelChange::Selection);
}

int CDrawRect::handleCount() const
{
    switch (m_fields.shape) {
    // A line has only its two ends; a rounded rectangle adds a corner-rounding handle to the
    // eight.
    case kKindLine: return 2;
    case kKindRoundRect: return 9;
    default: return 8;
    }
}

QPoint CDrawRect::handlePoint(int handle, int zoom) const
{
    // A line's second handle is the base's handle 5, so a line runs from position's top-left to
    // its bottom-right corner.
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9) {
        const LogicalRect r = m_fields.position.normalized();
        // For right 5000 and roundness 1600 the handle sits at x = 4200.
        return {r.right - m_fields.roundness.x() / 2, r.bottom - m_fields.roundness.y() / 2};
    }
    return CDrawObj::handlePoint(handle, zoom);
}

Qt::CursorShape CDrawRect::handleCursor(int handle) const
{
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9)
        return Qt::SizeAllCursor;
    return CDrawObj::handleCursor(handle);
}

void CDrawRect::draw(QPainter& painter, QPoint origin, int zoom, bool designMode, bool printing, int recordIndex,
                     bool)
{
    if (!m_fields.visible)
        return;
    // The pipeline turns and flips by degree and flip; the lambda ignores its bool argument.
    const LogicalRect target = m_fields.position.translated(origin.x(), origin.y());
    RotationPipeline::draw(painter, target, zoom, m_fields.degree, m_fields.flip,
                           [&](QPainter& p, const LogicalRect& r, bool) {
                               drawContent(p, r, zoom, designMode, printing, recordIndex);
                           });
}

void CDrawRect::drawContent(QPainter& painter, const LogicalRect& rect, int, bool designMode, bool printing,
                            int recordIndex)
{
    // Blended text pixels would meet the key colour of a turned drawing.
    const bool antialiased = m_fields.degree == 0 && m_fields.flip == 0;
    switch (m_fields.shape) {
    case kKindText:
        TextRenderer::draw(painter, rect, m_fields, resolveValue(designMode, recordIndex), colours(printing),
                           designMode, antialiased);
        break;
    case kKindBarcode: {
        const QString value = resolveValue(designMode, recordIndex);
        // A static QR code keeps its symbol; any other value is encoded
        // for this drawing only.
        std::shared_ptr<const SymbolModules> cached;
        // Only a static QR code reuses the cached symbol, looked up by qrCacheData.
        if (m_fields.barcodetype == QLatin1String("QR") && m_fields.textType == kTextStatic)
            cached = m_qrCache.symbol(qrCacheData());
        const BarcodePainter::Symbol symbol = BarcodePainter::encode(m_fields, value, std::move(cached));
        // While designing on screen, a symbol wider than its box (a
        // placeholder, a value longer than the box was sized for) stays
        // inside the box the user sees and moves. Printed, it prints as it
        // is, so the check sees what the tape gets.
        painter.save();
        // The clip is saved and restored around the barcode so it reaches no later drawing.
        if (designMode && !printing)
            painter.setClipRect(rect.normalized().toRectF(), Qt::IntersectClip);
        BarcodePainter::draw(painter, rect, m_fields, symbol, value, colours(printing), antialiased);
        painter.restore();
        break;
    }
    case kKindLine:
    case kKindRectangle:
    case kKindRoundRect:
    case kKindEllipse:
        ShapePainter::drawShape(painter, rect, m_fields, colours(printing).foreground);
        break;
    case kKindImage:
    case kKindSymbol:
    case kKindBuiltinImage:
        drawPicture(painter, rect, printing);
        break;
    case kKindBox:
        BoxPainter::draw(painter, rect, m_fields, colours(printing).foreground, printing);
        break;
    default:
        break;
    }
}

QString CDrawRect::resourceName() const
{
    return pictureResourceName(m_fields.guid, m_fields.value);
}

QString CDrawRect::workingCopyPath() const
{
    return pictureWorkingCopyPath(resourceName());
}

namespace {

// A symbol the program ships: its file lies in the symbol folder.
bool isShippedSymbol(const QString& value)
{
    // Canonical paths are empty for a missing file, so a missing file never counts as shipped; the
    // added separator keeps a sibling folder whose name merely starts the same from matching.
    const QString folder = QFileInfo(AssetFolder(QStringLiteral("symbol"))).canonicalFilePath();
    const QString file = QFileInfo(BitmapCache::resolvePath(value)).canonicalFilePath();
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QImage CDrawRect::objectPicture() const
{
    // A label printed for someone else (a print server's queue) draws only
    // what it carries: the pictures stored in its file and the symbols the
    // program ships, never a file of that machine its value names.
    const bool storedOnly = m_document && m_document->storedPicturesOnly();
    // With stored pictures only, a symbol or built-in picture draws only when it is a shipped
    // symbol.
    if (storedOnly && m_fields.shape != kKindImage && !isShippedSymbol(m_fields.value))
        return {};
    // A picture of a saved label is read from its working copy of the resource stored under the
    // guid.
    if (m_fields.shape == kKindImage && m_document && !m_document->labelPath().isEmpty() && !m_fields.guid.isEmpty()) {
        const QString copy = workingCopyPath();
        // A refreshed working copy drops its decoded bitmaps so the load below reads the new file.
        if (m_document->refreshWorkingCopy(resourceName(), copy))
            BitmapCache::removeEntries(copy);
        QImage picture = BitmapCache::loadBitmap(copy, true, 0);
        // If the copy cannot be loaded, the resource is extracted once more and the load retried.
        if (picture.isNull() && m_document->extractResource(resourceName(), copy))
            picture = BitmapCache::loadBitmap(copy, true, 0);
        if (!picture.isNull())
            return picture;
    }
    // With stored pictures only, a picture never falls back to the file its value names.
    if (storedOnly && m_fields.shape == kKindImage)
        return {};
    return BitmapCache::loadBitmap(m_fields.value, true, 0);
}

void CDrawRect::drawPicture(QPainter& painter, const LogicalRect& rect, bool printing) const
{
    const DrawColours c = colours(printing);
    const QImage picture = objectPicture();
    if (picture.isNull()) {
        // When printing and MissingPictures::report returns true, nothing is drawn; otherwise a
        // fallback message is drawn in the rectangle.
        if (printing && MissingPictures::report(m_fields.value))
            return;
        painter.save();
        painter.setFont(FontCache::getFont(QStringLiteral("宋体"), 1600, 0, false, false, false, 0, false));
        painter.setPen(c.foreground);
        LogicalRect area = rect.normalized();
        // The message area is at least 1600 units tall and 100 wide, even for an empty rectangle.
        area.bottom = std::max(area.bottom, area.top + 1600);
        area.right = std::max(area.right, area.left + 100);
        TextRenderer::drawAligned(painter, area, 0, QStringLiteral("图片不存在，请重新选择图片"));
        painter.restore();
        return;
    }
    const LabelSettings* label = m_document ? &m_document->labelSettings() : nullptr;
    // The label's dither and contrast apply only when the object asks for them and a document
    // exists.
    const bool labelDither = m_fields.usedefaultdither && label;
    const int dither = labelDither ? label->dither : m_fields.dither;
    const int contrast = labelDither ? label->contrast : m_fields.contrast;
    const QColor& e = c.foreground;
    // The foreground packed with red in the low byte, as in the polygon's colours.
    const std::uint32_t recolour = std::uint32_t(e.red()) | (std::uint32_t(e.green()) << 8) |
                                   (std::uint32_t(e.blue()) << 16);
    const LogicalRect r = rect.normalized();
    if (r.isEmpty())
        return; // no room for the picture
    PicturePainter::drawBitmap(painter, QRect(), picture, {r.left, r.top, r.width(), r.height()}, dither, contrast,
                               recolour, printing);
}

QSize CDrawRect::suggestedPictureSize() const
{
    // Starts from the current content size, which an empty value returns unchanged.
    QSize size = contentSize();
    if (m_fields.value.isEmpty())
        return size;
    const QImage picture = objectPicture();
    if (picture.width() > 0 && picture.height() > 0)
        size = QSize(picture.width() * 100, picture.height() * 100);
    if (m_document) {
        // A picture larger than the printable area is shrunk to fit, keeping its shape.
        const LabelSettings& label = m_document->labelSettings();
        // For a printable area 40000×20000 and size 80000×10000: across 2, down 0.5, so both sides
        // are divided by 2, giving 40000×5000.
        const double across = double(size.width()) / std::max(1, label.printableWidth());
        const double down = double(size.height()) / std::max(1, label.printableHeight());
        const double over = std::max(across, down);
        if (over > 1.0)
            size = QSize(int(size.width() / over), int(size.height() / over));
    }
    return size;
}

DrawColours CDrawRect::colours(bool printing) const
{
    return DrawColours::of(m_document ? &m_document->labelSettings() : nullptr, printing, m_fields.colorreverse);
}

// One value for a record, for drawing, printing and checking alike.
// `ask` asks for a text typed at print time (an empty asked text, printing).
ResolvedText CDrawRect::valueFor(bool designMode, int recordIndex, bool ask) const
{
    // Kinds other than text and barcode show their stored value and never change it.
    if (m_fields.shape != kKindText && m_fields.shape != kKindBarcode)
        return {m_fields.value, std::nullopt};
    TextValueFields in;
    in.value = m_fields.value;
    in.textType = m_fields.textType;
    in.prefix = m_fields.prefix;
    in.suffix = m_fields.suffix;
    in.format = m_fields.format;
    in.dbcol = m_fields.dbcol;
    in.serial.sequenceType = m_fields.sequenceType;
    in.serial.firstSequence = m_fields.firstSequence;
    in.serial.sequenceStep = m_fields.sequenceStep;
    in.serial.sequenceLength = m_fields.sequenceLength;

    TextValueHooks hooks;
    ObjectHost* document = m_document;
    // The lambdas capture the document pointer by value and return empty or no value when it is
    // null.
    hooks.columnValue = [document](const QString& column, int record) {
        return document ? document->recordValue(record, column) : QString();
    };
    // While designing, the data pane's current row, else the label's first
    // record: the field shows a real value at the size it was given for them.
    hooks.panelValue = [document](const QString& column) -> std::optional<QString> {
        if (!document)
            return std::nullopt;
        if (std::optional<QString> shown = document->panelColumnValue(column))
            return shown;
        return document->firstRecordValue(column);
    };
    // Only with ask is a prompt hook set, so recordValue never opens an input box.
    if (ask) {
        hooks.askValue = []() {
            return UiHost::current().inputBox(Translate(QStringLiteral("输入")), Translate(QStringLiteral("请输入：")));
        };
    }
    return TextValue::resolve(in, designMode, recordIndex, hooks);
}

QString CDrawRect::resolveValue(bool designMode, int recordIndex)
{
    const ResolvedText resolved = valueFor(designMode, recordIndex, true);
    // A new value from resolution, such as a text typed at print time, is kept in the fields for
    // later drawings.
    if (resolved.newValue)
        m_fields.value = *resolved.newValue;
    return resolved.text;
}

QString CDrawRect::recordValue(bool designMode, int recordIndex) const
{
    return valueFor(designMode, recordIndex, false).text;
}

QString CDrawRect::resolvedValue(int recordIndex, bool designMode) const
{
    // Resolving may store a value typed at print time; objects are never
    // created const, so this write is one the caller expects.
    return const_cast<CDrawRect*>(this)->resolveValue(designMode, recordIndex);
}

QString CDrawRect::summary() const
{
    return m_fields.shape == kKindBarcode ? BarcodeTypes::hint(m_fields.barcodetype) : QString();
}

void CDrawRect::setValue(const QString& value)
{
    if (value == m_fields.value)
        return;
    // Pictures take their own path, which also clears the QR cache and redraws.
    if (m_fields.shape == kKindImage) {
        setImageValue(value);
        return;
    }
    CDrawObj::setValue(value);
    if (m_fields.shape != kKindBarcode)
        return;
    const QString& type = m_fields.barcodetype;
    // Only a concrete Code 128 set is re-chosen; other barcode types keep their type.
    if (type != QLatin1String("CODE128A") && type != QLatin1String("CODE128B") && type != QLatin1String("CODE128C"))
        return;
    const QString chosen = BarcodeTypes::concreteType(QStringLiteral("CODE128"), value);
    if (chosen == type)
        return;
    m_fields.barcodetype = chosen;
    // A change of set is reported and the module width refitted by afterResize.
    reportChange(LabelChange::BarcodeType);
    afterResize(false, {});
}

void CDrawRect::setImageValue(const QString& value)
{
    // The old picture's working copy and decoded bitmaps are dropped, so a
    // picture chosen again under the same name is read afresh.
    const QString oldCopy = workingCopyPath();
    // The old working copy file and every cached bitmap under old and new names are dropped.
    QFile::remove(oldCopy);
    BitmapCache::removeEntries(oldCopy);
    BitmapCache::removeEntries(m_fields.value);
    BitmapCache::removeEntries(value);

    m_fields.value = value;
    discardQrCache();
    // The resource name carries the guid: a new picture gets a new name, so
    // a copy of the label elsewhere never meets a stale working copy.
    m_fields.guid = NewGuidText();
    const QString newCopy = workingCopyPath();
    QFile::remove(newCopy);
    BitmapCache::removeEntries(newCopy);
    // A saved label carries its pictures from now on; a label never saved
    // stores them when it is first saved.
    if (m_document && !m_document->labelPath().isEmpty())
        m_document->storeResource(resourceName(), NormalizeSeparators(value));
    // layoutNew sizes the object to the new picture.
    layoutNew(nullptr);
    markModified();
    invalidate();
}

QSize CDrawRect::contentSize() const
{
    const LogicalRect r = m_fields.position.normalized();
    const bool upright = m_fields.degree == 0 || m_fields.degree == 180;
    // Sizes are given in the content's own orientation: 90 and 270 degrees swap width and height.
    return upright ? QSize(r.width(), r.height()) : QSize(r.height(), r.width());
}

QString CDrawRect::qrCacheData() const
{
    // An empty value is cached as the sample data.
    return m_fields.value.isEmpty() ? BarcodeTypes::kSampleData : m_fields.value;
}

QSize CDrawRect::suggestedSizeFor(const ObjectView*, const QString& text, bool) const
{
    if (m_fields.shape == kKindText)
        return TextRenderer::suggestedSize(m_fields, text, contentSize());
    if (m_fields.shape == kKindBarcode) {
        std::shared_ptr<const SymbolModules> cached;
        // Sizing reuses the cached symbol for any QR code, static or not.
        if (m_fields.barcodetype == QLatin1String("QR"))
            cached = m_qrCache.symbol(qrCacheData());
        const BarcodePainter::Symbol symbol = BarcodePainter::encode(m_fields, text, std::move(cached));
        return BarcodePainter::suggestedSize(m_fields, symbol, contentSize());
    }
    if (m_fields.shape == kKindImage || m_fields.shape == kKindSymbol || m_fields.shape == kKindBuiltinImage)
        return suggestedPictureSize();
    return {};
}

QSize CDrawRect::suggestedSize(const ObjectView* view) const
{
    if (m_fields.shape == kKindText || m_fields.shape == kKindBarcode) {
        // A field bound to a data column is as big as its values print, not
        // as its "@column" placeholder: every label must fit.
        if (m_fields.textType == kTextData && m_document) {
            const QStringList values = m_document->columnSizingValues(m_fields.dbcol);
            if (!values.isEmpty()) {
                QSize size;
                for (const QString& value : values)
                    size = size.expandedTo(suggestedSizeFor(view, m_fields.prefix + value + m_fields.suffix, false));
                return size;
            }
        }
        // Otherwise the design-mode value for record 0 is measured.
        return suggestedSizeFor(view, resolvedValue(0, true), false);
    }
    if (m_fields.shape == kKindImage || m_fields.shape == kKindSymbol || m_fields.shape == kKindBuiltinImage)
        return suggestedPictureSize();
    return {};
}

void CDrawRect::editProperties()
{
    // A locked object opens no dialog and reports nothing.
    if (m_fields.locked)
        return;
    UiHost& ui = UiHost::current();
    bool changed = false;
    switch (m_fields.shape) {
    case kKindText:
        // Among texts only dates have a dialog here; other text types fall through to the report
        // below.
        if (m_fields.textType == kTextDate) {
            const DateAnswer answer = ui.ask(DateQuestion{});
            if (answer.answered) {
                setValue(answer.value);
                changed = true;
            }
        }
        break;
    case kKindImage: {
        const QString path = ui.openFileName(
            Translate(QStringLiteral("选择图片")),
            Translate(QStringLiteral("图像文件(*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.wmf)|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.wmf|"
                                     "所有文件(*.*)|*.*|| ")));
        if (!path.isEmpty()) {
            setValue(path); // also lays the object out for the picture
            changed = true;
        }
        break;
    }
    case kKindBox: {
        const BoxAnswer answer = ui.ask(BoxQuestion{});
        if (answer.answered) {
            m_fields.box = answer.box;
            layoutNew(nullptr);
            markModified();
            invalidate();
            changed = true;
        }
        break;
    }
    case kKindSymbol: {
        SymbolQuestion question;
        // Several symbols may be chosen only when the object has no symbol yet.
        question.multiple = m_fields.value.isEmpty(); // a new symbol may become several
        question.current = m_fields.value;
        const SymbolAnswer chosen = ui.ask(question);
        if (!chosen.answered || chosen.symbols.isEmpty())
            break;
        const QStringList& names = chosen.symbols;
        setValue(names.front());
        layoutNew(nullptr);
        changed = true;
        // Further symbols go one printable label further along each.
        const LabelSettings* label = m_document ? &m_document->labelSettings() : nullptr;
        // Each further symbol goes i printable widths right when direction is 1, else i printable
        // heights down: the third of three with width 40000 lands 80000 right.
        for (qsizetype i = 1; label && i < names.size(); ++i) {
            const int step = int(i);
            const LogicalRect r = label->direction == 1
                                      ? m_fields.position.translated(step * label->printableWidth(), 0)
                                      : m_fields.position.translated(0, step * label->printableHeight());
            auto* more = new CDrawRect(r, kKindSymbol);
            more->m_fields.value = names[i];
            // Each extra symbol is added to the document before its layout.
            m_document->AddObject(more);
            more->layoutNew(nullptr);
        }
        break;
    }
    default:
        break;
    }
    // One undo step covers the whole change; the base then reports the properties.
    if (changed && m_document)
        m_document->recordChange(QStringLiteral("属性改变"));
    CDrawObj::editProperties(); // reports the change to the panes
}

void CDrawRect::afterPropertyChange()
{
    if (m_fields.shape == kKindBarcode)
        fitModuleWidth(true, true);
    else if (m_fields.shape == kKindText && m_fields.textType == kTextStatic && !m_fields.fontwordwrap)
        autoSize(nullptr);
    CDrawObj::afterPropertyChange();
}

void CDrawRect::fitModuleWidth(bool setWidth, bool setHeight)
{
    // Suggested width divided by this gives the width of one module unit.
    const int lineWidth = BarcodePainter::moduleWidth(m_fields) / 100;
    const QSize suggested = suggestedSize(nullptr);
    const int unit = suggested.width() / lineWidth;
    const LogicalRect r = m_fields.position.normalized();
    const bool upright = m_fields.degree == 0 || m_fields.degree == 180;
    const int available = upright ? r.width() : r.height();
    int module = 1;
    // Picks the d with d·unit ≤ available < (d+1)·unit: unit 1000 and available 2500 give 2. Below
    // one unit or from six units up the module stays 1.
    for (int d = 1; d <= kMaxModuleFit && unit > 0; ++d) {
        if (d * unit <= available && available < (d + 1) * unit) {
            module = d;
            break;
        }
    }
    m_fields.barCodeLineWidth = module;
    // Module 2 gives font size 24; 3 and above give 36.
    m_fields.fontsize = short(std::min(12 * module, kMaxBarcodeFontSize));
    LogicalRect& p = m_fields.position;
    if (setWidth) {
        // The symbol's axis is set to exactly unit × module, the bottom edge at 90 or 270 degrees.
        if (upright)
            p.right = p.left + unit * module;
        else
            p.bottom = p.top + unit * module;
    }
    // Only PDF417 and QR codes take the suggested height on the other side.
    const bool square = m_fields.barcodetype == QLatin1String("PDF417") || m_fields.barcodetype == QLatin1String("QR");
    if (setHeight && square) {
        // The other side follows the symbol at the module width it had.
        if (upright)
            p.bottom = p.top + suggested.height();
        else
            p.right = p.left + suggested.height();
    }
    invalidate();
}

void CDrawRect::applySuggestedFontSize(bool setWidth)
{
    const QSize area = contentSize();
    const QSize font = TextRenderer::suggestFontSize(area.width(), area.height(), m_fields.fontname, m_fields.fontbold,
                                                     m_fields.fontitalic, m_fields.fontunderline,
                                                     resolvedValue(0, true));
    // A non-positive suggestion leaves the size alone; the size is capped to fit a short.
    if (font.height() > 0)
        m_fields.fontsize = short(std::min(font.height(), 32767));
    if (setWidth)
        m_fields.fontwidth = short(std::clamp(font.width(), 0, 32767));
    reportChange(LabelChange::FontSize);
}

void CDrawRect::initialiseNewText()
{
    LogicalRect& r = m_fields.position;
    const LabelSettings* label = m_document ? &m_document->labelSettings() : nullptr;
    // Without a document the printable height is the object's own height.
    const int printable = label ? label->printableHeight() : r.height();
    r = r.normalized();
    // A box dragged out gives the text its height, and the font fills it; a
    // click (or a drag too short to mean a size) takes the usual height.
    if (r.height() < kSmallestDraggedTextHeight) {
        // A click places the text at the top with half the printable height, or all of it for
        // printer type RM6420.
        r.top = 0;
        r.bottom = (label && label->printerType == QLatin1String("RM6420")) ? printable : printable / 2;
    }
    // Texts start with no pen.
    m_fields.penWidth = QPoint(0, 0);
    switch (m_fields.textType) {
    // A date text gets a date format and today's date, a time text a time and the current time.
    case 1:
        m_fields.format = QStringLiteral("YYYY-MM-DD");
        m_fields.value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case 2:
        m_fields.format = QStringLiteral("hh:mm:ss");
        m_fields.value = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        break;
    case 3:
        // A serial text starts at 1 with step, count and length 1.
        m_fields.value = QStringLiteral("1");
        m_fields.firstSequence = QStringLiteral("1");
        m_fields.sequenceStep = 1;
        m_fields.sequenceCount = 1;
        m_fields.sequenceLength = 1;
        m_fields.sequenceType = 0;
        break;
    case 5:
        // This text type starts as six spaces.
        m_fields.value = QStringLiteral("      ");
        break;
    default:
        break;
    }
    // The font is sized to fill the text's rectangle; the width is left alone.
    applySuggestedFontSize(false);
}

void CDrawRect::initialiseNewBarcode()
{
    m_fields.value.clear();
    // Code 128 takes any text a label is likely to hold (cable numbers mix
    // letters, digits and dashes); the set follows the value once typed.
    m_fields.barcodetype = BarcodeTypes::concreteType(QStringLiteral("CODE128"), m_fields.value);
    m_fields.barCodeLineWidth = 2;
    m_fields.fontbold = true;
    m_fields.fontname = QStringLiteral("Courier New");
    m_fields.alignment = 1;
    // No taller than the label can print; the readable line takes a fifth
    // of the height, so the bars keep most of it.
    const LabelSettings* label = m_document ? &m_document->labelSettings() : nullptr;
    // 7000 units, or the printable height if smaller; font size height/500 clamped to 6..24, so
    // 7000 gives 14.
    const int height = label && label->printableHeight() > 0 ? std::min(kNewBarcodeHeight, label->printableHeight())
                                                             : kNewBarcodeHeight;
    m_fields.position.bottom = m_fields.position.top + height;
    m_fields.fontsize = short(std::clamp(height / 100 / 5, 6, 24));
    discardQrCache();
}

bool CDrawRect::intersects(const LogicalRect& band) const
{
    const LogicalRect rect = band.normalized();
    const LogicalRect pos = m_fields.position.normalized();
    switch (m_fields.shape) {
    case kKindRoundRect: {
        QPainterPath path;
        // Path radii are half the stored roundness, matching the corner handle's position.
        path.addRoundedRect(pos.toRectF(), m_fields.roundness.x() / 2.0, m_fields.roundness.y() / 2.0);
        return path.intersects(rect.toRectF());
    }
    case kKindEllipse: {
        QPainterPath path;
        path.addEllipse(pos.toRectF());
        return path.intersects(rect.toRectF());
    }
    case kKindPolygon:
        // A polygon is always caught here.
        return true;
    default:
        break;
    }
    // Kinds outside the range from text to table are always caught.
    if (m_fields.shape < kKindText || m_fields.shape > kKindTable)
        return true;
    LogicalRect grown = pos;
    // Text and tables count their edit frame at zoom 100; lines get 100 units each side so a
    // zero-height line can be caught.
    if (isTextOrTable())
        grown = pos.inflated(700, 700, 800, 800);
    else if (m_fields.shape == kKindLine)
        grown = pos.inflated(100, 100, 100, 100);
    return rect.contains(grown.topLeft()) || rect.contains(grown.bottomRight()) || rect.overlaps(grown);
}

void CDrawRect::moveHandleTo(int handle, QPoint point, ObjectView* view, Qt::KeyboardModifiers modifiers)
{
    if (m_fields.locked)
        return;
    if (m_fields.shape == kKindLine && handle == 2)
        handle = 5;
    if (m_fields.shape == kKindRoundRect && handle == 9) {
        // The corner handle may only make the corners smaller than half
        // the rectangle: it stays between the centre and the far corner.
        const LogicalRect r = m_fields.position.normalized();
        // x is clamped between the centre and one unit inside the right edge; for a rectangle
        // 0..5000, x 4500 gives roundness 1000 and x 1000 clamps to 2500, giving 5000.
        const int x = std::max(std::min(point.x(), r.right - 1), r.left + r.width() / 2);
        const int y = std::max(std::min(point.y(), r.bottom - 1), r.top + r.height() / 2);
        m_fields.roundness = QPoint((r.right - x) * 2, (r.bottom - y) * 2);
        markModified();
        invalidate();
        return;
    }
    CDrawObj::moveHandleTo(handle, point, view, modifiers);
}

CDrawObj* CDrawRect::clone(ObjectHost* document) const
{
    auto* copy = new CDrawRect(m_fields.position.translated(1000, 1000), m_fields.shape);
    copyTo(*copy);
    if (document)
        document->AddObject(copy);
    return copy;
}

void CDrawRect::layoutNew(ObjectView* view)
{
    LogicalRect& r = m_fields.position;
    // Barcodes and non-wrapping texts size to their content; texts then refit the font to the new
    // size.
    if (m_fields.shape == kKindBarcode || (m_fields.shape == kKindText && !m_fields.fontwordwrap)) {
        autoSize(view);
        if (m_fields.shape == kKindText)
            applySuggestedFontSize(false);
    } else if (m_fields.shape == kKindImage || m_fields.shape == kKindSymbol) {
        if (m_fields.shape == kKindImage) {
            // A picture keeps its height but moves to the top of the label.
            r.bottom -= r.top;
            r.top = 0;
        }
        autoSize(view);
    } else if ((m_fields.shape == kKindBox || m_fields.shape == kKindTable) && m_document) {
        const LabelSettings& label = m_document->labelSettings();
        // Boxes and tables fill the printable area; a B3 box takes the height of its left piece.
        r = {0, 0, label.printableWidth(), label.printableHeight()};
        if (m_fields.shape == kKindBox && m_fields.box.startsWith(QStringLiteral("B3")))
            r.bottom = r.top + boxLeftPieceHeight();
    } else if (r.isEmpty()) {
        // Any other kind drawn as a click gets 5000×3000; a dragged size is kept.
        r.right = r.left + kDefaultNewWidth;
        r.bottom = r.top + kDefaultNewHeight;
    }
    invalidate();
    markModified();
}

void CDrawRect::afterResize(bool ctrlWidth, Qt::KeyboardModifiers modifiers)
{
    const bool ctrlOrShift = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    LogicalRect& r = m_fields.position;
    switch (m_fields.shape) {
    case kKindText:
        fitTextToRect(ctrlWidth, modifiers);
        break;
    case kKindBarcode:
        fitBarcodeToRect();
        break;
    case kKindLine:
        if (ctrlOrShift) {
            // Ctrl or Shift straightens a line along its longer axis.
            if (std::abs(r.width()) > std::abs(r.height()))
                r.bottom = r.top;
            else
                r.right = r.left;
        }
        break;
    case kKindRectangle:
    case kKindRoundRect:
    case kKindEllipse:
        if (ctrlOrShift)
            r.bottom = r.top + r.width();
        break;
    case kKindImage:
        if (ctrlOrShift) {
            const QSize size = pictureSize();
            if (size.width() > 0 && size.height() > 0)
                r.bottom = r.top + int(r.width() / (double(size.width()) / size.height()));
        }
        break;
    case kKindBox:
        if (m_fields.box.startsWith(QStringLiteral("B3")))
            r.bottom = r.top + boxLeftPieceHeight();
        break;
    default:
        break;
    }
}

bool CDrawRect::canAutoSize() const
{
    switch (m_fields.shape) {
    case kKindText:
    case kKindBarcode:
    case kKindImage:
    case kKindSymbol:
        return true;
    case kKindBox:
        // Of boxes only those whose name starts with B8 size to their content.
        return m_fields.box.startsWith(QStringLiteral("B8"));
    default:
        return false;
    }
}

void CDrawRect::fitTextToRect(bool ctrlWidth, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Data-bound or wrapping texts keep their font on a resize unless Ctrl is held; the font width
    // follows only with ctrlWidth and Ctrl.
    if ((m_fields.textType != kTextData && !m_fields.fontwordwrap) || ctrl) {
        applySuggestedFontSize(ctrlWidth && ctrl);
        invalidate();
    }
}

void CDrawRect::fitBarcodeToRect()
{
    // Keeps the rectangle and refits only the module width and font size.
    fitModuleWidth(false, false);
}

QSize CDrawRect::pictureSize() const
{
    return objectPicture().size();
}

int CDrawRect::boxLeftPieceHeight() const
{
    // A box whose left piece is missing keeps its height.
    const int height = BoxPainter::leftPieceHeight(m_fields.box);
    // A non-positive height keeps the current height.
    return height > 0 ? height : m_fields.position.height();
}

} // namespace tessaryn
