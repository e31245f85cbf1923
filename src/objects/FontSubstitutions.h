#pragma once

namespace tessaryn {

// Labels made on Windows name fonts such as 黑体, 宋体, Arial or Courier New;
// these map them to the installed stand-ins so they draw with real glyphs.
// Unknown names fall back through fontconfig. Needs a QGuiApplication.
void installFontSubstitutions();

} // namespace tessaryn
