#include "print/system/SystemPageChoice.h"

#include <cmath>
#include <limits>

namespace tessaryn {

namespace {

bool same(double a, double b)
{
    return std::abs(a - b) <= SystemPageChoice::kToleranceMm;
}

bool inRange(double value, double low, double high)
{
    return value >= low - SystemPageChoice::kToleranceMm && value <= high + SystemPageChoice::kToleranceMm;
}

QString customName(double widthMm, double lengthMm)
{
    return QStringLiteral("Custom.%1x%2mm").arg(widthMm, 0, 'f', 2).arg(lengthMm, 0, 'f', 2);
}

} // namespace

SystemPageChoice SystemPageChoice::choose(const SystemQueue& queue, double widthMm, double heightMm)
{
    // The label as designed, then turned.
    const struct {
        double width;
        double length;
        bool turned;
    } ways[] = {{widthMm, heightMm, false}, {heightMm, widthMm, true}};

    // The closest of the sizes that match: a 12 mm tape, not the 11.7 mm
    // tube listed before it.
    const SystemMediaSize* closest = nullptr;
    bool closestTurned = false;
    double closestOff = 0;
    for (const auto& way : ways) {
        for (const SystemMediaSize& size : queue.media) {
            const double off = std::abs(size.widthMm - way.width) + std::abs(size.lengthMm - way.length);
            if (same(size.widthMm, way.width) && same(size.lengthMm, way.length) && (!closest || off < closestOff - 1e-9)) {
                closest = &size;
                closestTurned = way.turned;
                closestOff = off;
            }
        }
    }
    if (closest)
        return {closest->name, closest->widthMm, closest->lengthMm, closestTurned, false};
    if (queue.customSizes) {
        // Tape and rolls: a listed size as wide as the label is the media
        // loaded; the label's other side runs along the feed.
        for (const auto& way : ways) {
            if (!inRange(way.length, queue.customMinLengthMm, queue.customMaxLengthMm))
                continue;
            const SystemMediaSize* loaded = nullptr;
            for (const SystemMediaSize& size : queue.media) {
                if (same(size.widthMm, way.width)
                    && (!loaded || std::abs(size.widthMm - way.width) < std::abs(loaded->widthMm - way.width) - 1e-9))
                    loaded = &size;
            }
            if (loaded)
                return {customName(loaded->widthMm, way.length), loaded->widthMm, way.length, way.turned, false};
        }
        // Otherwise the orientation most of the queue's sizes have.
        int portrait = 0;
        for (const SystemMediaSize& size : queue.media)
            portrait += size.widthMm <= size.lengthMm ? 1 : -1;
        const bool labelPortrait = widthMm <= heightMm;
        const bool turnFirst = portrait != 0 && (portrait > 0) != labelPortrait;
        for (int i = 0; i < 2; ++i) {
            const auto& way = ways[turnFirst ? 1 - i : i];
            if (inRange(way.width, queue.customMinWidthMm, queue.customMaxWidthMm)
                && inRange(way.length, queue.customMinLengthMm, queue.customMaxLengthMm))
                return {customName(way.width, way.length), way.width, way.length, way.turned, false};
        }
    }
    // The nearest size the queue has: the least cut off the label, then the
    // least blank page.
    SystemPageChoice best;
    double bestCut = std::numeric_limits<double>::max();
    double bestSpare = std::numeric_limits<double>::max();
    for (const auto& way : ways) {
        for (const SystemMediaSize& size : queue.media) {
            const double cut = std::max(0.0, way.width - size.widthMm) * way.length
                + std::max(0.0, way.length - size.lengthMm) * way.width;
            const double spare = size.widthMm * size.lengthMm - way.width * way.length;
            if (cut < bestCut - 1e-6 || (std::abs(cut - bestCut) <= 1e-6 && std::abs(spare) < bestSpare)) {
                bestCut = cut;
                bestSpare = std::abs(spare);
                best = {size.name, size.widthMm, size.lengthMm, way.turned, true};
            }
        }
    }
    if (best.sizeName.isEmpty()) // a queue that lists no sizes: the label's own
        return {customName(widthMm, heightMm), widthMm, heightMm, false, false};
    return best;
}

} // namespace tessaryn
