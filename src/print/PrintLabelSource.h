#pragma once

#include "print/PrintLabelSettings.h"

#include <QImage>
#include <QPoint>
#include <memory>

namespace tessaryn {

// What one label render needs besides the label itself.
struct LabelRenderRequest {
    // Index into the records prepared for the job (prepareRecords or
    // generateSerialRecords); ignored in design mode.
    int recordIndex = 0;
    bool designMode = false;
    // Extra shift of every object, in dots (turned narrow labels are moved
    // off the tape edge this way).
    QPoint objectOffset;
    // Preview draws the label's own background colour instead of white.
    bool labelBackground = false;
    // Draw for a printer with this many dots per millimetre (0: one pixel
    // per label dot); see LabelRenderer::Options::deviceDotsPerMm.
    double deviceDotsPerMm = 0;
};

// What printing needs from the document. Printing never sees drawing
// objects: it asks for the finished label image.
class PrintLabelSource {
public:
    virtual ~PrintLabelSource() = default;

    virtual PrintLabelSettings labelSettings() const = 0;

    // Collects the data records to print (all, or only the selected ones)
    // and returns how many there are (-1 when the data were refused, the
    // message already shown). Render indexes count within them.
    virtual int prepareRecords(bool onlySelected) = 0;

    // Design mode: how many labels the serial-number objects produce
    // (1 when there are none).
    virtual int serialLabelCount() = 0;
    // Turns the serial-number sequence into `count` data records for the job;
    // false when that failed.
    virtual bool generateSerialRecords(int count) = 0;

    // Draws one label as printing draws it: one pixel per dot, the label's
    // width × height / 100 pixels, white background (or the label's own with
    // labelBackground), background picture, objects offset by the margins.
    // Called on the render worker's thread while the user interface may draw
    // the same objects, so the implementation guards what it shares. A null
    // image means the label could not be drawn.
    virtual QImage renderLabel(const LabelRenderRequest& request) = 0;

    // What one label shows, in a line, for the print journal (a record's
    // values). Called on the render worker's thread, as renderLabel.
    virtual QString labelValues(const LabelRenderRequest& request)
    {
        Q_UNUSED(request);
        return {};
    }
    // The label file the job prints, empty when it has none.
    virtual QString labelPath() const { return {}; }
    // The label as the job prints it, as a whole label file in memory, for
    // the print journal to print the job again from whatever becomes of the
    // user's file. Empty when the source cannot give one.
    virtual QByteArray labelImage() { return {}; }
    // A digest of everything the job's labels are made from (design,
    // settings, the job's records), after the records are prepared: a
    // resumed job prints only when it is unchanged. Empty when the source
    // cannot say; such a job cannot be resumed.
    virtual QString contentHash() { return {}; }

    // A job prints the label as it was when it started, whatever happens
    // to the label meanwhile. A source that can change (the window's label)
    // puts a private copy of itself in `copy` for the job to print from;
    // one that cannot leaves `copy` empty. False when the copy could not
    // be made (the message already shown).
    virtual bool makeJobCopy(std::unique_ptr<PrintLabelSource>& copy)
    {
        copy.reset();
        return true;
    }
};

} // namespace tessaryn
