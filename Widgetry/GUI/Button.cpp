#include "Widgetry/GUI/Button.h"

#include "Widgetry/GUI/PixmapHelper.h"

#include <QLabel>

namespace Zorv {
namespace GUI {

QColor const DEFAULT_COLOR(Qt::black);

Button::Button(QWidget* parent)
    : ButtonBase(parent), imageLabel_(new QLabel(this)), textLabel_(new QLabel(this)), iconLabel_(new QLabel(this)),
      borders_{0, 0, 0, 0}, iconIndent_(0)
{
    textLabel_->setObjectName("TextLabel");
    textLabel_->setTextFormat(Qt::RichText);
    textLabel_->setAlignment(Qt::AlignCenter);
    for (QLabel* layer : {imageLabel_, textLabel_, iconLabel_})
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Button::setImage(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled)
{
    setStateImages(images_, normal, hover, pressed, disabled);
    updateLayers();
}

void Button::setBorders(int left, int right, int top, int bottom)
{
    borders_[0] = left;
    borders_[1] = right;
    borders_[2] = top;
    borders_[3] = bottom;
    updateLayers();
}

void Button::setIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled)
{
    setStateImages(icons_, normal, hover, pressed, disabled);
    updateLayers();
}

void Button::setText(QString const& text, QColor const& normal, QColor const& hover, QColor const& pressed,
                     QColor const& disabled)
{
    text_ = text;
    colors_[STATE_Normal] = normal;
    colors_[STATE_Hover] = hover;
    colors_[STATE_Pressed] = pressed;
    colors_[STATE_Disabled] = &disabled == &DEFAULT_COLOR ? normal : disabled;
    updateLayers();
    updateGeometry();
}

void Button::setTextAlignment(Qt::Alignment alignment)
{
    textLabel_->setAlignment(alignment);
}

void Button::setTextIndent(int indent)
{
    textLabel_->setIndent(indent);
}

void Button::setIconIndent(int indent)
{
    iconIndent_ = indent;
    updateLayers();
}

void Button::setTextShadow(QPointF const&, unsigned) {}

QSize Button::minimumSizeHint() const
{
    QSize const text = textLabel_->sizeHint();
    int const left = iconLabel_->isHidden() ? borders_[0] : iconLabel_->sizeHint().width() + iconIndent_;
    return QSize(left + text.width() + borders_[1], text.height());
}

QSize Button::sizeHint() const
{
    return minimumSizeHint().expandedTo(images_[STATE_Normal].size());
}

void Button::stateChanged(STATE)
{
    updateLayers();
}

void Button::resizeEvent(QResizeEvent* event)
{
    ButtonBase::resizeEvent(event);
    updateLayers();
}

void Button::updateLayers()
{
    STATE const current = state();
    imageLabel_->setGeometry(rect());
    imageLabel_->setPixmap(PixmapHelper::ResizePixmap(true, images_[current], size(), borders_[0], borders_[1],
                                                      borders_[2], borders_[3]));
    QPixmap const& icon = icons_[current];
    iconLabel_->setVisible(!icon.isNull());
    iconLabel_->setPixmap(icon);
    iconLabel_->setGeometry(QRect(QPoint(0, (height() - icon.height()) / 2), icon.size()));
    // The text keeps inside the image's borders, clear of the button's edges.
    int const textLeft = icon.isNull() ? borders_[0] : icon.width() + iconIndent_;
    textLabel_->setGeometry(rect().adjusted(textLeft, 0, -borders_[1], 0));
    textLabel_->setText(QString("<FONT COLOR=%2>%1</FONT>").arg(text_, colors_[current].name()));
}

} // namespace GUI
} // namespace Zorv
