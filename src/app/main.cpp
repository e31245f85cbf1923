#include "app/CTessarynApp.h"
#include "platform/RuntimeFolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt looks for it: locks and the hand-over socket live there.
    tessaryn::EnsureRuntimeFolder();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryn"));
    QApplication::setOrganizationName(QStringLiteral("Tessaryn"));
    tessaryn::CTessarynApp app;
    const int early = app.start(QCoreApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
