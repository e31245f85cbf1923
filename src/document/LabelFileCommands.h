#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// The file actions on the label: open, save and save as, written once. The
// window's menu and keys and the pages' members all call these, so every
// way of saving writes the same file.
//
// A label nobody has named yet gets a working copy under the data folder
// once something must be stored in a file (imported data, pictures); the
// working copy is never shown as the label's name, and saving such a label
// asks for a real one.
class LabelFileCommands {
public:
    explicit LabelFileCommands(CTessarynDoc& document) : m_document(document) {}

    // Opens a label file; with no path, asks for one first. False when
    // nothing was opened (cancelled, or not a label file; the open has
    // said why).
    bool open(const QString& path = QString());
    // Saves into the user's file. A label without one (new, or held only in
    // a working copy) asks for a name first. False when nothing was saved.
    bool save();
    // Asks for a name and saves the whole label there.
    bool saveAs();
    // Before the label is replaced: a changed label asks whether to save it
    // first. True when the label may go (saved, or its changes given up).
    bool confirmDiscard();
    // Saves the whole label, its data records included, under `target`
    // (".kql" added when missing), which becomes the label's file.
    bool saveAs(const QString& target);

    // The label's name as the user knows it: its file, or empty for a new
    // label and one held only in a working copy.
    static QString userPath(const QString& path);
    static bool isWorkingCopy(const QString& path);
    // Saves an unnamed label into a new working copy and returns its path
    // (empty when that failed).
    static QString saveWorkingCopy(CTessarynDoc& document);
    static QString withExtension(const QString& path);
    // A folder or a device (or a name ending in a folder separator) is no
    // place for a label: true, after a warning saying so, when `name` is one.
    static bool refusedTarget(const QString& name);
    static QString labelFilter();

private:
    CTessarynDoc& m_document;
};

} // namespace tessaryn
