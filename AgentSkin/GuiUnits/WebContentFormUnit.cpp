#include "AgentSkin/GuiUnits/WebContentFormUnit.h"

#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/PixmapHelper.h"
#include "Widgetry/GUI/SmartButton.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QScreen>
#include <QVBoxLayout>

namespace Zorv {
namespace GuiUnits {

using Forms::WebContentForm;

WebContentFormUnit::WebContentFormUnit(QString const& id, Forms::WebContentFormKind const& kind)
    : GuiFormUnit(id), kind_(kind)
{
}

void WebContentFormUnit::Init()
{
    GuiFormUnit::Init();
    AddFormNodes(true);
}

QWidget* WebContentFormUnit::CreateWidget()
{
    return new WebContentForm(GetNode() == nullptr ? QString() : GetNode()->GetNodePath(), kind_);
}

void WebContentFormUnit::InitWidget()
{
    auto* form = static_cast<WebContentForm*>(GetWidget());
    Localization::ResourceManager* resources = Localization::ResourceManager::GetInstance();
    form->CloseButton->setTextShadow(resources->SmartButton_ShadowOffset(), resources->SmartButton_ShadowColor());
    form->CloseButton->setRightIcon(resources->CloseButtonPixmap_Normal(), resources->CloseButtonPixmap_Hover(),
                                    resources->CloseButtonPixmap_Pressed(), QPixmap());
    Localization::VltResourceManager* skin = Localization::VltResourceManager::GetInstance();
    form->MinimizeButton->setImage(skin->MinimizeButtonPixmap_Normal(), skin->MinimizeButtonPixmap_Hover(),
                                   skin->MinimizeButtonPixmap_Pressed(), QPixmap());

    int width = 0;
    int height = 0;
    if (HasNode())
    {
        if (auto* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>())
        {
            width = properties->GetPropertyVariant("Width").toInt();
            height = properties->GetPropertyVariant("Height").toInt();
        }
    }
    if (width <= 0 || height <= 0)
    {
        width = kind_.defaultSize.width();
        height = kind_.defaultSize.height();
    }
    Resize(width, height);
    EmbedContent(form);
    updateLocalization();
    if (ALARM_IF(!HasNode()))
        return;
    AddAccelerators("App", form);
    AddAccelerators(GetNode()->GetNodePath(), form);
    form->moveToScreenCenter();
    new ClickedSignalAdapterDelegate(form->CloseButton,
                                     System::Delegate<void()>(this, &WebContentFormUnit::CloseButton_Clicked));
    new ClickedSignalAdapterDelegate(form->MinimizeButton,
                                     System::Delegate<void()>(this, &WebContentFormUnit::MinimizeButton_Clicked));
}

void WebContentFormUnit::EmbedContent(WebContentForm* form)
{
    GuiScriptableUnit* contentScriptable =
        HasNode() ? dynamic_cast<GuiScriptableUnit*>((*GetNode())["Content"].GetUnit()) : nullptr;
    if (ALARM_IF_UNEQUAL(contentScriptable != NULL, true))
        return;
    QWidget* view = contentScriptable->GetWidget();
    if (view == nullptr)
        view = contentScriptable->CreateWidget<QWebView, QGraphicsWebView>();
    auto* layout = new QVBoxLayout(form->ContentPlaceholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view->setParent(form->ContentPlaceholder);
    layout->addWidget(view);
}

void WebContentFormUnit::Resize(int width, int height)
{
    GuiFormUnit::Resize(width, height);
    if (!IsWidgetCreated())
        return;
    if (auto* form = dynamic_cast<WebContentForm*>(GetWidget()))
    {
        QPixmap const& source = Localization::ResourceManager::GetInstance()->DefaultWindowPixmap();
        // Stretched, not tiled: a tiled shaded frame shows seams.
        form->setBackground(GUI::PixmapHelper::ResizePixmap(true, source, QSize(width, height), 5, 5, 44, 5));
    }
}

void WebContentFormUnit::updateLocalization()
{
    if (!IsWidgetCreated())
        return;
    auto* form = static_cast<WebContentForm*>(GetWidget());
    form->CloseButton->setToolTip(Localization::LocalizationManager::GetInstance()->MainWindow_CloseButtonToolTip.GetData()->value);
    form->MinimizeButton->setToolTip(
        Localization::VltLocalizationManager::GetInstance()->DetailedForm_MinimizeButtonTooltip.GetData()->value);
    SetTitles(form, TitleText());
}

QString WebContentFormUnit::TitleText() const
{
    return QStringLiteral("Velanta Internet");
}

void WebContentFormUnit::SetWindowTitle(QString const& text)
{
    SetTitles(static_cast<WebContentForm*>(GetWidget()), text);
}

void WebContentFormUnit::SetTitles(WebContentForm* form, QString const& text)
{
    form->Title->setText(text);
    form->TitleBg->setText(text);
    form->setWindowTitle(text);
}

void WebContentFormUnit::CloseButton_Clicked()
{
    Hide();
    AfterClosedByButton();
}

void WebContentFormUnit::MinimizeButton_Clicked()
{
    Minimize();
}

void WebContentFormUnit::AdjustFormPosition()
{
    QWidget* form = GetWidget();
    QScreen* screen = form->screen();
    if (screen == nullptr)
        return;
    QRect const available = screen->availableGeometry();
    QRect moved = form->geometry();
    if (moved.top() < available.top() || moved.top() > available.bottom())
        moved.moveTop(available.top());
    if (moved.right() < available.left())
        moved.moveLeft(available.left());
    if (moved.left() > available.right())
        moved.moveRight(available.right());
    if (moved != form->geometry())
        form->setGeometry(moved);
}

} // namespace GuiUnits
} // namespace Zorv
