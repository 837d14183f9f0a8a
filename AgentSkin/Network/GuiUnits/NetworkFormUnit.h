#pragma once

#include "Widgetry/GuiUnits/GuiFormUnit.h"

#include <QPixmap>

namespace Zorv {
namespace GUI {
class Button;
class DialogForm;
} // namespace GUI

namespace Network {
namespace GuiUnits {

// What the five network forms share: the parent window, the default position,
// the close and cancel buttons, the frame's pictures and captions, and the
// colourise bracket around a modal show.
class NetworkFormUnit : public Zorv::GuiUnits::GuiFormUnit
{
public:
    explicit NetworkFormUnit(QString const& id);

    void Init() override;

    // Centres the form on its parent's window; a form without one stays where it is.
    static void AdjustDefaultFormPosition(QWidget* form);
    void CloseButton_Clicked();
    void CancelButton_Clicked();

protected:
    struct ButtonImages
    {
        QPixmap normal;
        QPixmap hover;
        QPixmap pressed;
        QPixmap disabled;
    };

    QWidget* CreateWidget() override;
    virtual QWidget* MakeForm(QWidget* parent, QString const& id) = 0;
    // The form's own nodes, between the base unit's and the standard form nodes.
    virtual void AddFormSubscriptions() = 0;

    // The background, the close pictures and the images of the two text buttons.
    static void SetUpFrame(Zorv::GUI::DialogForm* form, Zorv::GUI::Button* closeButton, Zorv::GUI::Button* okButton,
                           ButtonImages const& okImages, Zorv::GUI::Button* cancelButton, ButtonImages const& cancelImages);
    static void LocalizeFrame(Zorv::GUI::Button* closeButton, Zorv::GUI::Button* okButton, QString const& okText,
                              Zorv::GUI::Button* cancelButton, QString const& cancelText);
    void ConnectFrameButtons(Zorv::GUI::Button* closeButton, Zorv::GUI::Button* cancelButton);
    // The framework's modal run inside the colourise effect.
    int ShowModalWithEffects();
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
