#pragma once

#include <QItemDelegate>

// The messages table's cells, without the focus rectangle.
class NoFocusItemDelegate : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawFocus(QPainter* painter, QStyleOptionViewItem const& option, QRect const& rect) const override;
};
