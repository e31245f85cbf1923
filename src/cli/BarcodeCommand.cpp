/*
 * Turns the barcode command's TYPE and DATA into a PNG. run checks the options, has BarcodeEncoder
 * encode the data, bounds the picture size, draws it with render and writes it through QSaveFile.
 * render scales each module to an N×N block of black pixels inside a white quiet zone. A linear
 * symbol is given a fixed bar height, and its guard bars are drawn longer where the encoder marks
 * them. Each refusal prints a message in the user's language through cliText and ends with
 * kExitFailed or, through usageError, with the usage status.
 */
#include "cli/BarcodeCommand.h"

#include "barcode/BarcodeEncoder.h"
#include "cli/CliOutput.h"
#include "cli/CliParser.h"
#include "cli/CliText.h"

#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace tessaryn {

namespace {

constexpr int kQuietZone = 10;    // modules on every side
constexpr int kBarHeight = 50;    // modules; a 1-D symbol has no height of its own
constexpr int kGuardExtension = 4; // EAN guard bars reach this much lower
// Matches the "1 to 100" that the --module help and its error text promise.
constexpr int kMaxModulePixels = 100;
// Largest side in pixels, across or down, that the command will produce.
constexpr int kMaxImageSide = 32000;

// The encoder explains a refusal in English; the command line says it in
// the user's language.
QString encoderReason(const std::string& error)
{
    // Only an encoder error whose text contains "above U+00FF" gets its own message; every other
    // refusal gets the general one.
    if (error.find("above U+00FF") != std::string::npos)
        return cliText("只能编码 U+00FF 以内的字符");
    return cliText("有字符不在该条码的字符集内，或数据太长");
}

QImage render(const SymbolModules& m, int n)
{
    const bool linear = m.kind == SymbolModules::Kind::Linear;
    // A linear symbol has one row of modules and is drawn kBarHeight modules tall, plus
    // kGuardExtension when the encoder marks guard bars.
    const int symbolHeight = linear ? kBarHeight + (m.guard.empty() ? 0 : kGuardExtension) : m.height;
    // Example: a 21×21 matrix symbol at 3 pixels per module gives (21 + 20) × 3 = 123 pixels a
    // side.
    const int w = (m.width + 2 * kQuietZone) * n;
    const int h = (symbolHeight + 2 * kQuietZone) * n;
    QImage img(w, h, QImage::Format_Grayscale8);
    // A null image means the pixels could not be allocated; run reports this as out of memory.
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
            // Each dark module becomes an n×n block, written one scanline at a time.
            for (int py = 0; py < n; ++py) {
                uchar* line = img.scanLine((kQuietZone + y) * n + py);
                std::fill(line + (kQuietZone + x) * n, line + (kQuietZone + x + 1) * n, uchar(0));
            }
        }
    }
    return img;
}


int run(const CliArguments& args)
{
    const QString out = args.value(QStringLiteral("out"));
    if (out.isEmpty())
        return args.usageError(cliText("文件名不能为空"));
    int module = 3;
    if (args.isSet(QStringLiteral("module"))) {
        bool ok = false;
        module = args.value(QStringLiteral("module")).toInt(&ok);
        if (!ok || module < 1 || module > kMaxModulePixels)
            return args.usageError(cliText("模块像素必须是 1 到 100 之间的整数"));
    }
    double ratio = 1.0;
    if (args.isSet(QStringLiteral("ratio"))) {
        bool ok = false;
        ratio = args.value(QStringLiteral("ratio")).toDouble(&ok);
        if (!ok)
            return args.usageError(cliText("比例必须是数字"));
    }
    const QStringList& positional = args.positional;
    // The parser has already required both positional words, so positional[0] and [1] exist. The
    // type is upper-cased, so "qr" and "QR" name the same symbol.
    const std::string type = positional[0].toUpper().toStdString();
    if (!BarcodeEncoder::isKnownType(type))
        return args.usageError(cliText("未知的条码类型：") + positional[0]);
    // The encoder receives the UTF-8 bytes of DATA, not its characters.
    const QByteArray data = positional[1].toUtf8();

    const SymbolModules m = BarcodeEncoder::encodeForObject(type, std::string_view(data.constData(), static_cast<std::size_t>(data.size())), ratio);
    if (!m.ok()) {
        printError(cliText("这些数据无法编码：") + encoderReason(m.error));
        return kExitFailed;
    }
    // The size check assumes guard bars on every linear symbol, the tallest such a symbol can be
    // drawn.
    const int symbolHeight = m.kind == SymbolModules::Kind::Linear ? kBarHeight + kGuardExtension : m.height;
    // Multiplied in long long so a wide symbol times the module size cannot overflow int. Example:
    // 980 modules wide plus 20 of quiet zone at 100 pixels gives 100000, which is refused.
    if (static_cast<long long>(m.width + 2 * kQuietZone) * module > kMaxImageSide ||
        static_cast<long long>(symbolHeight + 2 * kQuietZone) * module > kMaxImageSide) {
        printError(cliText("图片太大，请用较小的 --module"));
        return kExitFailed;
    }
    const QImage img = render(m, module);
    if (img.isNull()) {
        printError(cliText("内存不足，无法生成图片"));
        return kExitFailed;
    }
    // QSaveFile writes a temporary file beside the target and renames it on
    // commit, so the PNG is there completely or not at all.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        printError(cliText("无法写入文件：") + out);
        return kExitFailed;
    }
    if (!img.save(&file, "PNG")) {
        // Cancelling discards the temporary file, so an existing file at `out` stays as it was.
        file.cancelWriting();
        printError(cliText("无法写入文件：") + out);
        return kExitFailed;
    }
    if (!file.commit()) {
        printError(cliText("无法写入文件：") + out);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

CliCommand barcodeCommand()
{
    return {QStringLiteral("barcode"),
            "把一个条码画成图片（黑白、每模块 N 像素、10 模块静区、不带文字）",
            {"类型", "数据"},
            {{QStringLiteral("out"), "文件", "输出 PNG", true},
             {QStringLiteral("module"), "数字", "每模块的像素数，1 到 100（默认 3）"},
             {QStringLiteral("ratio"), "比例", "PDF417 的高宽比（默认 1）"}},
            {"条码类型：CODE128 CODE128A CODE128B CODE128C CODE39 EAN13 EAN8 PDF417 QR",
             "以“-”开头的数据请放在“--”之后。"},
            run};
}

int runBarcodeCommand(const QStringList& args)
{
    return CliParser::run(barcodeCommand(), args);
}

} // namespace tessaryn
