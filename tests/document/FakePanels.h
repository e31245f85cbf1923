/*
 * Stands in for the real panel host in tests: the two flags, set by the test, answer the
 * visibility and existence queries, and each request is appended to calls as a short tag. A test
 * can then compare the exact sequence of pane actions a command made.
 */
#pragma once

#include "document/PanelHost.h"

#include <QStringList>

namespace tessaryn::test {

// Records what the commands ask of the panes.
class FakePanels final : public PanelHost {
public:
    bool dataVisible = false;
    bool dataExists = false;
    QStringList calls;
    bool dataPanelVisible() const override { return dataVisible; }
    bool dataPanelExists() const override { return dataExists; }
    void openDataPanel(DataPanelStart start) override
    {
        calls << (start == DataPanelStart::CreateSequence ? QStringLiteral("data:sequence") : QStringLiteral("data"));
    }
    void expandDataPanel() override { calls << QStringLiteral("expand"); }
    void setPropertyPanelVisible(bool visible) override { calls << QStringLiteral("property:%1").arg(visible); }
    void giveSidePanelRoom() override { calls << QStringLiteral("room"); }
    void showGroupPanel() override { calls << QStringLiteral("group"); }
};

} // namespace tessaryn::test
