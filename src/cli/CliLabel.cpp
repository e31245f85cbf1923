#include "cli/CliLabel.h"

#include "cli/CliOutput.h"
#include "document/CTessarynDoc.h"

#include <QFileInfo>

namespace tessaryn {

bool openLabelArgument(CTessarynDoc& document, const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        printError(QStringLiteral("文件不存在: ") + path);
        return false;
    }
    document.setDialogsEnabled(false);
    return document.OpenLabel(path);
}

} // namespace tessaryn
