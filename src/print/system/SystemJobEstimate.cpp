/*
 * Works out what a print on a system printer will use and reports it as compact JSON. compute
 * looks up the queue the label's printer type names, lets SystemPageChoice pick the page, then
 * counts labels and pages from the job state; toJson rounds the lengths for display.
 */
#include "print/system/SystemJobEstimate.h"

#include "print/PrintJobState.h"
#include "print/PrintLabelSettings.h"
#include "print/system/SystemPageChoice.h"
#include "print/system/SystemQueue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace tessaryn {

SystemJobEstimate SystemJobEstimate::compute(const PrintLabelSettings& label, const PrintJobState& state)
{
    SystemJobEstimate e;
    e.queue = label.printerType;
    const std::optional<SystemQueue> queue = SystemQueue::load(label.printerType);
    e.queueKnown = queue.has_value();
    const double widthMm = label.widthDots() / double(label.dotsPerMm());
    const double heightMm = label.heightDots() / double(label.dotsPerMm());
    // A queue that cannot be read is passed to choose as a default SystemQueue, so a page is still
    // chosen and queueKnown says whether it came from the real queue.
    const SystemPageChoice page = SystemPageChoice::choose(queue.value_or(SystemQueue()), widthMm, heightMm);
    // Design mode draws one record; otherwise the record count, never below 1. Example: pageCount
    // 3 and copyCount 2 give 6 labels, 6 pages and a length of 6 page lengths.
    const int records = state.printDesignMode ? 1 : std::max(1, state.pageCount.load());
    e.labels = records * std::max(1, state.copyCount.load());
    e.pages = e.labels; // a page per label copy
    e.pageWidthMm = page.widthMm;
    e.pageLengthMm = page.lengthMm;
    e.lengthMm = e.pages * page.lengthMm;
    return e;
}

QString SystemJobEstimate::toJson() const
{
    // Lengths go out to one decimal: 12.345 mm becomes 12.3.
    auto mm = [](double v) { return std::round(v * 10.0) / 10.0; };
    const QJsonObject o{
        {QStringLiteral("system"), true},
        {QStringLiteral("queue"), queue},
        {QStringLiteral("queueKnown"), queueKnown},
        {QStringLiteral("labels"), labels},
        {QStringLiteral("pages"), pages},
        {QStringLiteral("pageWidthMm"), mm(pageWidthMm)},
        {QStringLiteral("pageLengthMm"), mm(pageLengthMm)},
        {QStringLiteral("lengthMm"), mm(lengthMm)},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace tessaryn
