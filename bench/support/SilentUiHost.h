#pragma once

#include "platform/UiHost.h"

namespace tessaryn::bench {

// Benchmarks time the work, not the talk: every message is dropped and
// every question answered Yes.
class SilentUiHost final : public UiHost {
public:
    void messageBox(const QString&, const QString&, Icon) override {}
    Answer question(const QString&, const QString&, Buttons) override { return Answer::Yes; }
    QString htmlDialog(const QString&, const QString&, const QString&, int, int) override { return {}; }
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString&) override {}
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}
};

} // namespace tessaryn::bench
