// The label tab's choosers. A dialog is a page too: shown from inside a
// page's call it would wait on the engine that waits for the call to
// return, so these open once the call has returned and put the choice into
// the label themselves.
#include "automation/BridgeCall.h"
#include "automation/ICTessarynCtrl.h"

#include <QTimer>

namespace tessaryn {

void ICTessarynCtrl::ChooseLabelSetting(const QString& member)
{
    const BridgeCall call;
    const bool colour = member == QLatin1String("Color") || member == QLatin1String("BKColor");
    if (!colour && member != QLatin1String("BackGround"))
        return;
    QTimer::singleShot(0, this, [this, member, colour] {
        if (colour) {
            const QVariant current = member == QLatin1String("Color") ? get_Color() : get_BKColor();
            QString chosen = SelectColor(current.toString());
            if (chosen.isEmpty())
                return;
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
        publish();
        callPage(QStringLiteral("property"), QStringLiteral("reloadLabelsizeSetting"));
    });
}

} // namespace tessaryn
