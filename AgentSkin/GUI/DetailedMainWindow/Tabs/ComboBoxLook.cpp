#include "AgentSkin/GUI/DetailedMainWindow/Tabs/ComboBoxLook.h"

#include "Basis/System/Assert.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

void NoFocusProxyStyle::drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                                      QWidget const* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

void FixComboboxListWidth(QComboBox* comboBox)
{
    if (ALARM_IF(comboBox == NULL))
        return;
    QAbstractItemView* view = comboBox->view();
    if (view == nullptr)
        return;
    view->setTextElideMode(Qt::ElideNone);
    view->setMinimumWidth(view->sizeHintForColumn(0) + 3);
}
