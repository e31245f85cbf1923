// tessaryn-printer-sim: a serial label printer on a pseudo-terminal, for
// tests and for trying the program without a printer.
//
// Usage: tessaryn-printer-sim [--link PATH] [--out DIR] [--dpmm N]
//        [--width-code N] [--tape DOTS] [--delay MS] [--model NAME] [--no-png]
//        [--fault NAME]...
// Control lines on stdin (answered "ok ..." on stdout): silent, noise,
// babble, slow MS, drop, mute-raster, cutter, cut-fails, disconnect, tape DOTS,
// no-cassette, invalid-cassette, width-code N, clear, quit.

#include "PrinterSimulator.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tessaryn::PrinterSimulator::Options options;
    QStringList faults;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& word = args[i];
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (word == QLatin1String("--link")) options.linkPath = value();
        else if (word == QLatin1String("--out")) options.outputFolder = value();
        else if (word == QLatin1String("--dpmm")) options.dotsPerMm = value().toInt();
        else if (word == QLatin1String("--width-code")) options.widthCode = value().toInt();
        else if (word == QLatin1String("--tape")) options.tapeDots = value().toUInt();
        else if (word == QLatin1String("--delay")) options.replyDelayMs = value().toInt();
        else if (word == QLatin1String("--model")) options.model = value();
        else if (word == QLatin1String("--no-png")) options.keepImages = false;
        else if (word == QLatin1String("--fault")) faults << value();
        else {
            std::fprintf(stderr, "usage: tessaryn-printer-sim [--link PATH] [--out DIR] [--dpmm N] "
                                 "[--width-code N] [--tape DOTS] [--delay MS] [--model NAME] [--no-png] "
                                 "[--fault NAME]...\n");
            return 2;
        }
    }
    if (options.dotsPerMm < 1)
        options.dotsPerMm = 8;
    tessaryn::PrinterSimulator simulator(options);
    if (!simulator.openTerminal()) {
        std::fprintf(stderr, "cannot create the pseudo-terminal at %s\n", options.linkPath.toLocal8Bit().constData());
        return 1;
    }
    for (const QString& fault : faults)
        simulator.control(fault.toUtf8());
    return simulator.run();
}
