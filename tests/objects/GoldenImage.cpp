#include "GoldenImage.h"

#include <QDir>
#include <QFileInfo>

namespace tessaryn::test {

namespace {

QString referencePath(const QString& name)
{
    return QStringLiteral(TESSARYN_TEST_DATA "/golden/") + name + QStringLiteral(".png");
}

bool inked(const QImage& dots, int x, int y)
{
    return qGray(dots.pixel(x, y)) < 128;
}

// Keeps the failed render and a map of the differences for a look: red dots
// are inked only in the render, blue ones only in the reference.
QString keepForInspection(const QString& name, const QImage& actual, const QImage& reference)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/tessaryn-golden/");
    QDir().mkpath(folder);
    actual.save(folder + name + QStringLiteral(".actual.png"));
    if (actual.size() == reference.size()) {
        // The map is only built when sizes agree, so on the size-mismatch path of check only the
        // render is saved.
        QImage diff(actual.size(), QImage::Format_RGB32);
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                const bool a = inked(actual, x, y);
                const bool r = inked(reference, x, y);
                diff.setPixel(x, y, a == r ? (a ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                                           : (a ? qRgb(255, 0, 0) : qRgb(0, 0, 255)));
            }
        }
        diff.save(folder + name + QStringLiteral(".diff.png"));
    }
    return folder + name + QStringLiteral(".actual.png");
}

} // namespace

bool GoldenImage::updating()
{
    return qEnvironmentVariable("TESSARYN_UPDATE_GOLDEN") == QLatin1String("1");
}

QImage GoldenImage::toDots(const QImage& render)
{
    QImage dots(render.size(), QImage::Format_Mono);
    dots.setColor(0, qRgb(0, 0, 0));
    dots.setColor(1, qRgb(255, 255, 255));
    // Converting to RGB32 first lets each scan line be read as a QRgb array, whatever format the
    // render came in.
    const QImage rgb = render.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            dots.setPixel(x, y, qGray(line[x]) < 128 ? 0 : 1);
    }
    return dots;
}

GoldenImage::Outcome GoldenImage::check(const QString& name, const QImage& render, double tolerance)
{
    Outcome outcome;
    const QImage actual = toDots(render);
    const QString path = referencePath(name);
    // In update mode nothing is compared: matched stays false, and written tells whether the save
    // worked.
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        outcome.written = actual.save(path, "PNG");
        outcome.message = outcome.written ? QStringLiteral("wrote ") + path : QStringLiteral("cannot write ") + path;
        return outcome;
    }
    const QImage reference(path);
    if (reference.isNull()) {
        outcome.message = QStringLiteral("no reference picture ") + path +
                          QStringLiteral(" (run with TESSARYN_UPDATE_GOLDEN=1 to write it)");
        return outcome;
    }
    if (reference.size() != actual.size()) {
        outcome.message = QStringLiteral("size %1x%2, reference %3x%4; render kept as %5")
                              .arg(actual.width())
                              .arg(actual.height())
                              .arg(reference.width())
                              .arg(reference.height())
                              .arg(keepForInspection(name, actual, reference));
        return outcome;
    }
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const bool a = inked(actual, x, y);
            const bool r = inked(reference, x, y);
            // Only dots inked in either picture are counted, so blank paper does not dilute the
            // tolerance.
            ink += a || r;
            differing += a != r;
        }
    }
    // The allowance is truncated: with 1000 inked dots and 0.03, up to 30 may differ; with 50
    // inked dots it is int(1.5) = 1. Two blank pictures match, as 0 <= 0.
    outcome.matched = differing <= int(ink * tolerance);
    if (!outcome.matched)
        outcome.message = QStringLiteral("%1 of %2 inked dots differ (allowed %3); render kept as %4")
                              .arg(differing)
                              .arg(ink)
                              .arg(int(ink * tolerance))
                              .arg(keepForInspection(name, actual, reference));
    return outcome;
}

} // namespace tessaryn::test
