/*
 * Describes a CUPS printer queue for label printing. load confirms the scheduler knows the queue,
 * fetches the queue's PPD file and passes it to fromPpd, then deletes the file. fromPpd opens the
 * PPD through the CupsLibrary wrapper and marks its defaults. It then fills a SystemQueue with the
 * resolution, the named page sizes in millimetres, any custom-size bounds, the cutter switch and
 * the options that stop dithering. A queue without a PPD keeps the struct's defaults.
 */
#include "print/system/SystemQueue.h"

#include "print/system/CupsLibrary.h"

#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace tessaryn {

namespace {

// PPD sizes are in PostScript points of 1/72 inch, so 612 points is 612 × 25.4 / 72 = 215.9 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Lets unique_ptr close the PPD through the loaded library on every return path of fromPpd.
struct PpdClose {
    const CupsLibrary* cups = nullptr;
    void operator()(ppd_file_t* ppd) const { cups->ppdClose(ppd); }
};

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// "300dpi", "180x360dpi", "-r180x180": dots per inch across and along.
std::optional<QPair<int, int>> resolutionOf(const QString& value)
{
    static const QRegularExpression dpi(QStringLiteral("(\\d+)(?:x(\\d+))?\\s*dpi"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ghostscript(QStringLiteral("-r(\\d+)(?:x(\\d+))?"));
    // The "dpi" form is tried before the "-r" form; a match outside the accepted range falls
    // through to the next pattern.
    for (const QRegularExpression* pattern : {&dpi, &ghostscript}) {
        const QRegularExpressionMatch m = pattern->match(value);
        if (!m.hasMatch())
            continue;
        const int x = m.captured(1).toInt();
        // "180x360dpi" gives 180 across and 360 along; "300dpi" has no second number, so both are
        // 300.
        const int y = m.captured(2).isEmpty() ? x : m.captured(2).toInt();
        // Both values must lie in 50–4800; otherwise the result is nothing.
        if (x >= 50 && x <= 4800 && y >= 50 && y <= 4800)
            return QPair<int, int>(x, y);
    }
    return std::nullopt;
}

std::optional<QPair<int, int>> ppdResolution(const CupsLibrary& cups, ppd_file_t* ppd)
{
    // This relies on ppdMarkDefaults having run, so the marked choice is the default resolution.
    if (const ppd_choice_t* marked = cups.ppdFindMarkedChoice(ppd, "Resolution"))
        if (auto r = resolutionOf(text(marked->choice)))
            return r;
    if (const ppd_attr_t* attr = cups.ppdFindAttr(ppd, "DefaultResolution", nullptr))
        if (auto r = resolutionOf(text(attr->value)))
            return r;
    // Drivers run through foomatic-rip name the resolution in the command
    // line they hand the rasteriser: "-r180x180".
    static const QRegularExpression rasteriserFlag(QStringLiteral("(^|\\s)-r\\d+(x\\d+)?(\\s|$)"));
    // Walks every FoomaticRIPOptionSetting attribute in turn and takes the first one that yields a
    // resolution.
    for (ppd_attr_t* attr = cups.ppdFindAttr(ppd, "FoomaticRIPOptionSetting", nullptr); attr;
         attr = cups.ppdFindNextAttr(ppd, "FoomaticRIPOptionSetting", nullptr)) {
        const QString setting = text(attr->value).trimmed();
        // Only a setting with a standalone -r flag is parsed, so other numbers in unrelated
        // settings are not read as a resolution.
        if (!rasteriserFlag.match(setting).hasMatch())
            continue;
        if (auto r = resolutionOf(setting))
            return r;
    }
    return std::nullopt;
}

bool isOffChoice(const QString& choice)
{
    static const QRegularExpression off(QStringLiteral("^(false|no|off|none|never|0|disabled?)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return off.match(choice).hasMatch();
}

// A choice that cuts after every page rather than once per job or set.
int cutChoiceRank(const QString& choice)
{
    // Ranks a choice from -1 to 3. For example, with "None", "EndOfJob" and "EndOfPage", EndOfPage
    // ranks 3, EndOfJob ranks 0 and None ranks -1.
    const QString c = choice.toLower();
    if (isOffChoice(choice))
        return -1;
    if (c.contains(QLatin1String("page")) || c.contains(QLatin1String("label")) || c == QLatin1String("1"))
        return 3;
    if (c == QLatin1String("true") || c == QLatin1String("yes") || c == QLatin1String("on"))
        return 2;
    if (c.contains(QLatin1String("job")) || c.contains(QLatin1String("set")))
        return 0;
    return 1;
}

void readCutOption(const CupsLibrary& cups, ppd_file_t* ppd, SystemQueue& queue)
{
    // The PPD CUPS makes for an IPP printer offers its finishings as
    // templates; of those only a trim is a cut.
    static const char* const kFinishings = "cupsFinishingTemplate";
    // The first name in this list that has both a cutting choice and an off choice is taken, and
    // the later names are not looked at.
    for (const char* name : {"CutMedia", "cupsCutMedia", "AutoCut", "Cut", "Cutter", "CutLabel", "MediaCut", kFinishings}) {
        ppd_option_t* option = cups.ppdFindOption(ppd, name);
        // An option with fewer than two choices cannot be switched between on and off.
        if (!option || option->num_choices < 2)
            continue;
        const bool finishings = name == kFinishings;
        QString on;
        QString off;
        int best = -1;
        for (int i = 0; i < option->num_choices; ++i) {
            const QString choice = text(option->choices[i].choice);
            // The first off choice is recorded before the finishings filter, so even a non-trim
            // template can serve as the off choice.
            if (isOffChoice(choice) && off.isEmpty())
                off = choice;
            // For finishing templates, only a trim or cut choice may become the on choice.
            if (finishings && !choice.contains(QLatin1String("trim"), Qt::CaseInsensitive)
                && !choice.contains(QLatin1String("cut"), Qt::CaseInsensitive))
                continue;
            const int rank = cutChoiceRank(choice);
            // The comparison is strict, so ties keep the earlier choice. An off choice ranks -1
            // and never beats the starting -1, so `on` is never an off choice.
            if (rank > best) {
                best = rank;
                on = choice;
            }
        }
        // Without both an on and an off choice, the next option name is tried.
        if (on.isEmpty() || off.isEmpty())
            continue;
        queue.cutOption = text(option->keyword);
        queue.cutOn = on;
        queue.cutOff = off;
        return;
    }
}

// An option whose default hands the driver grey to dither while another
// choice hands it one bit per dot: that choice keeps black dots black and
// white dots white.
void readMonochromeOptions(ppd_file_t* ppd, SystemQueue& queue)
{
    static const QRegularExpression oneBit(QStringLiteral("/cupsBitsPerColor\\s+1\\b"));
    static const QRegularExpression bits(QStringLiteral("/cupsBitsPerColor\\s+(\\d+)"));
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        for (int o = 0; o < group.num_options; ++o) {
            const ppd_option_t& option = group.options[o];
            const ppd_choice_t* chosen = nullptr;
            const ppd_choice_t* byDefault = nullptr;
            for (int c = 0; c < option.num_choices; ++c) {
                const ppd_choice_t& choice = option.choices[c];
                // Keeps the first choice whose PostScript code sets one bit per colour.
                if (!chosen && oneBit.match(text(choice.code)).hasMatch())
                    chosen = &choice;
                if (text(choice.choice) == text(option.defchoice))
                    byDefault = &choice;
            }
            // Skipped when no one-bit choice exists or the default already is that choice.
            if (!chosen || !byDefault || chosen == byDefault)
                continue;
            // Only an option whose default sets a bit depth of its own is worth overriding.
            if (!bits.match(text(byDefault->code)).hasMatch())
                continue; // the default does not choose a depth
            // Recorded as keyword=choice, ready to pass as a job option.
            queue.monochromeOptions << text(option.keyword) + QLatin1Char('=') + text(chosen->choice);
        }
    }
}

} // namespace

std::optional<SystemQueue> SystemQueue::fromPpd(const QString& name, const QString& ppdPath, QString* why)
{
    const CupsLibrary* library = CupsLibrary::get(why);
    if (!library)
        return std::nullopt;
    const CupsLibrary& cups = *library;
    std::unique_ptr<ppd_file_t, PpdClose> ppd(cups.ppdOpenFile(QFile::encodeName(ppdPath).constData()), PpdClose{&cups});
    if (!ppd) {
        // Reports the PPD parser's error text together with the line it stopped at.
        if (why) {
            int line = 0;
            const ppd_status_t status = cups.ppdLastError(&line);
            *why = QStringLiteral("%1 (line %2)").arg(text(cups.ppdErrorString(status))).arg(line);
        }
        return std::nullopt;
    }
    // Marks the defaults so that the marked Resolution choice read in ppdResolution is the default
    // one.
    cups.ppdMarkDefaults(ppd.get());
    SystemQueue queue;
    queue.name = name;
    // When no resolution is found, dpiX and dpiY keep their 300 dpi defaults.
    if (const auto r = ppdResolution(cups, ppd.get())) {
        queue.dpiX = r->first;
        queue.dpiY = r->second;
    }
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        const QString sizeName = text(size.name);
        // Custom entries and sizes that are not positive are skipped; the custom range is read
        // from variable_sizes instead.
        if (sizeName.startsWith(QLatin1String("Custom")) || size.width <= 0 || size.length <= 0)
            continue;
        queue.media << SystemMediaSize{sizeName, size.width * kMmPerPoint, size.length * kMmPerPoint};
    }
    if (ppd->variable_sizes) {
        queue.customSizes = true;
        // Index 0 of custom_min and custom_max is the width and index 1 is the length.
        queue.customMinWidthMm = ppd->custom_min[0] * kMmPerPoint;
        queue.customMinLengthMm = ppd->custom_min[1] * kMmPerPoint;
        queue.customMaxWidthMm = ppd->custom_max[0] * kMmPerPoint;
        queue.customMaxLengthMm = ppd->custom_max[1] * kMmPerPoint;
    }
    readCutOption(cups, ppd.get(), queue);
    readMonochromeOptions(ppd.get(), queue);
    return queue;
}

std::optional<SystemQueue> SystemQueue::load(const QString& name, QString* why)
{
    const CupsLibrary* library = CupsLibrary::get(why);
    if (!library)
        return std::nullopt;
    const CupsLibrary& cups = *library;
    cups_dest_t* dests = nullptr;
    const int count = cups.cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const QByteArray queueName = name.toUtf8();
    // The destination list is freed right after the name is checked and is not used afterwards.
    const bool known = cups.cupsGetDest(queueName.constData(), nullptr, count, dests) != nullptr;
    cups.cupsFreeDests(count, dests);
    if (!known) {
        if (why)
            *why = QStringLiteral("no such queue");
        return std::nullopt;
    }
    // cupsGetPPD2 returns the name of a temporary copy of the queue's PPD, which is removed once
    // it has been read.
    const char* ppd = cups.cupsGetPPD2(CUPS_HTTP_DEFAULT, queueName.constData());
    if (!ppd) {
        // A queue without a PPD (a raw queue): the page goes as it is drawn,
        // at a resolution most label printers have.
        SystemQueue queue;
        queue.name = name;
        return queue;
    }
    const QString path = QFile::decodeName(ppd);
    std::optional<SystemQueue> queue = fromPpd(name, path, why);
    QFile::remove(path);
    return queue;
}

} // namespace tessaryn
