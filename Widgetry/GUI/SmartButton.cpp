#include "Widgetry/GUI/SmartButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Zorv {
namespace GUI {

SmartButton::SmartButton(QWidget* parent)
    : ButtonBase(parent), textLabel_(new QLabel(this)), left_{new QLabel(this), {}}, right_{new QLabel(this), {}}
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left_.label);
    layout->addWidget(textLabel_, 1);
    layout->addWidget(right_.label);
    // A button without a text is as large as its icons: an empty label would
    // still take the layout's spacing beside them.
    for (QLabel* label : {left_.label, right_.label, textLabel_})
        label->hide();
    textLabel_->setAlignment(Qt::AlignCenter);
}

QString SmartButton::text() const
{
    return textLabel_->text();
}

void SmartButton::setText(QString const& text)
{
    textLabel_->setText(text);
    textLabel_->setVisible(!text.isEmpty());
    adjustSize();
}

void SmartButton::setLeftIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed,
                              QPixmap const& disabled)
{
    setIcon(left_, Qt::AlignLeft, normal, hover, pressed, disabled);
}

void SmartButton::setRightIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed,
                               QPixmap const& disabled)
{
    setIcon(right_, Qt::AlignRight, normal, hover, pressed, disabled);
}

void SmartButton::setTextShadow(QPointF const&, unsigned) {}

void SmartButton::setIcon(Icon& icon, Qt::Alignment side, QPixmap const& normal, QPixmap const& hover,
                          QPixmap const& pressed, QPixmap const& disabled)
{
    setStateImages(icon.images, normal, hover, pressed, disabled);
    icon.label->show();
    textLabel_->setAlignment(side | Qt::AlignVCenter);
    showState(icon);
    adjustSize();
}

void SmartButton::stateChanged(STATE)
{
    showState(left_);
    showState(right_);
}

void SmartButton::showState(Icon& icon)
{
    icon.label->setPixmap(icon.images[state()]);
}

} // namespace GUI
} // namespace Zorv
