#pragma once

#include <QPoint>

namespace tessaryn {

class CDrawObj;

// What a drawing object needs from the editing view.
class ObjectView {
public:
    virtual ~ObjectView() = default;

    // Zoom in percent: 100 shows one device pixel per dot.
    virtual int zoom() const = 0;
    virtual QPoint toDevice(QPoint logical) const = 0;
    virtual QPoint toLogical(QPoint device) const = 0;
    virtual void invalidateObject(CDrawObj* object) = 0;
    virtual void startTextEditor(CDrawObj* object) = 0;
};

} // namespace tessaryn
