/*
 * Parses the arguments of the single-record label commands in one left-to-right pass. readNumber
 * consumes an option's value and checks its range, and refuse stores the reason and returns no
 * result. The picture-only options count as unknown when withPicture is false.
 */
#include "cli/LabelArguments.h"

namespace tessaryn {

namespace {

bool readNumber(const QStringList& args, int& i, int minimum, int maximum, int& out)
{
    // Nothing after the option fails, e.g. a trailing --record.
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    // i moves onto the value before it is checked; a failure ends parsing, so the moved index is
    // never used.
    const int value = args[++i].toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

std::optional<LabelArguments> refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::optional<LabelArguments> LabelArguments::parse(const QStringList& args, bool withPicture, QString* why)
{
    LabelArguments parsed;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (withPicture && a == QLatin1String("--out")) {
            if (i + 1 >= args.size())
                return refuse(why, QStringLiteral("--out needs a file name"));
            parsed.out = args[++i];
        } else if (a == QLatin1String("--record")) {
            // Records go from 0 up to 1 << 30 (1073741824).
            if (!readNumber(args, i, 0, 1 << 30, parsed.record))
                return refuse(why, QStringLiteral("--record needs a record number from 0"));
        } else if (withPicture && a == QLatin1String("--zoom")) {
            if (!readNumber(args, i, 1, kMaxZoom, parsed.zoom))
                return refuse(why, QStringLiteral("--zoom needs a percentage from 1 to %1").arg(kMaxZoom));
        } else if (a == QLatin1String("--design")) {
            parsed.design = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return refuse(why, QStringLiteral("unknown option ") + a);
        } else if (parsed.label.isEmpty()) {
            parsed.label = a;
        } else {
            return refuse(why, QStringLiteral("more than one label given"));
        }
    }
    if (parsed.label.isEmpty())
        return refuse(why, QStringLiteral("no label given"));
    if (withPicture && parsed.out.isEmpty())
        return refuse(why, QStringLiteral("--out is required"));
    return parsed;
}

} // namespace tessaryn
