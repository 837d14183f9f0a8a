#pragma once

#include <QFrame>
#include <QPixmap>

namespace Zorv {
namespace GUI {

// A frame that acts as a button: hover, press and disabled states, and
// clicked() on a left release inside it.
class ButtonBase : public QFrame
{
    Q_OBJECT

public:
    enum STATE
    {
        STATE_Normal = 0,
        STATE_Hover = 1,
        STATE_Pressed = 2,
        STATE_Disabled = 3
    };

    explicit ButtonBase(QWidget* parent);

    STATE state() const { return state_; }
    // Emits clicked() whether or not the button is enabled.
    void click();

signals:
    void clicked();

protected:
    // Fills one image per state; a null disabled image means the normal one.
    static void setStateImages(QPixmap (&images)[4], QPixmap const& normal, QPixmap const& hover,
                               QPixmap const& pressed, QPixmap const& disabled);
    // Called after every change of state.
    virtual void stateChanged(STATE state);

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setState(STATE state);

    STATE state_;
};

} // namespace GUI
} // namespace Zorv
