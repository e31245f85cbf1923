#pragma once

#include <QImage>
#include <QString>

namespace tessaryn {

// The label's colour mode is stored by its key, the mode's Chinese name,
// whatever language the designer shows it in; pages translate it for show.
class ColourMode {
public:
    static QString blackOnWhite() { return QStringLiteral("白底黑字"); }
    static QString whiteOnBlack() { return QStringLiteral("黑底白字"); }

    // The key of a stored mode. Older label files saved in English hold the
    // shown text of the default mode, which read "white on black" although
    // the mode prints black text on white; empty reads as that default too.
    static QString key(const QString& stored);

    // White on black: the head has one colour, so the label prints as its
    // negative.
    static bool printsNegative(const QString& stored) { return key(stored) == whiteOnBlack(); }
    // Turns a label drawn black on white into what a white-on-black label
    // shows. Printing: every pixel that would print a dot stays blank and
    // every other one prints (pure black and white, as the tape has it);
    // the screen: the colours inverted.
    static void makeNegative(QImage& label, bool printing);
};

} // namespace tessaryn
