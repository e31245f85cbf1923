#include "app/DebugOutput.h"

#include <QLoggingCategory>
#include <QtGlobal>

namespace tessaryn {

bool DebugOutput::wanted()
{
    return qEnvironmentVariable("TESSARYN_DEBUG") == QStringLiteral("1");
}

void DebugOutput::configure()
{
    // Rules given by the user decide on their own.
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return;
    QLoggingCategory::setFilterRules(wanted() ? QStringLiteral("default.debug=true")
                                              : QStringLiteral("default.debug=false"));
}

} // namespace tessaryn
