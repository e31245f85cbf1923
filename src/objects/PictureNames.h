#pragma once

#include <QString>

namespace tessaryn {

// The name an image object's picture is stored under in the label file:
// the object's guid and the part of the chosen file's name from its first ".".
QString pictureResourceName(const QString& guid, const QString& value);

// Where the working copy of a stored picture lies in the label cache. The
// copy is our own file: separators in a stored name never lead outside the
// cache folder.
QString pictureWorkingCopyPath(const QString& resourceName);

} // namespace tessaryn
