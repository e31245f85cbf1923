#include "cli/BarcodeCommand.h"

#include "barcode/BarcodeEncoder.h"

#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace tessaryn {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr int kQuietZone = 10;    // modules on every side
constexpr int kBarHeight = 50;    // modules; a 1-D symbol has no height of its own
constexpr int kGuardExtension = 4; // EAN guard bars reach this much lower
constexpr int kMaxModulePixels = 100;
constexpr int kMaxImageSide = 32000;

const char* const kUsage = "usage: tessaryn-cli barcode TYPE DATA --out PNG [--module N] [--ratio A]\n"
                           "  TYPE: CODE128 CODE128A CODE128B CODE128C CODE39 EAN13 EAN8 PDF417 QR\n";

void printError(const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    std::fprintf(stderr, "tessaryn-cli barcode: %s\n", utf8.constData());
}

int usage(const QString& why)
{
    printError(why);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

QImage render(const SymbolModules& m, int n)
{
    const bool linear = m.kind == SymbolModules::Kind::Linear;
    const int symbolHeight = linear ? kBarHeight + (m.guard.empty() ? 0 : kGuardExtension) : m.height;
    const int w = (m.width + 2 * kQuietZone) * n;
    const int h = (symbolHeight + 2 * kQuietZone) * n;
    QImage img(w, h, QImage::Format_Grayscale8);
    if (img.isNull())
        return img;
    img.fill(255);
    for (int y = 0; y < symbolHeight; ++y) {
        for (int x = 0; x < m.width; ++x) {
            bool dark;
            if (linear)
                dark = m.isDark(x, 0) && (y < kBarHeight || (!m.guard.empty() && m.guard[static_cast<std::size_t>(x)]));
            else
                dark = m.isDark(x, y);
            if (!dark)
                continue;
            for (int py = 0; py < n; ++py) {
                uchar* line = img.scanLine((kQuietZone + y) * n + py);
                std::fill(line + (kQuietZone + x) * n, line + (kQuietZone + x + 1) * n, uchar(0));
            }
        }
    }
    return img;
}

} // namespace

int runBarcodeCommand(const QStringList& args)
{
    QStringList positional;
    QString out;
    int module = 3;
    double ratio = 1.0;
    bool haveOut = false;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (optionsEnded || a == QLatin1String("--")) {
            if (optionsEnded)
                positional << a;
            optionsEnded = true;
            continue;
        }
        QString value;
        bool inlineValue = false;
        if (a.startsWith(QLatin1String("--")) && a.contains(QLatin1Char('='))) {
            value = a.section(QLatin1Char('='), 1);
            a = a.section(QLatin1Char('='), 0, 0);
            inlineValue = true;
        }
        auto takeValue = [&](QString& v) {
            if (inlineValue) {
                v = value;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        if (a == QLatin1String("--out")) {
            if (!takeValue(out) || out.isEmpty())
                return usage(QStringLiteral("--out needs a file name"));
            haveOut = true;
        } else if (a == QLatin1String("--module")) {
            QString v;
            bool ok = false;
            if (takeValue(v))
                module = v.toInt(&ok);
            if (!ok || module < 1 || module > kMaxModulePixels)
                return usage(QStringLiteral("--module needs a whole number of pixels from 1 to %1").arg(kMaxModulePixels));
        } else if (a == QLatin1String("--ratio")) {
            QString v;
            bool ok = false;
            if (takeValue(v))
                ratio = v.toDouble(&ok);
            if (!ok)
                return usage(QStringLiteral("--ratio needs a number"));
        } else if (a == QLatin1String("--yes")) {
            // Accepted by every command; nothing to answer here.
        } else if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 2 || !haveOut)
        return usage(QStringLiteral("TYPE, DATA and --out PNG are required"));

    const std::string type = positional[0].toUpper().toStdString();
    if (!BarcodeEncoder::isKnownType(type))
        return usage(QStringLiteral("unknown barcode type %1").arg(positional[0]));
    const QByteArray data = positional[1].toUtf8();

    const SymbolModules m = BarcodeEncoder::encodeForObject(type, std::string_view(data.constData(), static_cast<std::size_t>(data.size())), ratio);
    if (!m.ok()) {
        printError(QString::fromStdString(m.error));
        return kExitFailed;
    }
    const int symbolHeight = m.kind == SymbolModules::Kind::Linear ? kBarHeight + kGuardExtension : m.height;
    if (static_cast<long long>(m.width + 2 * kQuietZone) * module > kMaxImageSide ||
        static_cast<long long>(symbolHeight + 2 * kQuietZone) * module > kMaxImageSide) {
        printError(QStringLiteral("the image would be too large; use a smaller --module"));
        return kExitFailed;
    }
    const QImage img = render(m, module);
    if (img.isNull()) {
        printError(QStringLiteral("out of memory for the image"));
        return kExitFailed;
    }
    // QSaveFile writes a temporary file beside the target and renames it on
    // commit, so the PNG is there completely or not at all.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        printError(QStringLiteral("cannot write %1: %2").arg(out, file.errorString()));
        return kExitFailed;
    }
    if (!img.save(&file, "PNG")) {
        file.cancelWriting();
        printError(QStringLiteral("cannot write %1").arg(out));
        return kExitFailed;
    }
    if (!file.commit()) {
        printError(QStringLiteral("cannot write %1: %2").arg(out, file.errorString()));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace tessaryn
