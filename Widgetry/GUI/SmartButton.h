#pragma once

#include "Widgetry/GUI/ButtonBase.h"

#include <QPixmap>
#include <QPointF>

class QLabel;

namespace Zorv {
namespace GUI {

// A text button with optional left and right icons that follow its state.
class SmartButton : public ButtonBase
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit SmartButton(QWidget* parent);

    QString text() const;
    void setText(QString const& text);
    // Each shows its icon (an empty disabled image means the normal one) and
    // puts the text on the icon's side, vertically centred.
    void setLeftIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled);
    void setRightIcon(QPixmap const& normal, QPixmap const& hover, QPixmap const& pressed, QPixmap const& disabled);
    // Text shadows are not drawn on this platform.
    void setTextShadow(QPointF const& offset, unsigned argb);

protected:
    void stateChanged(STATE state) override;

private:
    struct Icon
    {
        QLabel* label;
        QPixmap images[4];
    };

    void setIcon(Icon& icon, Qt::Alignment side, QPixmap const& normal, QPixmap const& hover,
                 QPixmap const& pressed, QPixmap const& disabled);
    void showState(Icon& icon);

    QLabel* textLabel_;
    Icon left_;
    Icon right_;
};

} // namespace GUI
} // namespace Zorv
