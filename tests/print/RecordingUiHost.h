/*
 * Declares a UiHost that installs itself as the host for as long as it lives and logs what the
 * printing code shows. It answers from the public answer and settingsPageResult fields. The input,
 * file, folder, status and page-function calls return nothing or an empty value.
 */
#pragma once

#include "platform/UiHost.h"

#include <QStringList>
#include <mutex>

namespace tessaryn {

// Records what the printing code shows and answers from a script.
class RecordingUiHost : public UiHost {
public:
    // The constructor installs this object and the destructor installs null, so the code under
    // test sees this host only while the object exists.
    RecordingUiHost() { UiHost::install(this); }
    ~RecordingUiHost() override { UiHost::install(nullptr); }

    // Returned by every question, so set it before the code under test asks.
    Answer answer = Answer::No;
    QString settingsPageResult;

    QStringList messages() const;
    QStringList questions() const;
    QStringList pages() const;
    void clear();

    void messageBox(const QString& text, const QString& caption, Icon icon) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons) override;
    QString htmlDialog(const QString& page, const QString& query, const QString& title, int w, int h) override;
    std::optional<QString> inputBox(const QString&, const QString&) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString folderName(const QString&) override { return {}; }
    void statusText(const QString&) override {}
    void callPageFunction(const QString&, const QString&, const QStringList&) override {}

private:
    // Mutable so the const getters can lock it. It guards the three lists, and each getter returns
    // a copy taken under the lock.
    mutable std::mutex m_mutex;
    QStringList m_messages;
    QStringList m_questions;
    QStringList m_pages;
};

} // namespace tessaryn
