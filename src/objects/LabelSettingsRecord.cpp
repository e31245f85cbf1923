/*
 * Keeps one table of label settings, and every operation on them walks it. write stores each row
 * under its key, and read checks ranges and fills fallbacks for empty text. readAsSent takes
 * single values from the new-label page, resetForNewLabel restores defaults, and namesRequiredKeys
 * screens raw text. Each row points at a LabelSettings member, so a new setting needs only a new
 * row, not a change to the loops. Lengths are held in hundredths of a dot in memory and in whole
 * dots in the file.
 */
#include "objects/LabelSettingsRecord.h"

#include "objects/ColourMode.h"
#include "objects/JsonRules.h"

namespace tessaryn {

namespace {

using Kind = LabelSettingsKey::Kind;
using L = LabelSettings;

// Lengths are bounded in whole dots, so the largest length member read is kMaxSideDots * 100.
constexpr int kSideDots = LabelSettings::kMaxSideDots;

// Width, height and margins: 0 to kSideDots dots, reset for a new label. They are not marked
// onNewLabelPage, so readAsSent never receives them.
constexpr LabelSettingsKey side(const char* key, int L::*member)
{
    return {.key = key, .kind = Kind::Length, .number = member, .min = 0, .max = kSideDots,
            .resetForNewLabel = true};
}

// A flag that a new label resets to its default and that the new-label page sends.
constexpr LabelSettingsKey newLabelFlag(const char* key, bool L::*member)
{
    return {.key = key, .kind = Kind::Flag, .flag = member, .resetForNewLabel = true, .onNewLabelPage = true};
}

// Text the new-label page sends that a new label keeps from the last one; whenEmpty supplies the
// text read in place of an empty value.
constexpr LabelSettingsKey pageText(const char* key, QString L::*member, const char* whenEmpty = nullptr)
{
    return {.key = key, .kind = Kind::Text, .text = member, .whenEmpty = whenEmpty, .onNewLabelPage = true};
}

// Sizes and margins first, as the settings pages show them; the stored
// text is sorted by key whatever the order here.
const LabelSettingsKey kKeys[] = {
    side("width", &L::width),
    side("height", &L::height),
    {.key = "dpi", .kind = Kind::Number, .number = &L::dpi, .min = 1, .max = LabelSettings::kMaxDpi,
     .required = true, .resetForNewLabel = true, .onNewLabelPage = true},
    {.key = "autoWidth", .kind = Kind::Flag, .flag = &L::autoWidth, .required = true, .resetForNewLabel = true,
     .onNewLabelPage = true},
    newLabelFlag("hotThrink", &L::hotThrink),
    newLabelFlag("autoMirror", &L::autoMirror),
    newLabelFlag("printCutLine", &L::printCutLine),
    {.key = "dither", .kind = Kind::Number, .number = &L::dither, .resetForNewLabel = true, .onNewLabelPage = true},
    {.key = "contrast", .kind = Kind::Number, .number = &L::contrast},
    side("left_margin", &L::leftMargin),
    side("top_margin", &L::topMargin),
    side("right_margin", &L::rightMargin),
    side("bottom_margin", &L::bottomMargin),
    {.key = "direction", .kind = Kind::Number, .number = &L::direction, .required = true,
     .resetForNewLabel = true, .onNewLabelPage = true},
    {.key = "printerType", .kind = Kind::Text, .text = &L::printerType, .required = true, .onNewLabelPage = true},
    pageText("bkcolor", &L::bkcolor, "#ffffff"),
    pageText("color", &L::color, "#000000"),
    {.key = "colormode", .kind = Kind::Text, .text = &L::colormode, .whenEmpty = "白底黑字",
     .readAs = &ColourMode::key, .onNewLabelPage = true},
    pageText("background", &L::background),
    {.key = "datafile", .kind = Kind::Text, .text = &L::datafile},
};

} // namespace

std::span<const LabelSettingsKey> LabelSettingsRecord::keys()
{
    return kKeys;
}

// A plain substring test on the whole text: a key found anywhere counts, even inside a value or a
// longer key. A text lacking any one of dpi, autoWidth, direction or printerType fails.
bool LabelSettingsRecord::namesRequiredKeys(const QString& text)
{
    for (const LabelSettingsKey& row : kKeys) {
        if (row.required && !text.contains(QLatin1String(row.key)))
            return false;
    }
    return true;
}

void LabelSettingsRecord::write(const LabelSettings& label, Json::Value& root)
{
    for (const LabelSettingsKey& row : kKeys) {
        Json::Value& value = root[row.key];
        switch (row.kind) {
        // Integer division truncates: 5050 hundredths is written as 50 dots and reads back as
        // 5000.
        case Kind::Length: value = label.*row.number / 100; break;
        case Kind::Number: value = label.*row.number; break;
        case Kind::Flag: value = JsonRules::flag(label.*row.flag); break;
        case Kind::Text: value = (label.*row.text).toStdString(); break;
        }
    }
}

void LabelSettingsRecord::readAsSent(const LabelSettingsKey& row, const Json::Value& value, LabelSettings& label,
                                     JsonRules& rules)
{
    switch (row.kind) {
    case Kind::Length: break; // the page sends sizes with units: its reader scales them
    case Kind::Number: label.*row.number = rules.toInt(value); break;
    case Kind::Flag: label.*row.flag = rules.toBool(value); break;
    case Kind::Text: label.*row.text = rules.toText(value); break;
    }
}

bool LabelSettingsRecord::read(const Json::Value& root, LabelSettings& label, JsonRules& rules)
{
    // An out-of-range value does not stop the loop, so every other setting is still read.
    bool fits = true;
    for (const LabelSettingsKey& row : kKeys) {
        const Json::Value& value = root[row.key];
        switch (row.kind) {
        case Kind::Length:
        case Kind::Number: {
            // Checked before scaling: no value of the file can overflow the
            // stored hundredths.
            const int read = rules.toInt(value);
            if (read < row.min || read > row.max) {
                fits = false;
                // The refused value is zeroed rather than clamped to the row's range.
                label.*row.number = 0;
            } else {
                label.*row.number = row.kind == Kind::Length ? read * 100 : read;
            }
            break;
        }
        case Kind::Flag: label.*row.flag = rules.toBool(value); break;
        case Kind::Text: {
            QString text = rules.toText(value);
            // The fallback is applied before readAs, so a default passes through the same reading
            // as stored text.
            if (text.isEmpty() && row.whenEmpty)
                text = QString::fromUtf8(row.whenEmpty);
            if (row.readAs)
                text = row.readAs(text);
            label.*row.text = text;
            break;
        }
        }
    }
    // Row ranges bound single values only; withinLimits judges the settings together.
    return fits && label.withinLimits();
}

void LabelSettingsRecord::resetForNewLabel(LabelSettings& label)
{
    // Default-constructed, so the defaults are exactly the member initialisers of LabelSettings.
    const LabelSettings defaults;
    for (const LabelSettingsKey& row : kKeys) {
        if (!row.resetForNewLabel)
            continue;
        switch (row.kind) {
        case Kind::Length:
        case Kind::Number: label.*row.number = defaults.*row.number; break;
        case Kind::Flag: label.*row.flag = defaults.*row.flag; break;
        case Kind::Text: label.*row.text = defaults.*row.text; break;
        }
    }
    // Runs after the loop, so it works on the dpi and margins just reset.
    label.applyDefaultMargins();
}

} // namespace tessaryn
