// The control object's members for the view, its tool and the panes
// around it: each hands the page's wish to the designer or the window.
#include "automation/ICTessarynCtrl.h"

#include "automation/BridgeCall.h"
#include "automation/ControlHost.h"
#include "automation/DesignerCommands.h"
#include "automation/ISelections.h"
#include "document/CTessarynDoc.h"
#include "document/DataRecords.h"
#include "platform/UiHost.h"

namespace tessaryn {

// ---- view and tool ---------------------------------------------------------

int ICTessarynCtrl::DrawShape() const
{
    return m_designer.drawShape();
}

void ICTessarynCtrl::setDrawShape(int shape)
{
    const BridgeCall call;
    // A page choosing the tool already knows: no DrawShapeChanged.
    m_designer.setDrawShape(qint16(shape));
    publish();
}

QObject* ICTessarynCtrl::Selection() const
{
    return m_selection;
}

int ICTessarynCtrl::Count() const
{
    return int(m_document.objectList().size());
}

int ICTessarynCtrl::ZoomScale() const
{
    return m_designer.zoom();
}

void ICTessarynCtrl::setZoomScale(int zoom)
{
    const BridgeCall call;
    m_designer.setZoom(zoom);
    publish();
}

int ICTessarynCtrl::TextType() const
{
    return m_designer.textType();
}

void ICTessarynCtrl::setTextType(int type)
{
    const BridgeCall call;
    m_designer.setTextType(qint16(type));
    publish();
}

bool ICTessarynCtrl::DesignMode() const
{
    return m_designer.designMode();
}

void ICTessarynCtrl::setDesignMode(bool on)
{
    const BridgeCall call;
    if (on == m_designer.designMode()) {
        publish();
        return;
    }
    if (!on)
        LoadDataRecords(m_document, false);
    m_designer.setDesignMode(on);
    m_designer.repaint();
    if (on) {
        // The record shown in preview means nothing in design mode.
        UiHost::current().statusText(QString());
        callPage(QString(), QStringLiteral("SwitchToDesignMode"));
    } else {
        setDataPanelVisible(false);
        callPage(QString(), QStringLiteral("SwitchToPreviewMode"));
    }
    publish();
}

int ICTessarynCtrl::CurrentPreviewDataIndex() const
{
    return m_designer.previewIndex();
}

void ICTessarynCtrl::setCurrentPreviewDataIndex(int index)
{
    const BridgeCall call;
    previewAllRecords();
    // The view keeps the rule: only a loaded record other than the current
    // one becomes current.
    const int before = m_designer.previewIndex();
    m_designer.setPreviewIndex(index);
    if (m_designer.previewIndex() != before)
        m_designer.repaint();
    publish();
}

// The label's own records, whatever the view shows: a preview or a print
// may have read only some of them into memory.
int ICTessarynCtrl::DataCount() const
{
    if (m_document.PathName().isEmpty())
        return tessaryn::DataCount(m_document);
    return m_recordCount.of(m_document.PathName());
}

bool ICTessarynCtrl::NeedSaveHistory() const
{
    return m_designer.historyEnabled();
}

void ICTessarynCtrl::setNeedSaveHistory(bool on)
{
    const BridgeCall call;
    m_designer.setHistoryEnabled(on);
    publish();
}

void ICTessarynCtrl::repaint()
{
    const BridgeCall call;
    m_designer.repaint();
}

// ---- panes -----------------------------------------------------------------

bool ICTessarynCtrl::DataPanelVisible() const
{
    return m_host.paneVisible(ControlHost::Pane::Data);
}


bool ICTessarynCtrl::PropertyPanelVisible() const
{
    return m_host.paneExpanded(ControlHost::Pane::Property);
}

void ICTessarynCtrl::setPropertyPanelVisible(bool visible)
{
    const BridgeCall call;
    m_host.setPaneExpanded(ControlHost::Pane::Property, visible);
    publish();
}

bool ICTessarynCtrl::ExpaneDataPanel() const
{
    return m_host.paneExpanded(ControlHost::Pane::Data);
}

void ICTessarynCtrl::setExpaneDataPanel(bool expanded)
{
    const BridgeCall call;
    m_host.setPaneExpanded(ControlHost::Pane::Data, expanded);
    publish();
}

bool ICTessarynCtrl::ExpandGroupPanel() const
{
    return m_host.paneExpanded(ControlHost::Pane::Group);
}

void ICTessarynCtrl::setExpandGroupPanel(bool expanded)
{
    const BridgeCall call;
    m_host.setPaneExpanded(ControlHost::Pane::Group, expanded);
    publish();
}

bool ICTessarynCtrl::GroupPanelVisible() const
{
    return m_host.paneVisible(ControlHost::Pane::Group);
}


QString ICTessarynCtrl::LabelGroupDir() const
{
    return m_host.labelGroupDir();
}

void ICTessarynCtrl::setLabelGroupDir(const QString& folder)
{
    const BridgeCall call;
    m_host.setLabelGroupDir(folder);
    publish();
}

void ICTessarynCtrl::ShowInfoPane(const QString& info)
{
    const BridgeCall call;
    m_host.showInfo(info);
}

void ICTessarynCtrl::ChangeLabelSize()
{
    const BridgeCall call;
    callPage(QStringLiteral("property"), QStringLiteral("showTab"), {QStringLiteral("tab2")});
    callPage(QStringLiteral("property"), QStringLiteral("reloadLabelsizeSetting"));
}

} // namespace tessaryn
