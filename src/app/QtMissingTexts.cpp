/*
 * Looks up a fixed table of Qt texts, comparing context and source text exactly, and returns the
 * Chinese text. The disambiguation and count are not used. A null argument or a pair not in the
 * table gives an empty string, and Qt then asks its other translators.
 */
#include "app/QtMissingTexts.h"

#include <cstring>

namespace tessaryn {

namespace {

struct Row {
    const char* context;
    const char* source;
    const char* chinese;
};

const Row kRows[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
    {"QAbstractFileIconProvider", "Unknown", "未知"},
};

} // namespace

QString QtMissingTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return QString();
    for (const Row& row : kRows) {
        if (std::strcmp(context, row.context) == 0 && std::strcmp(sourceText, row.source) == 0)
            return QString::fromUtf8(row.chinese);
    }
    return QString();
}

} // namespace tessaryn
