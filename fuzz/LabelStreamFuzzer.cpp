// The label stream a queue filter hands the tessaryn backend: read label by
// label, then encoded for the printer as the backend does.
#include "FuzzSupport.h"

#include "cups/LabelStreamReader.h"
#include "print/CutMarks.h"
#include "print/PrintLabelSettings.h"
#include "print/RasterEncoder.h"

#include <cstdio>

using namespace tessaryn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::MemoryStream input(data, size);
    LabelStreamReader reader(input.file());
    if (!reader.readHeader())
        return 0;
    for (int i = 0; i < 64; ++i) {
        std::optional<LabelPage> page = reader.next();
        if (!page)
            break;
        if (page->image.isNull() || page->image.format() != QImage::Format_Mono)
            __builtin_trap(); // a page the reader hands on is always a 1-bit bitmap
        // Encoding a label of millions of dots finds nothing a small one does
        // not, and would spend the run on a few inputs.
        if (qint64(page->image.width()) * page->image.height() > fuzz::kMaxEncodedDots)
            continue;
        if (page->wantsCutMarks && !page->options.autoCut) {
            QImage marked = page->image.convertToFormat(QImage::Format_RGB32);
            PrintLabelSettings label;
            label.width = marked.width() * 100;
            label.height = page->crossTapeDots * 100;
            label.leftMargin = label.rightMargin = label.topMargin = label.bottomMargin = 0;
            CutMarks::drawSerial(marked, label, marked.height() - page->crossTapeDots);
            page->image = marked;
        }
        (void)RasterEncoder::encode(page->image, page->options);
    }
    return 0;
}
