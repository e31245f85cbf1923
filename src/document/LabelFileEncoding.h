#pragma once

#include "platform/LegacyText.h"

struct sqlite3;

namespace tessaryn {

// How the texts of one label file are stored. We write UTF-8 and mark the
// file so; older label files hold GBK bytes in their definition, data
// values, data column names and configuration. The answer holds for the
// whole file, and everything we send to the file is encoded the same way.
class LabelFileEncoding {
public:
    static StoredEncoding detect(sqlite3* db);
    // Marks a file whose texts we write as UTF-8.
    static void markUtf8(sqlite3* db);
};

} // namespace tessaryn
