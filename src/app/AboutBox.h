#pragma once

#include <QDate>
#include <QDialog>
#include <QPixmap>
#include <QString>

namespace tessaryn {

// Help → About: the program's picture with its version and release date,
// the copyright line and the libraries the program is built on with their
// licences.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // "0.1", as the build was configured.
    static QString version();
    // The date of the program file: when this build was made.
    static QDate releaseDate();
    // The picture at the top of the box, also shown while the window starts
    // (525 × 297 logical pixels, drawn for the given pixel ratio).
    static QPixmap picture(qreal devicePixelRatio = 1.0);
    // The libraries as an HTML table, in the interface language.
    static QString libraryTable();
};

} // namespace tessaryn
