#pragma once

#include "TemplateCatalog.h"

#include <QString>

namespace tessaryn::templates {

// Writes shipped templates as label files, through the same document and
// save the designer uses, so each carries its preview picture and, when it
// is bound to data, its records.
class TemplateWriter {
public:
    enum class Language { Chinese, English };

    // `root` is the folder the four template roots go into. Returns the
    // written file, or empty with `error` set.
    static QString write(const ShippedTemplate& shipped, Language language, const QString& root, QString* error);

    // "template", "template_en", "template_pl8350" or "template_pl8350_en".
    static QString rootName(bool tube, Language language);
    // The category folder a template goes into under `root`.
    static QString categoryFolder(const ShippedTemplate& shipped, Language language, const QString& root);
};

} // namespace tessaryn::templates
