// Runs a save loop or a label-group generation so that a test can kill it
// at any moment:
//   tessaryn_crash_helper save LABEL COUNT     saves LABEL COUNT times, the
//                                              first object's value "saved-<n>"
//   tessaryn_crash_helper group LABEL PREFIX [replace]
//                                              gives the serial object the prefix,
//                                              saves and generates the group (with
//                                              "replace" in place of the old one's
//                                              label files)
#include "document/CTessarynDoc.h"
#include "document/LabelGroupGenerator.h"
#include "objects/CDrawObj.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

using namespace tessaryn;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString label = QString::fromLocal8Bit(argv[2]);
    CTessarynDoc document;
    document.setDialogsEnabled(false);
    if (!document.OpenLabel(label) || document.objectList().empty())
        return 1;
    CDrawObj* first = document.objectList().front();
    if (mode == QLatin1String("save")) {
        const int count = std::atoi(argv[3]);
        for (int n = 1; n <= count; ++n) {
            first->fields().value = QStringLiteral("saved-%1").arg(n);
            if (!document.SaveLabelAs(label))
                return 1;
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
        return 0;
    }
    if (mode == QLatin1String("group")) {
        first->fields().prefix = QString::fromLocal8Bit(argv[3]);
        if (!document.SaveLabelAs(label))
            return 1;
        LabelGroupGenerator generator(document);
        auto job = generator.prepare(LabelGroupGenerator::defaultSettingsText());
        if (!job)
            return 1;
        job->replaceGroup = argc == 5 && QLatin1String(argv[4]) == QLatin1String("replace");
        return generator.generate(*job) ? 0 : 1;
    }
    return 2;
}
