#include "objects/FontSubstitutions.h"

#include <QFont>
#include <QStringList>

namespace tessaryn {

namespace {

struct Substitution {
    const char* windowsName;
    // The list is split on commas with no trimming, so the names must not have spaces around the
    // commas.
    const char* standIns; // comma-separated, best first
};

const Substitution kSubstitutions[] = {
    {"黑体", "WenQuanYi Zen Hei,Noto Sans CJK SC"},
    {"微软雅黑", "WenQuanYi Zen Hei,Noto Sans CJK SC"},
    {"Microsoft YaHei", "WenQuanYi Zen Hei,Noto Sans CJK SC"},
    {"SimHei", "WenQuanYi Zen Hei,Noto Sans CJK SC"},
    {"宋体", "AR PL UMing CN,AR PL UMing TW,WenQuanYi Zen Hei"},
    {"新宋体", "AR PL UMing CN,AR PL UMing TW,WenQuanYi Zen Hei"},
    {"华文宋体", "AR PL UMing CN,AR PL UMing TW,WenQuanYi Zen Hei"},
    {"SimSun", "AR PL UMing CN,AR PL UMing TW,WenQuanYi Zen Hei"},
    {"楷体", "AR PL UKai CN,AR PL UMing CN,WenQuanYi Zen Hei"},
    {"华文楷体", "AR PL UKai CN,AR PL UMing CN,WenQuanYi Zen Hei"},
    {"隶书", "AR PL UMing CN,WenQuanYi Zen Hei"},
    {"Arial", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Reference Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans,DejaVu Sans"},
    {"Verdana", "DejaVu Sans,Liberation Sans"},
    {"Impact", "Liberation Sans Narrow,Liberation Sans"},
    {"Batang", "AR PL UMing CN,Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

} // namespace

void installFontSubstitutions()
{
    // Each table entry becomes one insertSubstitutions call. The list keeps its best-first order.
    for (const Substitution& s : kSubstitutions)
        QFont::insertSubstitutions(QString::fromUtf8(s.windowsName),
                                   QString::fromUtf8(s.standIns).split(QLatin1Char(',')));
}

} // namespace tessaryn
