#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaryn {

// The arguments of the commands that show one record of a label:
// LABEL [--record N] [--design], and for pictures --out FILE [--zoom Z].
struct LabelArguments {
    QString label;
    int record = 0;
    bool design = false;
    QString out;
    int zoom = 100;

    // Zoom beyond this would make images of absurd size from a typo.
    static constexpr int kMaxZoom = 2000;

    // Null with `why` set when the arguments are not usable; withPicture
    // allows (and requires) --out and allows --zoom.
    static std::optional<LabelArguments> parse(const QStringList& args, bool withPicture, QString* why);
};

} // namespace tessaryn
