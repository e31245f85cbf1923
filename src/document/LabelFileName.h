#pragma once

#include <QString>

namespace tessaryn {

// The one place that knows how a label file is named: every name the
// program makes for a label (Save As, templates, new groups, the journal's
// copies, a spooled job) gets its ending here, and every folder listing of
// labels uses the same pattern.
namespace LabelFileName {

// ".kql"
QString extension();

// "*.kql", for folder listings and file choosers.
QString pattern();

// `name` with ".kql" added unless it already ends so.
QString withExtension(const QString& name);

} // namespace LabelFileName

} // namespace tessaryn
