#include "Widgetry/GUI/ElisionTip.h"

#include <QString>
#include <QWidget>

namespace Zorv {
namespace GUI {

void UpdateElisionTip(QWidget* widget, QString const& whole, bool elided, bool& tipped)
{
    if (elided && widget->toolTip() != whole)
    {
        widget->setToolTip(whole);
        tipped = true;
    }
    else if (!elided && tipped)
    {
        widget->setToolTip(QString());
        tipped = false;
    }
}

} // namespace GUI
} // namespace Zorv
