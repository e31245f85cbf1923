#pragma once

#include "objects/CDrawObj.h"
#include "objects/LabelSettings.h"
#include "objects/ObjectHost.h"

#include <QHash>
#include <algorithm>
#include <QImage>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tessaryn::test {

// A document stand-in: label settings, objects, data records by column and
// the label changes that were reported.
class FakeHost final : public ObjectHost {
public:
    FakeHost();
    ~FakeHost() override;

    LabelSettings label;
    std::vector<CDrawObj*> objects;
    QHash<QString, QStringList> columns; // column -> value per record
    std::vector<LabelChange> changes;
    std::optional<QString> panelValue;
    QString path;                        // the label file, empty when never saved
    QHash<QString, QString> resources;   // resource name -> picture file
    QStringList extracted;
    QStringList recorded; // undo summaries, in order

    // Takes ownership and attaches the object to this host.
    template <typename T> T* add(T* object)
    {
        object->setDocument(this);
        objects.push_back(object);
        return object;
    }

    const LabelSettings& labelSettings() const override { return label; }
    const std::vector<CDrawObj*>& objectList() const override { return objects; }
    void updateObject(CDrawObj*) override {}
    void recordChange(const QString& summary, std::optional<LabelChange> notice) override
    {
        recorded.push_back(summary);
        if (notice)
            changes.push_back(*notice);
    }
    void markEdited() override {}
    void AddObject(CDrawObj* object) override { add(object); }
    void RemoveObject(CDrawObj*) override {}
    QString recordValue(int record, const QString& column) const override;
    std::optional<QString> panelColumnValue(const QString&) const override { return panelValue; }
    QString labelPath() const override { return path; }
    bool extractResource(const QString& name, const QString& targetPath) override;
    void labelChanged(LabelChange change) override { changes.push_back(change); }
    bool heard(LabelChange change) const { return std::find(changes.begin(), changes.end(), change) != changes.end(); }
};

// Draws one object the way the label renderer does: white image of the
// given size in dots, one pixel per dot at zoom 100, origin (0, 0).
QImage renderObject(CDrawObj& object, int widthDots, int heightDots, bool printing = true, bool design = false,
                    int record = 0, int zoom = 100, QColor background = Qt::white);

// Bounding box of the pixels that are not `background`; empty when none.
QRect inkBox(const QImage& image, QColor background = Qt::white);

} // namespace tessaryn::test
