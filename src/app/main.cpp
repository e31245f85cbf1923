#include "app/CTessarynApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryn"));
    QApplication::setOrganizationName(QStringLiteral("Tessaryn"));
    tessaryn::CTessarynApp app;
    const int early = app.start(QCoreApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
