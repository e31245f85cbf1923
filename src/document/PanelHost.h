#pragma once

#include <QString>

namespace tessaryn {

// The panes of the main window that the data and label-group commands drive.
// The window implements it; the command line and tests use their own.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    virtual bool dataPanelVisible() const = 0;
    // The data pane has been created (it may be collapsed or hidden).
    virtual bool dataPanelExists() const = 0;
    // What the data pane opens on: the records, or the page's sequence
    // generator straight away.
    enum class DataPanelStart { Records, CreateSequence };
    // Shows the data pane expanded and loads its page afresh.
    virtual void openDataPanel(DataPanelStart start = DataPanelStart::Records) = 0;
    // Shows the existing data pane expanded without reloading it.
    virtual void expandDataPanel() = 0;
    virtual void setPropertyPanelVisible(bool visible) = 0;
    // The data or group pane opened beside the property pane: the window
    // folds the property pane away only when both would leave the label
    // too little room.
    virtual void giveSidePanelRoom() = 0;
    // Shows the label-group pane (expanded when collapsed), loaded afresh.
    virtual void showGroupPanel() = 0;
};

} // namespace tessaryn
