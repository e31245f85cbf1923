#pragma once

#include <QStringList>

namespace tessaryn {

// tessaryn-cli render LABEL --out PNG [--record N] [--design] [--zoom Z]
// Draws the label as printing does (or as the design screen does with
// --design) for one data record and writes it as a PNG, completely or not
// at all.
int runRenderCommand(const QStringList& args);

} // namespace tessaryn
