/*
 * The empty body replaces QItemDelegate's focus painting; other drawing stays inherited.
 */
#include "Plugins/Messages/MessagesSkin/GUI/DetailedMainWindow/Tabs/NoFocusItemDelegate.h"

void NoFocusItemDelegate::drawFocus(QPainter*, QStyleOptionViewItem const&, QRect const&) const {}
