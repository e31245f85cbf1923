#pragma once

#include "objects/TableCell.h"

#include <QPoint>
#include <QString>
#include <json/value.h>
#include <memory>
#include <vector>

namespace tessaryn {

class CDrawObj;

// The stored form of a drawing object: one JSON object with the 49 base
// members, plus "poly" for polygons and "table" for tables. Lengths are
// written in whole dots (truncated) except polygon points and table lines,
// which stay in logical units.
class ObjectRecord {
public:
    static Json::Value write(const CDrawObj& object, int recordIndex);
    static void writePolygon(Json::Value& record, const std::vector<QPoint>& points);
    static void writeTable(Json::Value& record, const std::vector<int>& columnWidths,
                           const std::vector<int>& rowHeights, const std::vector<std::vector<TableCell>>& cells);

    // Builds the object a record describes: a polygon for shape 7, a table
    // for 13, a rectangle-based object otherwise. On a record of the wrong
    // shape returns nullptr and says why in error.
    static std::unique_ptr<CDrawObj> read(const Json::Value& record, QString* error = nullptr);
};

} // namespace tessaryn
