#include "cups/QueueOptions.h"

#include <QStringList>

#include <cups/cups.h>
#include <cups/ppd.h>

// The PPD calls are marked deprecated in favour of IPP Everywhere, which has
// no words for a label printer's cutter or tube mode; they remain the way a
// driver reads its own options.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tessaryn {

namespace {

bool isTrue(const char* value)
{
    if (!value)
        return false;
    const QString word = QString::fromUtf8(value).toLower();
    return word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("on")
        || word == QLatin1String("1");
}

// Cutting as CUPS's raster drivers name it (cupsCutMedia and the CutMedia
// choices of label PPDs): when to cut, or never.
bool cutsMedia(const char* value)
{
    const QString word = QString::fromUtf8(value ? value : "").toLower();
    static const QStringList never{"", "none", "never", "0", "false", "no", "off"};
    return !never.contains(word);
}

// The tube mode as a media type, so IPP clients choose it as media-type
// "heat-shrink-tube".
bool isTube(const char* value)
{
    const QString word = QString::fromUtf8(value ? value : "").toLower();
    return word == QLatin1String("heatshrinktube") || word == QLatin1String("heat-shrink-tube");
}

struct Key {
    const char* name;
    bool QueueOptions::*field;
    bool (*meaning)(const char*);
};

// Our own names first, then the names other label drivers use: a job
// option under any of them counts; the queue's defaults come from the PPD.
const Key kKeys[] = {
    {"TessarynAutoCut", &QueueOptions::autoCut, isTrue},
    {"CutMedia", &QueueOptions::autoCut, cutsMedia},
    {"cupsCutMedia", &QueueOptions::autoCut, cutsMedia},
    {"AutoCut", &QueueOptions::autoCut, isTrue},
    {"TessarynMirror", &QueueOptions::mirror, isTrue},
    {"MirrorPrint", &QueueOptions::mirror, isTrue},
    {"TessarynHeatShrink", &QueueOptions::heatShrink, isTrue},
    {"MediaType", &QueueOptions::heatShrink, isTube},
    {"media-type", &QueueOptions::heatShrink, isTube},
};

} // namespace

QueueOptions QueueOptions::read(const QString& jobOptions, const QString& ppdPath)
{
    cups_option_t* options = nullptr;
    const QByteArray text = jobOptions.toUtf8();
    const int count = cupsParseOptions(text.constData(), 0, &options);

    QueueOptions read;
    ppd_file_t* ppd = ppdPath.isEmpty() ? nullptr : ppdOpenFile(ppdPath.toLocal8Bit().constData());
    if (ppd) {
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, count, options);
        // Heat-shrink tube is on when either of its options chooses it.
        read.heatShrink = false;
        for (const Key& key : kKeys) {
            if (ppd_choice_t* choice = ppdFindMarkedChoice(ppd, key.name)) {
                const bool on = key.meaning(choice->choice);
                read.*key.field = key.field == &QueueOptions::heatShrink ? (read.*key.field || on) : on;
            }
        }
        ppdClose(ppd);
    }
    bool given[3] = {false, false, false};
    const auto slot = [](bool QueueOptions::*field) {
        return field == &QueueOptions::autoCut ? 0 : field == &QueueOptions::mirror ? 1 : 2;
    };
    for (const Key& key : kKeys) {
        const char* value = cupsGetOption(key.name, count, options);
        if (!value || given[slot(key.field)])
            continue;
        read.*key.field = key.meaning(value);
        given[slot(key.field)] = true;
    }
    cupsFreeOptions(count, options);
    return read;
}

} // namespace tessaryn
