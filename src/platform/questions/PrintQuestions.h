#pragma once

#include <QString>

// Typed questions the print code asks a person through UiHost, with their
// answers. A host that cannot ask answers "not answered" (the default
// values), which the print code takes as cancelled.
//
// Each question names its answer type (`AnswerType`) and says in a few
// words what it asks (`kWhat`), for hosts that record or refuse questions.

namespace tessaryn {

// The job settings of a print or a print preview.
struct PrintSettingsAnswer {
    bool answered = false;
    // The settings in the label's own job-settings text, the text `--settings`,
    // the print journal and pages' Print calls take (read by
    // PrintJobSettings::parse).
    QString settings;
};

struct PrintSettingsQuestion {
    using AnswerType = PrintSettingsAnswer;
    static constexpr const char* kWhat = "print settings";
    bool preview = false; // asked for a print preview rather than a print
};

// The settings of generating a label group (one label file per record),
// in the same job-settings text as a print.
struct LabelGroupExportQuestion {
    using AnswerType = PrintSettingsAnswer;
    static constexpr const char* kWhat = "label group settings";
};

// How the labels of a batch of label files print.
struct MoreCopiesAnswer {
    bool answered = false;
    bool hflip = false;
    bool autoCut = false;
};

struct MoreCopiesQuestion {
    using AnswerType = MoreCopiesAnswer;
    static constexpr const char* kWhat = "batch print settings";
};

// The printer settings, shown for the person to change; nothing comes back.
struct PrinterSettingsAnswer {
    bool answered = false;
};

struct PrinterSettingsQuestion {
    using AnswerType = PrinterSettingsAnswer;
    static constexpr const char* kWhat = "printer settings";
};

// Another system printer for a print whose own printer is missing.
struct SystemPrinterAnswer {
    bool answered = false;
    QString printer; // the queue's name
};

struct SystemPrinterQuestion {
    using AnswerType = SystemPrinterAnswer;
    static constexpr const char* kWhat = "a system printer";
    QString missing; // the printer the label names, which cannot be used
};

// The pictures of a print preview, shown until the person closes them.
struct PrintPreviewAnswer {
    bool answered = false;
};

struct PrintPreviewQuestion {
    using AnswerType = PrintPreviewAnswer;
    static constexpr const char* kWhat = "the print preview";
    int count = 0; // pictures rendered
};

} // namespace tessaryn
