#pragma once

#include <QString>

namespace tessaryn {

// The template folders: four shipped roots (template, template_en,
// template_pl8350, template_pl8350_en) chosen by printer type and interface
// language, and the user's own templates per printer type.
class TemplateFolders {
public:
    // "template", + "_pl8350" for the tube printer, + "_en" unless the
    // interface is Chinese; ends with "/".
    static QString templateRoot(const QString& printerType);
    // template/我的模板/ (template_pl8350/... for the tube printer) in the
    // user's data folder, the same in every language.
    static QString ownTemplatesFolder(const QString& printerType);
    // A path from the template pages with "{template_root}" replaced by the
    // root. Own templates of a system install live in the user's data
    // folder, which is looked at when the shipped root lacks the file.
    static QString resolve(const QString& path, const QString& printerType);

    // The heat-shrink tube printer's type: its labels mark tube and its
    // templates are its own.
    static constexpr const char* kTubePrinterType = "PL8350";
    static bool isTubePrinter(const QString& printerType);
};

} // namespace tessaryn
