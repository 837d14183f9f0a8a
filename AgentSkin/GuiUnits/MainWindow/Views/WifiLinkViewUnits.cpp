/*
 * Implements the Wi-Fi views that share a title link, a signal picture and a "Turn off" button.
 * The base class does the subscriptions, the wiring and the common texts; a subclass supplies a
 * Row, with the title's action and whether the picture follows the signal, and a ShowTitle that
 * picks text and colour. Property changes that affect the title lead back to updateLocalization,
 * which calls ShowTitle, and this in turn has WifiTitle build the rich text.
 */
#include "AgentSkin/GuiUnits/MainWindow/Views/WifiLinkViewUnits.h"

#include "AgentSkin/GUI/GrayButtonRow.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QLabel>

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

using namespace ViewDressing;
using Localization::VltResourceManager;
using System::Delegate;

namespace {

// Five pictures, each upper bound included: 25 gives level 1, 26 gives level 2, 75 gives level 3
// and 76 gives level 4. Zero and negative values give level 0, and values over 100 stay at level
// 4.
QPixmap const& WifiPicture(int percent)
{
    if (percent <= 0)
        return Resources()->WifiConnectionPixmapLevel0();
    if (percent <= 25)
        return Resources()->WifiConnectionPixmapLevel1();
    if (percent <= 50)
        return Resources()->WifiConnectionPixmapLevel2();
    if (percent <= 75)
        return Resources()->WifiConnectionPixmapLevel3();
    return Resources()->WifiConnectionPixmapLevel4();
}

} // namespace

// The order of the steps matters. The text is cut while still plain, because cutting escaped text
// could split an entity such as "&amp;" and would measure its letters instead of the single sign
// shown.
QString WifiTitle(GUI::Label* title, QString const& text, QColor const& colour, bool hyperlinked,
                  bool blanksForUnderscores)
{
    QString shown = text;
    // Only a link has its underscores replaced: "Home_Net" reads "Home Net" as a link and stays
    // "Home_Net" as plain text.
    if (hyperlinked && blanksForUnderscores)
        shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    // A rich text is not cut by the label itself: the name is, before it is
    // marked up, to the room the title's row gives it.
    title->ensurePolished();
    // The parent's width is used because the label's own may still reflect its earlier text. The
    // label was polished first so that the font measured below is the one its style gives it.
    int const room = title->parentWidget()->contentsRect().width();
    QString const fitted = title->fontMetrics().elidedText(shown, Qt::ElideRight, room);
    title->setToolTip(fitted == shown ? QString() : shown);
    // Escaped first and filled in one pass, so nothing in the text is read
    // as markup or as a place of the format.
    shown = fitted.toHtmlEscaped();
    // The two formats take their arguments in a different order: target, text, colour for the
    // link, but colour, text for the plain form. One arg call with all the values keeps a name
    // like "%1" from being filled in by a later one. The "#" is just a target for the link; the
    // click handler ignores it.
    if (hyperlinked)
        return Resources()->UrlTextFormat().arg(QStringLiteral("#"), shown, colour.name());
    return Resources()->TextFormat().arg(colour.name(), shown);
}

// The Row is copied, but titleAction remains a bare pointer, so it must point to text that
// outlives the unit, such as the literals the subclasses pass.
WifiLinkViewUnit::WifiLinkViewUnit(QString const& id, Row const& row) : ViewUnit(id), row_(row) {}

void WifiLinkViewUnit::Init()
{
    ViewUnit::Init();
    Subscribe(this, "IsNetworkNameHyperlinked",
              Delegate<void()>(this, &WifiLinkViewUnit::NetworkNameHyperlinked_Changed));
    Subscribe(this, "IsWifiTurnOffSupported",
              Delegate<void(QString const&, bool)>(this, &WifiLinkViewUnit::WifiTurnOffSupported_Changed));
}

void WifiLinkViewUnit::InitWidget()
{
    Ui_WifiLinkForm* ui = Form();
    if (ui == nullptr)
        return;
    TitleShadow(ui->TitleButton);
    ui->TitleButton->setAlignment(Qt::AlignTop);
    ui->WifiOffButton->setBorders(4, 4, 4, 4);
    ui->WifiOffButton->setImage(Resources()->GrayButtonPixmap_Normal(), Resources()->GrayButtonPixmap_Hover(),
                                Resources()->GrayButtonPixmap_Pressed(), QPixmap());
    // Views whose Row does not follow the signal keep the picture their form came with.
    if (row_.followsQuality)
        ShowQuality(AppProperty("WifiSignalQualityPercent").toInt());
    // Called directly with the present value, as the subscription alone would not set the button
    // until the property changes.
    WifiTurnOffSupported_Changed(QString(), AppProperty("IsWifiTurnOffSupported").toBool());
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    // The title is rich text, so it is the link inside it that reacts, not the whole label; shown
    // as plain text it has no link and starts nothing.
    new LinkActivatedSignalAdapterDelegate(
        ui->TitleButton, Delegate<void(QString const&)>(this, &WifiLinkViewUnit::TitleButton_LinkActivated));
    OnClick(ui->WifiOffButton, Delegate<void()>(this, &WifiLinkViewUnit::WifiOffButton_Clicked));
}

// Does not check Form() for null, so a caller must first make sure that the widget exists.
void WifiLinkViewUnit::ShowQuality(int percent)
{
    Form()->ConnectionIcon->setPixmap(WifiPicture(percent));
}

// Link and plain text are built from different formats, so the whole title is made again.
void WifiLinkViewUnit::NetworkNameHyperlinked_Changed()
{
    if (IsWidgetCreated())
        updateLocalization();
}

void WifiLinkViewUnit::WifiTurnOffSupported_Changed(QString const&, bool supported)
{
    if (IsWidgetCreated())
        Form()->WifiOffButton->setVisible(supported);
}

// ShowTitle is virtual, so this one method renews the title of each subclass. The hyperlink
// property is read on each call and not stored.
void WifiLinkViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Ui_WifiLinkForm* ui = Form();
    ShowTitle(*ui, AppProperty("IsNetworkNameHyperlinked").toBool());
    ui->WifiOffButton->setText(Texts()->MainWindow_OffButtonText.GetData()->value,
                               QColor(Resources()->GrayButtonTextColor2_Normal()),
                               QColor(Resources()->GrayButtonTextColor2_Hover()),
                               QColor(Resources()->GrayButtonTextColor2_Pressed()), GUI::DEFAULT_COLOR);
    GUI::FitGrayButtonRow({ui->WifiOffButton});
}

// The link's own target is not used; the action comes from the subclass's Row.
void WifiLinkViewUnit::TitleButton_LinkActivated(QString const&)
{
    Executable::Execute(row_.titleAction);
}

void WifiLinkViewUnit::WifiOffButton_Clicked()
{
    Executable::Execute("App.Actions.TurnOffWifiDevice");
}

VltWifiConnectedViewUnit::VltWifiConnectedViewUnit(QString const& id)
    : WifiLinkViewUnitOf(id, {"App.Actions.ShowNetworkCenter", true})
{
}

// The title here is the network's name, so besides the signal this view must follow
// "WifiNetworkName".
void VltWifiConnectedViewUnit::Init()
{
    using Unit = VltWifiConnectedViewUnit;
    Subscribe(this, "WifiSignalQualityPercent",
              Delegate<void(QString const&, int)>(this, &Unit::WifiSignalQualityPercent_Changed));
    Subscribe(this, "WifiNetworkName", Delegate<void()>(this, &Unit::WifiNetworkName_Changed));
    WifiLinkViewUnitOf::Init();
}

// Asks Form() instead of IsWidgetCreated, unlike the ready-to-connect view, which drops the value
// when there is no widget.
void VltWifiConnectedViewUnit::WifiSignalQualityPercent_Changed(QString const&, int percent)
{
    if (Form() != nullptr)
        ShowQuality(percent);
}

void VltWifiConnectedViewUnit::WifiNetworkName_Changed()
{
    if (IsWidgetCreated())
        updateLocalization();
}

// Sets the extra label that this form has in use, then leaves the title and the button to the base
// class.
void VltWifiConnectedViewUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    Form()->TitleLabel->setText(Texts()->WifiConnectedView_TitleLabelText.GetData()->value);
    WifiLinkViewUnitOf::updateLocalization();
}

// The last argument is true because this text is a network's name, where underscores often stand
// for blanks; the other views pass false for their translated texts.
void VltWifiConnectedViewUnit::ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked)
{
    ui.TitleButton->setText(WifiTitle(ui.TitleButton, AppProperty("WifiNetworkName").toString(),
                                      QColor(Resources()->ConnectedTitleButton_TextColor()), hyperlinked, true));
}

VltWifiReadyToConnectViewUnit::VltWifiReadyToConnectViewUnit(QString const& id)
    : WifiLinkViewUnitOf(id, {"App.Actions.ShowAvailableNetworks", true})
{
}

// The title is a fixed translated text, so only the signal needs a subscription beyond those of
// the base class.
void VltWifiReadyToConnectViewUnit::Init()
{
    Subscribe(this, "WifiSignalQualityPercent",
              Delegate<void(QString const&, int)>(this, &VltWifiReadyToConnectViewUnit::WifiSignalQualityPercent_Changed));
    WifiLinkViewUnitOf::Init();
}

void VltWifiReadyToConnectViewUnit::WifiSignalQualityPercent_Changed(QString const&, int percent)
{
    if (IsWidgetCreated())
        ShowQuality(percent);
}

void VltWifiReadyToConnectViewUnit::ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked)
{
    ui.TitleButton->setText(WifiTitle(ui.TitleButton,
                                      Texts()->MainWindow_WifiReadyToConnectView_TitleText.GetData()->value,
                                      QColor(Resources()->NotConnectedTitleButton_TextColor()), hyperlinked, false));
}

// The false goes with the lack of a "WifiSignalQualityPercent" subscription in this class. Setting
// it to true alone would draw the picture once in InitWidget and then never update it.
VltWifiNoNetworkViewUnit::VltWifiNoNetworkViewUnit(QString const& id)
    : WifiLinkViewUnitOf(id, {"App.Actions.ShowAvailableNetworks", false})
{
}

// Uses the same "not connected" colour as the ready-to-connect view; only the text differs.
void VltWifiNoNetworkViewUnit::ShowTitle(Ui_WifiLinkForm& ui, bool hyperlinked)
{
    ui.TitleButton->setText(WifiTitle(ui.TitleButton, Texts()->MainWindow_WifiNoNetworkView_TitleText.GetData()->value,
                                      QColor(Resources()->NotConnectedTitleButton_TextColor()), hyperlinked, false));
}

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
