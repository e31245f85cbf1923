#pragma once

#include <QString>
#include <QStringList>

// Typed questions the designer (objects, document and view) asks a person
// through UiHost, with their answers. A host that cannot ask answers "not
// answered" (the default values), which the designer takes as cancelled.
//
// Each question names its answer type (`AnswerType`) and says in a few
// words what it asks (`kWhat`), for hosts that record or refuse questions.

namespace tessaryn {

// A date text's value.
struct DateAnswer {
    bool answered = false;
    QString value;
};

struct DateQuestion {
    using AnswerType = DateAnswer;
    static constexpr const char* kWhat = "a date";
};

// A decorative box, by its name in the box folder.
struct BoxAnswer {
    bool answered = false;
    QString box;
};

struct BoxQuestion {
    using AnswerType = BoxAnswer;
    static constexpr const char* kWhat = "a decorative box";
};

// One symbol picture or several, in the order chosen.
struct SymbolAnswer {
    bool answered = false;
    QStringList symbols;
};

struct SymbolQuestion {
    using AnswerType = SymbolAnswer;
    static constexpr const char* kWhat = "a symbol";
    bool multiple = false; // several may be chosen (the object has none yet)
    QString current;       // the symbol the object shows now
};

// A label template to insert.
struct TemplateAnswer {
    bool answered = false;
    QString path; // as the template list names it
};

struct TemplateQuestion {
    using AnswerType = TemplateAnswer;
    static constexpr const char* kWhat = "a template";
};

// The data source to import from.
struct DataSourceAnswer {
    bool answered = false;
    // The source's definition in the text the label stores it in (its
    // type, file, table, ...); empty when the answer could not be read.
    QString definition;
};

struct DataSourceQuestion {
    using AnswerType = DataSourceAnswer;
    static constexpr const char* kWhat = "a data source";
};

// The property dialog of the selected object; it edits the label itself
// and only says whether its changes are kept.
struct PropertyDialogAnswer {
    bool answered = false; // true: keep the changes
};

struct PropertyDialogQuestion {
    using AnswerType = PropertyDialogAnswer;
    static constexpr const char* kWhat = "the object's properties";
};

// The shape of a new table.
struct NewTableAnswer {
    bool answered = false;
    int rows = 0;
    int columns = 0;
    int lineStyle = 0;
    int lineWidth = 0; // in points
    QString background;
};

struct NewTableQuestion {
    using AnswerType = NewTableAnswer;
    static constexpr const char* kWhat = "a new table";
};

// The label's background picture.
struct BackgroundAnswer {
    bool answered = false;
    QString background;
};

struct BackgroundQuestion {
    using AnswerType = BackgroundAnswer;
    static constexpr const char* kWhat = "a label background";
};

// The background of the selected table cells.
struct CellBackgroundAnswer {
    bool answered = false;
    QString background; // empty: no background
};

struct CellBackgroundQuestion {
    using AnswerType = CellBackgroundAnswer;
    static constexpr const char* kWhat = "a cell background";
    QString current; // the first selected cell's background
};

} // namespace tessaryn
