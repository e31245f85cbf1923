// The label tab's choosers: they open once the page's call has returned and
// put the choice into the label themselves.
#include "automation/BridgeCall.h"
#include "automation/ICTessarynCtrl.h"
#include "objects/BoxCatalog.h"


namespace tessaryn {

void ICTessarynCtrl::ChooseLabelSetting(const QString& member)
{
    const BridgeCall call;
    // Only "Color", "BKColor" and "BackGround" open a chooser; any other member returns at once
    // with nothing scheduled.
    const bool colour = member == QLatin1String("Color") || member == QLatin1String("BKColor");
    if (!colour && member != QLatin1String("BackGround"))
        return;
    // The dialog opens only after the page's call has answered, because a chooser returns only
    // once its dialog closes; member and colour are captured by value for that later run.
    BridgeCall::afterReturn(this, [this, member, colour] {
        if (colour) {
            const QVariant current = member == QLatin1String("Color") ? get_Color() : get_BKColor();
            QString chosen = SelectColor(current.toString());
            // An empty answer means the chooser was cancelled, so the label keeps its colour.
            if (chosen.isEmpty())
                return;
            // An answer such as "ff0000" is stored as "#ff0000"; one already starting with '#' is
            // kept as it is.
            if (!chosen.startsWith(QLatin1Char('#')))
                chosen.prepend(QLatin1Char('#'));
            if (member == QLatin1String("Color"))
                set_Color(chosen);
            else
                set_BKColor(chosen);
        } else {
            const QString chosen = SelectBackgroundImage();
            if (chosen.isEmpty())
                return;
            set_BackGround(chosen);
        }
        // Pages hear of the change first, then the property page reloads its label-size settings.
        publish();
        callPage(QStringLiteral("property"), QStringLiteral("reloadLabelsizeSetting"));
    });
}

QVariantList ICTessarynCtrl::BoxNames()
{
    QVariantList out;
    // One {name, pieces} map per catalog box, in the catalog's order.
    for (const BoxCatalog::Box& box : BoxCatalog::boxes())
        out << QVariantMap{{QStringLiteral("name"), box.name}, {QStringLiteral("pieces"), box.pieces}};
    return out;
}

} // namespace tessaryn
