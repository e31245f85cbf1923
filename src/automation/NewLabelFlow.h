#pragma once

#include "objects/LabelSettings.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaryn {

class CTessarynDoc;

// The new-label command: shows the new-label page, then starts the label it
// describes, opens a label file when the person chose to open one instead,
// and writes a group of identical label files when more than one was asked
// for.
class NewLabelFlow {
public:
    // Shows the folder of a group of labels just written.
    using GroupOpener = std::function<void(const QString& folder)>;

    explicit NewLabelFlow(CTessarynDoc& document, GroupOpener openGroup = {});

    // False when the page was cancelled: the label stays as it was. A
    // document that shows no dialogs starts a label with the defaults.
    bool run();

    // What a new label may ask for: each side up to kMaxSideMm at its
    // resolution (and within what a label may be), and up to kMaxCopies
    // identical label files. The new-label page asks for these too.
    static constexpr int kMaxSideMm = 2000;
    static constexpr int kMaxCopies = 9999;

    // What the page asked for.
    struct Request {
        LabelSettings label;
        int copies = 1;
        QString folder; // where a group of labels goes
    };
    // Reads the page's answer on top of the current settings; nullopt when
    // it is not usable (not JSON, a value of the wrong type, a label
    // beyond what a label may be, sides or copies beyond the limits above).
    static std::optional<Request> readAnswer(const QString& answer, const LabelSettings& current);

private:
    void writeGroup(const Request& request);

    CTessarynDoc& m_document;
    GroupOpener m_openGroup;
};

} // namespace tessaryn
