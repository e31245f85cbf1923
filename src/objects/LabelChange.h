#pragma once

namespace tessaryn {

// What changed in the label, as the objects, the editing commands and the
// view report it. The page side decides what each page hears of it.
enum class LabelChange {
    Selection,   // objects chosen, added or removed
    Position,    // objects moved or resized
    Properties,  // an object's fields, through its dialog or a command
    Text,        // the text of a text object, typed or put
    BarcodeType, // a barcode's symbology
    FontSize,    // a text's size, fitted to its box
};

} // namespace tessaryn
