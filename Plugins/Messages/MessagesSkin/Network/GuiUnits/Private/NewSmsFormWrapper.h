#pragma once

#include <QObject>
#include <QString>

namespace Zorv {
namespace Network {
namespace GUI {
class VltNewSmsForm;
} // namespace GUI

namespace GuiUnits {
class VltNewSmsFormUnit;

namespace Private {

// One new-SMS window's behaviour, a child of the window: whether Send is
// enabled, the send event, closing and minimising.
class NewSmsFormWrapper : public QObject
{
    Q_OBJECT

public:
    NewSmsFormWrapper(VltNewSmsFormUnit* unit, QString const& key);

    // Send only for a number with a digit while the states allow sending.
    void ValidateControls();
    void States_Changed();
    void NetworkTechnology_Changed();
    void PhoneNumberEdit_TextChanged(QString const& text);
    void SendButton_Clicked();
    void CloseButton_Clicked();
    void MinimizeButton_Clicked();
    void Form_BeforeClosing();

private:
    VltNewSmsFormUnit* unit_;
    QString key_;
    GUI::VltNewSmsForm* form_;
};

} // namespace Private
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
