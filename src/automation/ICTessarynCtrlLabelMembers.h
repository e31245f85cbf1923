#pragma once

// The label settings the control object gives the pages as properties, one
// line each: the header declares the property and its get_/set_ pair from
// this list and the source defines the pair from it. Each name is a row of
// LabelSettingPuts, which says how the setting is read and stored.
#define TESSARYN_LABEL_MEMBERS(X) \
    X(printerType) \
    X(DPI) \
    X(width) \
    X(height) \
    X(AutoWidth) \
    X(Direction) \
    X(LeftMargin) \
    X(TopMargin) \
    X(RightMargin) \
    X(BottomMargin) \
    X(ClipOutOfLabel) \
    X(Dither) \
    X(Contrast) \
    X(BKColor) \
    X(Color) \
    X(ColorMode) \
    X(BackGround) \
    X(HotThrink) \
    X(autoMirror) \
    X(printCutLine)
