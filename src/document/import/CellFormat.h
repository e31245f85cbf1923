#pragma once

#include <QString>

namespace tessaryn {

// Shows a workbook's number as the sheet shows it, following the cell's
// number format code ("0.00", "#,##0", "0%", "yyyy-mm-dd", "h:mm AM/PM",
// "General"...). Dates and times are day numbers counted from the
// workbook's epoch (1900, with its phantom 29 February, or 1904).
class CellFormat {
public:
    static QString format(double value, const QString& code, bool date1904);
    // The code of a built-in format number; empty for General and unknown
    // numbers.
    static QString builtinCode(int id);
    // Whether the code shows a date or time.
    static bool isDateCode(const QString& code);
    // General: whole numbers in full, others to 15 significant digits.
    static QString general(double value);
};

} // namespace tessaryn
