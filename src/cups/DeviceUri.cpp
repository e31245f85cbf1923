/*
 * Parses and builds device URIs of the tessaryn scheme. parse accepts only the automatic form or
 * one clean absolute device path, percent-decoded. forPort encodes a path in the single-slash
 * form, which parse decodes back to the same path.
 */
#include "cups/DeviceUri.h"

#include <QByteArray>
#include <QDir>

namespace tessaryn {

std::optional<DeviceUri> DeviceUri::parse(const QString& uri)
{
    const QString prefix = QString::fromLatin1(kScheme) + QLatin1Char(':');
    // The prefix is "tessaryn:" and is compared case-sensitively, so another scheme or casing
    // gives nothing; decoding happens only after this check.
    if (!uri.startsWith(prefix))
        return std::nullopt;
    // Ports with unusual characters arrive percent-encoded.
    const QString rest = QString::fromUtf8(QByteArray::fromPercentEncoding(uri.mid(prefix.size()).toUtf8()));

    DeviceUri parsed;
    // Both spellings mean searching the ports; port stays empty.
    if (rest == QLatin1String("//auto") || rest == QLatin1String("//auto/")) {
        parsed.automatic = true;
        return parsed;
    }
    QString path;
    if (rest.startsWith(QLatin1String("///")))
        path = rest.mid(2);
    else if (rest.startsWith(QLatin1Char('/')) && !rest.startsWith(QLatin1String("//")))
        path = rest;
    else
        return std::nullopt;
    // A plain absolute path: no way up and out of the folder it names, no
    // control characters.
    if (path.size() < 2 || QDir::cleanPath(path) != path)
        return std::nullopt;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    parsed.port = path;
    return parsed;
}

QString DeviceUri::forPort(const QString& port)
{
    // For example, "/dev/ttyUSB0" gives "tessaryn:/dev/ttyUSB0" unchanged, while a space in a
    // by-id name becomes %20.
    return QString::fromLatin1(kScheme) + QLatin1Char(':')
        + QString::fromUtf8(port.toUtf8().toPercentEncoding("/-._~"));
}

} // namespace tessaryn
