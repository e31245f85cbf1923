#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaryn {

// A page size a queue lists: its name for the PageSize option and its size
// as the printer takes it (width across the feed, length along it).
struct SystemMediaSize {
    QString name;
    double widthMm = 0;
    double lengthMm = 0;
};

// What printing a label needs to know about a system printer queue: its
// resolution, the sizes it takes, how its cutter is switched and which of
// its options keep the driver from dithering. Read from the queue's PPD.
class SystemQueue {
public:
    // Reads the PPD file at `ppdPath` for the queue `name`; nothing (and
    // the reason in `why`) when it cannot be read.
    static std::optional<SystemQueue> fromPpd(const QString& name, const QString& ppdPath, QString* why = nullptr);
    // Asks the scheduler about its queue `name`; nothing (and the reason in
    // `why`) when there is no such queue.
    static std::optional<SystemQueue> load(const QString& name, QString* why = nullptr);

    QString name;
    // Dots per inch across and along the feed (203.2 for 8 dots/mm).
    double dpiX = 300;
    double dpiY = 300;
    QList<SystemMediaSize> media;
    // Sizes the queue makes up on request, and their bounds.
    bool customSizes = false;
    double customMinWidthMm = 0;
    double customMaxWidthMm = 0;
    double customMinLengthMm = 0;
    double customMaxLengthMm = 0;
    // The option that switches the cutter, with its choice that cuts every
    // label and the one that does not cut; empty when the queue has none.
    QString cutOption;
    QString cutOn;
    QString cutOff;
    // name=value options that keep a black and white page black and white
    // (a choice that hands the driver one bit per dot instead of grey it
    // would dither).
    QStringList monochromeOptions;

    double dotsPerMmX() const { return dpiX / 25.4; }
    double dotsPerMmY() const { return dpiY / 25.4; }
    bool canCut() const { return !cutOption.isEmpty(); }
};

} // namespace tessaryn
