// kqltotessaryn: CUPS filter from label files (application/vnd.tessaryn-label)
// to the label stream of the tessaryn backend.
//
//   kqltotessaryn job-id user title copies options [file]

#include "cups/CupsProgramSetup.h"
#include "cups/CupsStatus.h"
#include "cups/CupsUiHost.h"
#include "cups/KqlLabelFilter.h"
#include "cups/QueueOptions.h"
#include "platform/Translator.h"
#include "objects/FontSubstitutions.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return 1;
    }
    // Labels are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tessaryn::CupsProgramSetup::prepare(QCoreApplication::applicationDirPath());
    // Fonts named in labels made elsewhere draw with the same stand-ins as
    // in the designer.
    tessaryn::installFontSubstitutions();

    tessaryn::CupsStatus status;
    tessaryn::CupsUiHost host(status);
    tessaryn::UiHost::install(&host);

    // A label file is a database and must be opened by name: a label that
    // comes on stdin goes to a private file first. The label's pictures are
    // taken out into the same private folder, so a picture left by an
    // earlier job can never stand in for one this label does not hold.
    QTemporaryDir spool;
    if (spool.isValid())
        qputenv("TMPDIR", QFile::encodeName(spool.path()));
    QString path;
    if (argc == 7) {
        path = QString::fromLocal8Bit(argv[6]);
    } else {
        path = spool.filePath(QStringLiteral("job.kql"));
        QFile copy(path);
        QFile in;
        if (!spool.isValid() || !copy.open(QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly)) {
            status.error(tessaryn::Translate(QStringLiteral("无法读取打印数据")));
            return 1;
        }
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) {
                status.error(tessaryn::Translate(QStringLiteral("无法读取打印数据")));
                return 1;
            }
        }
    }
    const char* ppd = std::getenv("PPD");
    const tessaryn::QueueOptions options = tessaryn::QueueOptions::read(
        QString::fromUtf8(argv[5]), ppd ? QString::fromLocal8Bit(ppd) : QString());
    tessaryn::KqlLabelFilter filter(status);
    const int code = filter.run(path, stdout, options, std::atoi(argv[4]));
    tessaryn::UiHost::install(nullptr);
    return code;
}
