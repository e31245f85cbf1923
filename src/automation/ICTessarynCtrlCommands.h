#pragma once

// The control object's commands that take nothing and answer nothing, one
// line each: the member pages call and the call into the layer below that
// carries it out. The header declares each member from this list and the
// source defines it: the call, then the pages hear of the change.
#define TESSARYN_CONTROL_COMMANDS(X) \
    X(SameSelectionLeft, m_designer.align(DesignerCommands::Align::Left, false)) \
    X(SameSelectionMiddle, m_designer.align(DesignerCommands::Align::Middle, false)) \
    X(SameSelectionRight, m_designer.align(DesignerCommands::Align::Right, false)) \
    X(SameSelectionTop, m_designer.align(DesignerCommands::Align::Top, false)) \
    X(SameSelectionCenter, m_designer.align(DesignerCommands::Align::Center, false)) \
    X(SameSelectionBottom, m_designer.align(DesignerCommands::Align::Bottom, false)) \
    X(SameSelectionWidth, m_designer.align(DesignerCommands::Align::Width, false)) \
    X(SameSelectionHeight, m_designer.align(DesignerCommands::Align::Height, false)) \
    X(SameSelectionLeft2, m_designer.align(DesignerCommands::Align::Left, true)) \
    X(SameSelectionMiddle2, m_designer.align(DesignerCommands::Align::Middle, true)) \
    X(SameSelectionRight2, m_designer.align(DesignerCommands::Align::Right, true)) \
    X(SameSelectionTop2, m_designer.align(DesignerCommands::Align::Top, true)) \
    X(SameSelectionCenter2, m_designer.align(DesignerCommands::Align::Center, true)) \
    X(SameSelectionBottom2, m_designer.align(DesignerCommands::Align::Bottom, true)) \
    X(SameSelectionWidth2, m_designer.align(DesignerCommands::Align::Width, true)) \
    X(SameSelectionHeight2, m_designer.align(DesignerCommands::Align::Height, true)) \
    X(OnEditMoveToTop, m_designer.moveLayer(DesignerCommands::Layer::Top)) \
    X(OnEditMoveToUp, m_designer.moveLayer(DesignerCommands::Layer::Up)) \
    X(OnEditMoveToDown, m_designer.moveLayer(DesignerCommands::Layer::Down)) \
    X(OnEditMoveToBottom, m_designer.moveLayer(DesignerCommands::Layer::Bottom)) \
    X(Cut, m_designer.clipboard(DesignerCommands::Clipboard::Cut)) \
    X(Copy, m_designer.clipboard(DesignerCommands::Clipboard::Copy)) \
    X(Paste, m_designer.clipboard(DesignerCommands::Clipboard::Paste)) \
    X(Delete, m_designer.clipboard(DesignerCommands::Clipboard::Delete)) \
    X(EditData, onPanels(DataCommands::EditData)) \
    X(DataEdit, onPanels(DataCommands::EditData)) \
    X(CreateSequence, onPanels(DataCommands::CreateSequence)) \
    X(NewOrOpen, m_host.newOrOpen()) \
    X(OpenLabelGroup, m_host.openLabelGroup())
