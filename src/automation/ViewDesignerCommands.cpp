#include "automation/ViewDesignerCommands.h"

#include "document/CTessarynDoc.h"
#include "platform/Translator.h"
#include "platform/UiHost.h"
#include "view/CTessarynView.h"
#include "view/ViewGeometry.h"

#include <algorithm>

namespace tessaryn {

ViewDesignerCommands::ViewDesignerCommands(CTessarynDoc& document, CTessarynView* view)
    : m_document(document)
    , m_view(view)
{
    if (view) {
        // The view announces every selection and tool change, whoever made
        // it: the mouse, a key, a menu or a page.
        m_selectionConnection = QObject::connect(view, &CTessarynView::selectionChanged, [this] { notify(); });
        m_shapeConnection = QObject::connect(view, &CTessarynView::drawShapeChangedSignal, [this] {
            if (m_shapeListener)
                m_shapeListener();
        });
    }
}

ViewDesignerCommands::~ViewDesignerCommands()
{
    QObject::disconnect(m_selectionConnection);
    QObject::disconnect(m_shapeConnection);
}

bool ViewDesignerCommands::viewTellsPages() const
{
    return !m_view.isNull();
}

ObjectView* ViewDesignerCommands::objectView()
{
    return m_view.data();
}

EditCommands& ViewDesignerCommands::commands()
{
    return m_view ? m_view->commands() : m_ownCommands;
}

Selection& ViewDesignerCommands::selectionModel()
{
    return m_view ? m_view->selectionModel() : m_own;
}

std::vector<CDrawObj*> ViewDesignerCommands::selection() const
{
    if (!m_view)
        return m_own.objects();
    return m_view->selection();
}

void ViewDesignerCommands::notify()
{
    if (m_listener)
        m_listener();
}

void ViewDesignerCommands::select(CDrawObj* object)
{
    if (!object)
        return;
    if (m_view) {
        m_view->select(object); // the view's signal notifies
        return;
    }
    m_own.add(object);
    notify();
}

void ViewDesignerCommands::deselect(CDrawObj* object)
{
    if (m_view)
        m_view->dropFromSelection(object);
    else
        m_own.remove(object);
}

void ViewDesignerCommands::clearSelection()
{
    if (m_view) {
        const bool had = !m_view->selection().empty();
        m_view->clearSelection();
        if (had)
            return; // the view's signal notified
    } else {
        m_own.clear();
    }
    notify();
}

int ViewDesignerCommands::drawShape() const
{
    return m_view ? m_view->drawShape() : m_drawShape;
}

void ViewDesignerCommands::setDrawShape(int shape)
{
    if (m_view)
        m_view->setDrawShape(short(shape));
    else
        m_drawShape = shape;
}

int ViewDesignerCommands::textType() const
{
    return m_view ? m_view->tools().textType() : m_textType;
}

void ViewDesignerCommands::setTextType(int type)
{
    if (m_view)
        m_view->tools().setTextType(short(type));
    else
        m_textType = type;
}

void ViewDesignerCommands::afterCommand()
{
    if (m_view) {
        m_view->update();
        emit m_view->editStateChanged();
    }
}

bool ViewDesignerCommands::align(Align how, bool toPrintableArea)
{
    if (selectionModel().isEmpty())
        return false;
    const EditContext ctx = commands().context();
    if (toPrintableArea)
        ArrangeCommands::alignToArea(ctx, how);
    else
        ArrangeCommands::alignToHead(ctx, how);
    afterCommand();
    return true;
}

bool ViewDesignerCommands::moveLayer(Layer where)
{
    const bool moved = ArrangeCommands::moveLayer(commands().context(), where);
    afterCommand();
    return moved;
}

bool ViewDesignerCommands::clipboard(Clipboard command)
{
    EditCommands& edit = commands();
    bool done = false;
    switch (command) {
    case Clipboard::Cut: done = edit.cut(); break;
    case Clipboard::Copy:
        done = !selectionModel().isEmpty();
        if (done)
            edit.copy();
        break;
    case Clipboard::Paste: done = edit.paste(); break;
    case Clipboard::Delete: done = edit.deleteSelection(); break;
    }
    afterCommand();
    return done;
}

bool ViewDesignerCommands::insertTemplate()
{
    const bool done = commands().insertTemplate();
    afterCommand();
    return done;
}

bool ViewDesignerCommands::undo()
{
    const bool done = commands().undo();
    afterCommand();
    return done;
}

bool ViewDesignerCommands::redo()
{
    const bool done = commands().redo();
    afterCommand();
    return done;
}

int ViewDesignerCommands::zoom() const
{
    return m_view ? m_view->zoom() : m_zoom;
}

bool ViewDesignerCommands::setZoom(int zoom)
{
    if (m_view)
        return m_view->setZoomScale(zoom);
    if (!ViewGeometry::isValidZoom(zoom)) {
        UiHost::current().messageBox(Translate(QStringLiteral("缩放比例不合法，必须在(1 %- 10000%)之间")),
                                     Translate(QStringLiteral("提示信息")), UiHost::Icon::Information);
        return false;
    }
    m_zoom = zoom;
    return true;
}

bool ViewDesignerCommands::designMode() const
{
    return m_view ? m_view->designMode() : m_designMode;
}

void ViewDesignerCommands::setDesignMode(bool on)
{
    if (m_view) {
        m_view->setDesignMode(on);
        return;
    }
    m_designMode = on;
    m_previewIndex.reset();
}

int ViewDesignerCommands::previewIndex() const
{
    return m_view ? m_view->previewIndex() : m_previewIndex.current();
}

void ViewDesignerCommands::setPreviewIndex(int index)
{
    if (m_view) {
        m_view->setPreviewIndex(index);
        return;
    }
    m_previewIndex.SetPreviewIndex(index, m_document.records().RowCount());
}

void ViewDesignerCommands::resetPreviewIndex()
{
    if (m_view)
        m_view->resetPreviewIndex();
    else
        m_previewIndex.reset();
}

void ViewDesignerCommands::repaint()
{
    if (m_view)
        m_view->update();
}

} // namespace tessaryn
