#pragma once

#include <QObject>

namespace Zorv {
namespace Network {
namespace GUI {
class VltOpenSmsForm;
} // namespace GUI

namespace GuiUnits {
class VltOpenSmsFormUnit;

namespace Private {

// One open-SMS window's answers to its buttons and close requests, a child
// of the window.
class OpenSmsFormWrapper : public QObject
{
    Q_OBJECT

public:
    OpenSmsFormWrapper(VltOpenSmsFormUnit* unit, QString const& key);

    void CloseButton_Clicked();
    void MinimizeButton_Clicked();
    void Form_BeforeClosing();

private:
    GUI::VltOpenSmsForm* form_;
};

} // namespace Private
} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
