#pragma once

namespace tessaryn {

// Where the value of a text or barcode object comes from, as stored in the
// "textType" member of a record.
enum TextTypeCode : short {
    kTextStatic = 0, // typed in
    kTextDate = 1,
    kTextTime = 2,
    kTextSerial = 3, // counts on per label
    kTextData = 4,   // a data column of the record
    kTextAsked = 5,  // asked when printing
};

} // namespace tessaryn
