#pragma once

#include "preflight/PreflightFinding.h"

#include <QImage>
#include <QString>
#include <map>
#include <vector>

namespace tessaryn {

// The result of checking a job before it prints.
struct PreflightReport {
    // False when the job could not be prepared or a label could not be
    // drawn; `error` then holds the message printing would have shown.
    bool checked = false;
    QString error;

    int records = 0; // labels with different content (records or serial values)
    int copies = 1;
    std::vector<PreflightFinding> findings;

    // The printed image (1 bit per dot, white 0, black 1) of labels with
    // findings, by record, for thumbnails; the first kMaxThumbnails only.
    // PreflightCheck::labelImage draws any other.
    std::map<int, QImage> thumbnails;
    static constexpr int kMaxThumbnails = 50;

    bool clean() const { return checked && findings.empty(); }
    int labelCount() const { return records * copies; }
};

} // namespace tessaryn
