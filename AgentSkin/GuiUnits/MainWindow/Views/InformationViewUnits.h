#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/InformationViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// A view that only tells a state: it dresses its widget once and writes its
// texts again on every language change.
template <typename Widget>
class InformationViewUnit : public TypedViewUnit<Widget>
{
public:
    using TypedViewUnit<Widget>::TypedViewUnit;

    void updateLocalization() override
    {
        if (!this->IsWidgetCreated())
            return;
        if (Widget* view = this->View())
            Retext(view->ui);
    }

protected:
    using Form = decltype(Widget::ui);

    void InitWidget() override
    {
        if (Widget* view = this->View())
            Dress(view->ui);
        updateLocalization();
    }
    virtual void Dress(Form&) {}
    virtual void Retext(Form& ui) = 0;
};

class VltInitViewUnit : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedInitView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltApplicationCorruptedViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedApplicationCorruptedView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltDeviceAbsentViewUnit : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedDeviceAbsentView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltHardwareOffViewUnit : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedHardwareOffView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Retext(Form& ui) override;
};

class VltWifiHardwareOffViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedWifiHardwareOffView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Retext(Form& ui) override;
};

class VltSimAbsentViewUnit : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedSimAbsentView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Retext(Form& ui) override;
};

class VltSimNotSupportedViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedSimNotSupportedView>
{
public:
    using InformationViewUnit::InformationViewUnit;

protected:
    void Retext(Form& ui) override;
};

class VltServiceStoppedViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedServiceStoppedView>
{
public:
    using InformationViewUnit::InformationViewUnit;
    void StartButton_Clicked();

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltPermissionDeniedViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedPermissionDeniedView>
{
public:
    using InformationViewUnit::InformationViewUnit;
    void RefreshButton_Clicked();

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltSoftwareOffViewUnit : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedSoftwareOffView>
{
public:
    using InformationViewUnit::InformationViewUnit;
    void OnButton_Clicked();

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

class VltWifiSoftwareOffViewUnit
    : public InformationViewUnit<GUI::DetailedMainWindow::Views::VltDetailedWifiSoftwareOffView>
{
public:
    using InformationViewUnit::InformationViewUnit;
    void WifiOnButton_Clicked();

protected:
    void Dress(Form& ui) override;
    void Retext(Form& ui) override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
