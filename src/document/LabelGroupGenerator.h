#pragma once

#include <QString>
#include <atomic>
#include <optional>
#include <thread>

namespace tessaryn {

class CTessarynDoc;

// What one generation writes: `count` label files for the source label,
// each holding the values of one record (or serial value) as static text.
struct LabelGroupJob {
    QString source;        // the label file the copies start from
    QString folder;        // created beside it, same name
    int count = 1;
    bool designMode = true; // still set: one label of the design itself
    QString progressText;  // translated "正在生成", taken on the user-interface thread
    // Label files of an existing group folder go with it, instead of
    // staying beside the new files when the new group has no file of
    // their name (other files stay either way).
    bool replaceGroup = false;
};

// Told about a running generation. Called on the generator's worker thread:
// a window receiving these must pass them on to its own thread.
class LabelGroupProgress {
public:
    virtual ~LabelGroupProgress() = default;
    // After each file; `text` is the progress line to show ("正在生成3/  12").
    virtual void labelWritten(int done, int total, const QString& text);
    // Once at the end. With `ok` the folder is ready to be opened as the
    // current label group; otherwise `error` names the file that could not
    // be written (the save has shown its own message).
    virtual void finished(const QString& folder, bool ok, const QString& error);
};

// Writes one label file per data record or serial value of the current
// label into a folder beside it. The checks, questions and the settings
// dialog run on the user-interface thread; the files are written on a
// worker thread that reports through LabelGroupProgress.
class LabelGroupGenerator {
public:
    explicit LabelGroupGenerator(CTessarynDoc& document);
    ~LabelGroupGenerator();
    LabelGroupGenerator(const LabelGroupGenerator&) = delete;
    LabelGroupGenerator& operator=(const LabelGroupGenerator&) = delete;

    // The "生成标签组" command: asks, saves the label, prepares the records
    // and starts the worker. False when it stopped before starting (the
    // reason has been shown).
    bool GenerateLabelGroup(LabelGroupProgress* progress = nullptr);

    // Settings used when the label has no data-bound object.
    static QString defaultSettingsText();

    // Prepares the document's records as a print job with these settings
    // would (an empty text asks the "生成设置" page when the label is bound
    // to data, else uses the default) and checks that the group folder can
    // be written.
    // Nothing when the label cannot make a group; the reason has been shown.
    std::optional<LabelGroupJob> prepare(const QString& settingsText = QString());

    // Writes the files of a prepared job on the calling thread. The group is
    // written beside its folder and takes the folder's place once whole, so
    // a stopped generation leaves the group as it was. Files of the same
    // name are replaced; the source label is never written.
    bool generate(const LabelGroupJob& job, LabelGroupProgress* progress = nullptr);

    // generate() on the worker thread; one generation at a time.
    bool start(const LabelGroupJob& job, LabelGroupProgress* progress = nullptr);
    bool isRunning() const { return m_running; }
    // Waits for the worker to end.
    void wait();

private:
    CTessarynDoc& m_document;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
};

} // namespace tessaryn
