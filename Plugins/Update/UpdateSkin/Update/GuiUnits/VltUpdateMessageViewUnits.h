#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFirmwareUpdatingViewUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateInformationalViewUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateQuestionViewUnit.h"

namespace Zorv {
namespace Update {
namespace GUI {
class VltUpdateFormFirmwareUpdatingView;
class VltUpdateFormInformationalView;
class VltUpdateFormQuestionView;
} // namespace GUI

namespace GuiUnits {

// "App.UpdateForm.Views.InformationalView" as the skin draws it: OK fires
// "Controls.OkButton.Events.Clicked", a link in the message
// "Controls.TextLabel.Events.LinkClicked". The OK button always shows.
class VltUpdateInformationalViewUnit : public UpdateInformationalViewUnit
{
public:
    explicit VltUpdateInformationalViewUnit(QString const& id);
    ~VltUpdateInformationalViewUnit() override;

    void ShowButton(bool show) override;
    void SetText(QString const& text, QString const& additional) override;
    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // The view once made, else null without a report.
    GUI::VltUpdateFormInformationalView* View();
};

// "App.UpdateForm.Views.QuestionView" as the skin draws it: Yes and No fire
// their "Events.Clicked", a link in the message
// "Controls.TextLabel.Events.LinkClicked".
class VltUpdateQuestionViewUnit : public UpdateQuestionViewUnit
{
public:
    explicit VltUpdateQuestionViewUnit(QString const& id);
    ~VltUpdateQuestionViewUnit() override;

    void SetText(QString const& text, QString const& additional) override;
    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::VltUpdateFormQuestionView* View();
};

// "App.UpdateForm.Views.FirmwareUpdatingView" as the skin draws it: the
// animation has no timer of its own, the update core steps it.
class VltUpdateFirmwareUpdatingViewUnit : public UpdateFirmwareUpdatingViewUnit
{
public:
    explicit VltUpdateFirmwareUpdatingViewUnit(QString const& id);
    ~VltUpdateFirmwareUpdatingViewUnit() override;

    void ResetProgress() override;
    void OnProgress() override;
    void SetText(QString const& text, QString const& additional) override;
    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::VltUpdateFormFirmwareUpdatingView* View();
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
