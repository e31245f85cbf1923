#pragma once

// The fields of a drawing object the pages read and put as properties of
// its IDrawObject_, one line each: the header declares the property and its
// get_/set_ pair from this list. Each name is a row of ObjectFieldPuts,
// which says how the field is read and stored.
#define TESSARYN_OBJECT_FIELDS(X) \
    X(Value) \
    X(FontName) \
    X(FontSize) \
    X(FontBold) \
    X(FontItalic) \
    X(FontUnderline) \
    X(Alignment) \
    X(Direction) \
    X(Shape) \
    X(BarcodeType) \
    X(Left) \
    X(Top) \
    X(Right) \
    X(Bottom) \
    X(WordWrap) \
    X(Visible) \
    X(LineStyle) \
    X(LineWidth) \
    X(Box) \
    X(BarCodeTextVisible) \
    X(BarCodeLineWidth) \
    X(Degree) \
    X(Ratio) \
    X(TextType) \
    X(Prefix) \
    X(Suffix) \
    X(SequenceType) \
    X(SequenceLength) \
    X(FirstSequence) \
    X(Format) \
    X(SequenceStep) \
    X(DBCol) \
    X(Dither) \
    X(Flip) \
    X(SequenceCount) \
    X(Printable) \
    X(Locked) \
    X(BackGround) \
    X(ColorReverse) \
    X(UseDefaultDither) \
    X(Contrast) \
    X(guid_mirror_to) \
    X(guid_mirror_from)
