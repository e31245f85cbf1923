#include "cups/QueueOptions.h"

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

} // namespace

QueueOptions QueueOptions::read(const QString& jobOptions, const QString& ppdPath)
{
    cups_option_t* options = nullptr;
    const QByteArray text = jobOptions.toUtf8();
    const int count = cupsParseOptions(text.constData(), 0, &options);

    struct Key {
        const char* name;
        bool QueueOptions::*field;
    };
    const Key keys[] = {{"TessarynAutoCut", &QueueOptions::autoCut},
                        {"TessarynMirror", &QueueOptions::mirror},
                        {"TessarynHeatShrink", &QueueOptions::heatShrink}};

    QueueOptions read;
    ppd_file_t* ppd = ppdPath.isEmpty() ? nullptr : ppdOpenFile(ppdPath.toLocal8Bit().constData());
    if (ppd) {
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, count, options);
        for (const Key& key : keys) {
            if (ppd_choice_t* choice = ppdFindMarkedChoice(ppd, key.name))
                read.*key.field = isTrue(choice->choice);
        }
        ppdClose(ppd);
    }
    for (const Key& key : keys) {
        if (const char* value = cupsGetOption(key.name, count, options))
            read.*key.field = isTrue(value);
    }
    cupsFreeOptions(count, options);
    return read;
}

} // namespace tessaryn
