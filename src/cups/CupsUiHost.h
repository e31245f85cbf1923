#pragma once

#include "platform/UiHost.h"

#include <functional>

namespace tessaryn {

class CupsStatus;

// What the printing code shows, as CUPS status lines: a queue has nobody to
// click a message box, so messages become the job's state message and
// questions get the answer the backend gives for them. Typed questions
// (print settings, a printer, ...) keep the seam's "not answered": the job
// brings its settings along.
class CupsUiHost final : public UiHost {
public:
    explicit CupsUiHost(CupsStatus& status) : m_status(status) {}

    // Answers questions; without it every question is answered No.
    std::function<Answer(const QString& text)> answer;
    // Messages that are only news (an "INFO:" line) whatever their icon.
    std::function<bool(const QString& text)> isNotice;

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    QString htmlDialog(const QString&, const QString&, const QString&, int, int) override { return {}; }
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString& text) override;
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}

private:
    CupsStatus& m_status;
};

} // namespace tessaryn
