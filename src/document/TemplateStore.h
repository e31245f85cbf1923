#pragma once

#include <QString>

namespace tessaryn {

class CTessarynDoc;

// Saving the label as a template, inserting a template into the label and
// taking a template's preview picture out for the template pages.
class TemplateStore {
public:
    // Asks for a name ("请输入模板名称：") and saves the label in the own
    // templates folder under it; the document then refers to the template.
    // False when cancelled, when the name is not a plain file name or when
    // the save failed.
    static bool SaveAsTemplate(CTessarynDoc& document);

    // Adds the objects of a template to the label (with their pictures, each
    // object under a new identifier) and takes over the template's label
    // settings, keeping the label's printer type. An empty `chosen` asks the
    // "选择模板" page. A file that is not a label changes nothing.
    static bool InsertTemplate(CTessarynDoc& document, const QString& chosen = QString());

    // Writes the template's preview ("label_image") to
    // cache/<name>-<path key>.bmp and returns that path; empty when the
    // template has no preview. The template is only read; a picture already
    // written since the template last changed is used again.
    static QString ExtractImage(const QString& file, const QString& printerType);
};

} // namespace tessaryn
