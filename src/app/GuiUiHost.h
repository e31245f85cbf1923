#pragma once

#include "automation/PageAskingUiHost.h"

class QWidget;

namespace tessaryn {

class HtmlHost;

// The UI seam answered with Qt dialogs; typed questions are asked with
// their pages. HTML pages that are not installed count as cancelled dialogs.
class GuiUiHost final : public PageAskingUiHost {
public:
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    // Dialog pages and page functions go to the page host once it exists.
    void setHtmlHost(HtmlHost* pages) { m_pages = pages; }

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int width,
                       int height) override;
    std::optional<QString> inputBox(const QString& title, const QString& prompt) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter) override;
    QString folderName(const QString& title) override;
    void statusText(const QString& text) override;
    void callPageFunction(const QString& pane, const QString& function, const QStringList& args) override;

private:
    QWidget* m_parent = nullptr;
    HtmlHost* m_pages = nullptr;
};

// "kql文件(*.kql)|*.kql||" → "kql文件(*.kql)" as Qt's file dialogs take it.
QString qtFileFilter(const QString& windowsFilter);

} // namespace tessaryn
