#include "Widgetry/GUI/ElidingComboBox.h"

#include "Widgetry/GUI/ElisionTip.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Zorv {
namespace GUI {

namespace {

// The styles draw the text a pixel in from either side of the edit field.
int const TextInset = 2;

} // namespace

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect const field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - TextInset);
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    UpdateElisionTip(this, currentText(), option.currentText != currentText(), elisionTip_);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace GUI
} // namespace Zorv
