#pragma once

#include "Widgetry/GUI/ButtonBase.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>

class QLabel;

namespace Zorv {
namespace GUI {

// The default text colour; passed itself as a disabled colour it means the normal one.
extern QColor const DEFAULT_COLOR;

// An image button: a nine-slice image per state, a text label named
// "TextLabel" drawn in the state's colour, and an icon per state.
class Button : public ButtonBase
{
    Q_OBJECT

public:
    explicit Button(QWidget* parent);

    // A null disabled image means the normal one.
    void setImage(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled);
    // The images' unscaled borders.
    void setBorders(int left, int right, int top, int bottom);
    void setIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled);
    void setText(QString const& text, QColor const& normal, QColor const& hover, QColor const& pressed,
                 QColor const& disabled = DEFAULT_COLOR);
    QString text() const { return text_; }
    void setTextAlignment(Qt::Alignment alignment);
    void setTextIndent(int indent);
    // The gap between the icon and the text.
    void setIconIndent(int indent);
    // Text shadows are not drawn on this platform.
    void setTextShadow(QPointF const& offset, unsigned argb);

    QLabel* textLabel() const { return textLabel_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void stateChanged(STATE state) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLayers();

    QLabel* imageLabel_;
    QLabel* textLabel_;
    QLabel* iconLabel_;
    QPixmap images_[4];
    QPixmap icons_[4];
    QColor colors_[4];
    QString text_;
    int borders_[4];
    int iconIndent_;
};

} // namespace GUI
} // namespace Zorv
