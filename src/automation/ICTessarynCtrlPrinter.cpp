// The control object's members for the printer settings page: the serial
// ports a label printer may hang on, the one chosen, and what answers on
// each. They are thin layers over the printer's link.
#include "automation/ICTessarynCtrl.h"

#include "automation/ControlHost.h"
#include "platform/WaitWithEvents.h"
#include "platform/Settings.h"
#include "platform/Translator.h"
#include "print/PrinterConnection.h"
#include "print/PrinterProtocol.h"

#include <QVariantList>

namespace tessaryn {

namespace {

// A page asks about a handful of ports; a long list would keep the printer
// busy for minutes (each silent port waits for its answer).
constexpr int kMaxProbedPorts = 16;

QString probeState(PrinterConnection::PortProbe::Outcome outcome)
{
    using Outcome = PrinterConnection::PortProbe::Outcome;
    switch (outcome) {
    case Outcome::Answered: return QStringLiteral("answered");
    case Outcome::Silent: return QStringLiteral("silent");
    case Outcome::Busy: return QStringLiteral("busy");
    case Outcome::CannotOpen: break;
    }
    return QStringLiteral("closed");
}

} // namespace

QVariantMap ICTessarynCtrl::SerialPorts()
{
    PrinterConnection* link = m_host.printerConnection();
    return {{QStringLiteral("ports"), link ? link->scannedPorts() : QStringList()},
            {QStringLiteral("chosen"), ReadConfig(QStringLiteral("serialPort")).trimmed()},
            {QStringLiteral("current"), link ? link->rememberedPort() : QString()}};
}

QVariantMap ICTessarynCtrl::ChooseSerialPort(const QString& path)
{
    const QString port = path.trimmed();
    QString error = PrinterConnection::portPathProblem(port);
    if (error.isEmpty()) {
        if (PrinterConnection* link = m_host.printerConnection()) {
            // A feed under way may be waiting for the window to show its
            // message before it lets the printer go.
            if (!runWithEvents([link, port] { return link->choosePort(port); }))
                error = Translate(QString::fromUtf8(printmsg::kBusy));
        } else if (!WriteConfig(QStringLiteral("serialPort"), port)) {
            error = Translate(QStringLiteral("无法保存设置"));
        }
    }
    return {{QStringLiteral("ok"), error.isEmpty()}, {QStringLiteral("error"), error}, {QStringLiteral("port"), port}};
}

QVariantMap ICTessarynCtrl::FindSerialPrinter(const QStringList& paths)
{
    PrinterConnection* link = m_host.printerConnection();
    if (!link)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), Translate(QString::fromUtf8(printmsg::kSerialOnly))}};
    QStringList wanted;
    for (const QString& path : paths.isEmpty() ? link->scannedPorts() : paths) {
        const QString port = path.trimmed();
        if (!port.isEmpty() && !wanted.contains(port) && wanted.size() < kMaxProbedPorts)
            wanted << port;
    }
    // Each silent port waits for its answer: the window goes on meanwhile.
    const QVariantList rows = runWithEvents([link, wanted] {
        QVariantList found;
        for (const QString& port : wanted) {
            QVariantMap row{{QStringLiteral("path"), port}};
            if (const QString problem = PrinterConnection::portPathProblem(port); !problem.isEmpty()) {
                row.insert(QStringLiteral("state"), QStringLiteral("invalid"));
                row.insert(QStringLiteral("error"), problem);
            } else {
                const PrinterConnection::PortProbe probe = link->probePort(port);
                row.insert(QStringLiteral("state"), probeState(probe.outcome));
                row.insert(QStringLiteral("model"), probe.model);
                if (probe.outcome == PrinterConnection::PortProbe::Outcome::Busy) {
                    // A job has the printer: the other ports would wait in vain.
                    row.insert(QStringLiteral("error"), Translate(QString::fromUtf8(printmsg::kBusy)));
                    found << row;
                    break;
                }
            }
            found << row;
        }
        return found;
    });
    QString first;
    for (const QVariant& row : rows) {
        if (row.toMap().value(QStringLiteral("state")) == QLatin1String("answered")) {
            first = row.toMap().value(QStringLiteral("path")).toString();
            break;
        }
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("error"), QString()}, {QStringLiteral("ports"), rows},
            {QStringLiteral("found"), first}};
}

} // namespace tessaryn
