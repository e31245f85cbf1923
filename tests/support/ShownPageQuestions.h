#pragma once

#include "automation/PageAskingUiHost.h"
#include "support/ScriptedUiHost.h"

namespace tessaryn::test {

// While it lives, the typed questions a scripted host has no answer for are
// asked with their pages, as the window asks them, through the scripted
// host's own dialogs (recorded there, and shown for real after
// showPagesIn); notices reach the pages the same way.
class ShownPageQuestions final : public PageAskingUiHost {
public:
    explicit ShownPageQuestions(ScriptedUiHost& ui)
        : m_ui(ui)
    {
        m_ui.askThroughPages(this);
    }
    ~ShownPageQuestions() override { m_ui.askThroughPages(nullptr); }
    ShownPageQuestions(const ShownPageQuestions&) = delete;
    ShownPageQuestions& operator=(const ShownPageQuestions&) = delete;

    QString htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                       int height) override
    {
        return m_ui.htmlDialog(page, query, title, width, height);
    }
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override
    {
        m_ui.callPageFunction(pane, function, args);
    }

private:
    ScriptedUiHost& m_ui;
};

} // namespace tessaryn::test
