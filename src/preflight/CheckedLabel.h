#pragma once

#include "preflight/LabelGeometry.h"
#include "preflight/PreflightFinding.h"

#include <QImage>
#include <QRectF>
#include <vector>

namespace tessaryn {

class CDrawObj;
class CTessarynDoc;

// One object of the label being checked and where it sits in the list.
struct CheckedObject {
    int index = 0;
    CDrawObj* object = nullptr;
};

// One label of the job as it will print.
struct CheckedLabel {
    int record = 0;      // 0-based record index in the job
    int number = 1;      // 1-based number of its first copy in the printed order
    bool designMode = false;
    QImage drawn;        // the renderer's image: label size, before padding and cut marks
    QImage bitmap;       // what the printer gets (RGB32): padded, with cut marks
};

// What every inspector works with: the document, the geometry of the
// label and the list findings go to.
struct CheckScope {
    CTessarynDoc& document;
    const LabelGeometry& geometry;
    std::vector<PreflightFinding>& findings;
    int minModuleDots = 2;

    // A finding about an object; `label` null for one that holds for every
    // label of the job.
    void add(const CheckedObject& object, PreflightFinding::Kind kind, const QString& message, const QRectF& rect,
             const CheckedLabel* label) const;
};

// The value a text or barcode object shows for a record, resolved as the
// object does it but without asking anything: a text asked at print time
// keeps what the label holds.
QString checkedValue(const CDrawObj& object, bool designMode, int record);

// A text asked at print time whose value is still blank: the print job will
// ask for it, so there is nothing to check yet.
bool askedWhenPrinting(const CDrawObj& object);

} // namespace tessaryn
