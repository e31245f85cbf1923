/*
 * Gives the label-file filters their common program frame. It checks the CUPS argument count,
 * starts an offscreen Qt application and routes user messages to the CUPS status lines. It then
 * gets the job's label file into a private temporary folder, reads the queue options and hands
 * everything to the given filter step, whose result becomes the exit code.
 */
#include "cups/KqlFilterProgram.h"

#include "cups/CupsProgramSetup.h"
#include "cups/CupsStatus.h"
#include "cups/CupsUiHost.h"
#include "document/CTessarynDoc.h"
#include "document/LabelFileName.h"
#include "objects/FontSubstitutions.h"
#include "platform/Translator.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace tessaryn {

namespace {

// With seven arguments the last one names the job file, which is used directly. Otherwise stdin is
// copied into a file in the spool folder. An empty result means the error was already reported.
QString jobFile(int argc, char** argv, const QTemporaryDir& spool, CupsStatus& status)
{
    if (argc == 7)
        return QString::fromLocal8Bit(argv[6]);
    const QString path = spool.filePath(LabelFileName::withExtension(QStringLiteral("job")));
    QFile copy(path);
    QFile in;
    const auto cannotRead = [&] {
        status.error(Translate(QStringLiteral("无法读取打印数据")));
        return QString();
    };
    // Opening stdin wraps the already-open stream. An invalid spool folder, an unwritable copy or
    // an unreadable stdin all give the same message.
    if (!spool.isValid() || !copy.open(QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
        return cannotRead();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty read before atEnd or a short write counts as unreadable, so a partial label
        // never reaches the filter.
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            return cannotRead();
    }
    return path;
}

} // namespace

bool OpenQueueLabel(CTessarynDoc& document, const QString& path)
{
    // Both settings are made before OpenLabel, so they are in force while the label loads.
    document.setDialogsEnabled(false);
    document.setStoredPicturesOnly(true);
    return document.OpenLabel(path);
}

int RunKqlFilterProgram(int argc, char** argv, const KqlFilterStep& filter)
{
    // Unbuffered stderr sends each status line to CUPS as it is written. With SIGPIPE ignored, a
    // closed downstream pipe makes writes fail instead of killing the process.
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
    CupsProgramSetup::prepare(QCoreApplication::applicationDirPath());
    // Fonts named in labels made elsewhere draw with the same stand-ins as
    // in the designer.
    installFontSubstitutions();

    CupsStatus status;
    CupsUiHost host(status);
    // The host is a local object, so it is uninstalled again before the function returns.
    UiHost::install(&host);
    QTemporaryDir spool;
    // Later temporary files, such as the label's extracted pictures, go into this folder, which
    // QTemporaryDir removes on exit.
    if (spool.isValid())
        qputenv("TMPDIR", QFile::encodeName(spool.path()));
    int code = 1;
    if (const QString path = jobFile(argc, argv, spool, status); !path.isEmpty()) {
        const char* ppd = std::getenv("PPD");
        const QueueOptions options =
            QueueOptions::read(QString::fromUtf8(argv[5]), ppd ? QString::fromLocal8Bit(ppd) : QString());
        // atoi gives 0 for a non-numeric copies argument; each filter step decides what that
        // means.
        code = filter(path, options, std::atoi(argv[4]), status);
    }
    UiHost::install(nullptr);
    return code;
}

} // namespace tessaryn
