#pragma once

#include "AgentSkin/Network/GuiUnits/NetworkFormUnit.h"

#include <QList>

class QLabel;

namespace Zorv {
namespace GUI {
class LineEdit;
} // namespace GUI

namespace Network {
namespace GuiUnits {

// The behaviour the three SIM code forms share. One request goes out per OK:
// while it waits for its answer OK and Return stay off, whatever is typed, and
// only an answer that finds the form waiting acts on it. The typed codes go
// nowhere but into the request.
class PinFormUnit : public NetworkFormUnit
{
public:
    explicit PinFormUnit(QString const& id);

    void Show() override;
    int ShowModal() override;
    void Hide() override;
    void updateLocalization() override;

    // Empties the fields, focuses the first one and disables OK.
    void Clear();
    // The title, its shadow and the window title.
    void SetTitle(QString const& text);

    void OkButton_Clicked();
    void LineEdit_TextChanged(QString const& text);
    void App_RequestFailed();
    void App_RequestSucceeded();
    void States_Changed();
    void TriesRemained_Changed(QString const& propertyName, int value);

protected:
    struct CodeField
    {
        Zorv::GUI::LineEdit* edit;
        bool puk;
    };
    // The current widget's controls; the first tooltip tells of a failed request.
    struct Controls
    {
        Zorv::GUI::DialogForm* form = nullptr;
        Zorv::GUI::Button* closeButton = nullptr;
        Zorv::GUI::Button* okButton = nullptr;
        Zorv::GUI::Button* cancelButton = nullptr;
        QList<CodeField> fields;
        QList<Zorv::GUI::Button*> errorTooltips;
        QLabel* triesLine = nullptr;
        QLabel* title = nullptr;
        QLabel* titleShadow = nullptr;
    };

    // The frame's steps around the fields' and tooltips' set-up.
    void InitWidget() override;
    // Makes the widget when there is none; no form when it is of another class.
    virtual Controls FormControls() = 0;
    virtual ButtonImages OkImages() const = 0;
    virtual ButtonImages CancelImages() const = 0;
    // The text buttons' pictures of the forms that send a PIN or PUK alone.
    static ButtonImages PinRequestOkImages();
    static ButtonImages PinRequestCancelImages();
    // The captions, labels and title in the current language.
    virtual void LocalizeForm(Controls const& controls) = 0;
    // False when nothing may be sent; the form has then said why.
    virtual bool CheckBeforeSending(Controls const& controls) = 0;
    virtual void SendRequest(Controls const& controls) = 0;
    virtual QString FailureText() const = 0;
    // The line for one try or more.
    virtual QString TriesText(int tries) const = 0;
    virtual QString TriesProperty() const = 0;
    virtual bool StatesKeepForm(int appState, int mainState) const = 0;

    // Grows to the left from a fixed right edge.
    static void ShowErrorTooltip(Zorv::GUI::Button* tooltip, QString const& text);
    static void HideErrorTooltips(Controls const& controls);
    // The new PIN and its confirmation, the second and third fields, are the
    // same; else the second tooltip says so and the confirmation takes the focus.
    static bool NewPinsMatch(Controls const& controls, QString const& mismatchText);
    static void ClearFields(Controls const& controls);
    // Running, with the device in a state where the SIM's PIN can be used.
    static bool StatesAllowPinUse(int appState, int mainState);
    // 0 when the property is missing.
    static int AppInteger(QString const& name);

private:
    static void SetUpCodeControls(Controls const& controls);
    static bool IsComplete(Controls const& controls);
    void ConnectControls(Controls const& controls);
    void ShowTries();
    bool IsWaiting();
    void PrepareOpening();
    bool waiting_;
};

// A SIM code form's text, asked anew at each reading.
#define PIN_FORM_TEXT(key) (::Zorv::Localization::VltLocalizationManager::GetInstance()->key.GetData()->value)

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
