#pragma once

#include "platform/UiHost.h"

#include <QString>

namespace tessaryn {

// The one place where the typed questions of UiHost meet the pages of the
// html folder: for each question the page that asks it, the query the page
// reads, the dialog's title and size, and how the text the page hands back
// reads as the typed answer. Pages, and users' own pages in their place,
// rely on these names, queries and answers: change them only with the
// pages.
struct PageRequest {
    QString page;
    QString query;
    QString title;
    int width = 0;
    int height = 0;
};

class PageQuestions {
public:
    static PageRequest request(const PrintSettingsQuestion& question);
    static PageRequest request(const LabelGroupExportQuestion& question);
    static PageRequest request(const MoreCopiesQuestion& question);
    static PageRequest request(const PrinterSettingsQuestion& question);
    static PageRequest request(const SystemPrinterQuestion& question);
    static PageRequest request(const PrintPreviewQuestion& question);
    static PageRequest request(const DateQuestion& question);
    static PageRequest request(const BoxQuestion& question);
    static PageRequest request(const SymbolQuestion& question);
    static PageRequest request(const TemplateQuestion& question);
    static PageRequest request(const DataSourceQuestion& question);
    static PageRequest request(const PropertyDialogQuestion& question);
    static PageRequest request(const NewTableQuestion& question);
    static PageRequest request(const BackgroundQuestion& question);
    static PageRequest request(const CellBackgroundQuestion& question);

    // The page's answer read; an empty text (the dialog cancelled) or one
    // that does not read is "not answered".
    static PrintSettingsAnswer read(const PrintSettingsQuestion& question, const QString& text);
    static PrintSettingsAnswer read(const LabelGroupExportQuestion& question, const QString& text);
    static MoreCopiesAnswer read(const MoreCopiesQuestion& question, const QString& text);
    static PrinterSettingsAnswer read(const PrinterSettingsQuestion& question, const QString& text);
    static SystemPrinterAnswer read(const SystemPrinterQuestion& question, const QString& text);
    static PrintPreviewAnswer read(const PrintPreviewQuestion& question, const QString& text);
    static DateAnswer read(const DateQuestion& question, const QString& text);
    static BoxAnswer read(const BoxQuestion& question, const QString& text);
    static SymbolAnswer read(const SymbolQuestion& question, const QString& text);
    static TemplateAnswer read(const TemplateQuestion& question, const QString& text);
    static DataSourceAnswer read(const DataSourceQuestion& question, const QString& text);
    static PropertyDialogAnswer read(const PropertyDialogQuestion& question, const QString& text);
    static NewTableAnswer read(const NewTableQuestion& question, const QString& text);
    static BackgroundAnswer read(const BackgroundQuestion& question, const QString& text);
    static CellBackgroundAnswer read(const CellBackgroundQuestion& question, const QString& text);

    // Asks through `pages`' dialog pages (its htmlDialog).
    template <class Question>
    static typename Question::AnswerType ask(UiHost& pages, const Question& question)
    {
        const PageRequest r = request(question);
        return read(question, pages.htmlDialog(r.page, r.query, r.title, r.width, r.height));
    }

    // The toolbar's page learns that the drawing tool changed.
    static void drawShapeChanged(UiHost& pages);
};

} // namespace tessaryn
