// Operations that scripts, skins and the service link ask of the application
// object: the language switch, new content, the clipboard and digests.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AgentSettings.h"
#include "AgentCore/SecurityDigest.h"
#include "AgentCore/UserInputWatcher.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/Localization/Localizable.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"

#include <QClipboard>
#include <QWidget>

namespace Zorv {

using Localization::LANGUAGE;

void AgentApplication::changeLanguage(LANGUAGE language)
{
    // Scripts can pass any number; the managers below are rebuilt only for a real language.
    if (language != Localization::LANGUAGE_English && language != Localization::LANGUAGE_Russian)
    {
        LOG_WARN("AgentApplication: language " << static_cast<int>(language) << " is not supported; nothing changed");
        return;
    }
    Localization::LocalizationManagerBase::Reset();
    Localization::LocalizationManager::ResetInstance(language);
    if (Localization::ResourceManager* resources = Localization::ResourceManager::GetInstance())
        resources->language_ = language;
    AgentSettings::SetLanguage(language);
    setFlashPages(language);
    setLanguageProperties(language);
    plugins_.ChangeLanguage(language);
    if (GuiUnits::GuiUnitsTree* tree = GuiUnits::GuiUnitsTree::GetInstance())
        tree->updateLocalization();
    for (QWidget* widget : allWidgets())
    {
        if (auto* localizable = dynamic_cast<Localization::Localizable*>(widget))
            localizable->updateLocalization();
    }
}

void AgentApplication::setLanguageProperties(LANGUAGE language)
{
    GuiUnits::GuiPropertiesUnit* properties = appProperties();
    properties->SetProperty("Language", static_cast<int>(language));
    properties->SetProperty("LanguageName", Localization::LanguageHelper::GetLanguageName(language).toLower());
}

void AgentApplication::notifyContentUpdated(QString const&, QStringList const& ids)
{
    for (QString const& id : ids)
    {
        if (id.contains("JsPlugins.ZorvWidgets", Qt::CaseSensitive))
            newWidgetContent_ = true;
    }
}

void AgentApplication::IdleTimerRoutine()
{
    if (!newWidgetContent_ || inputWatcher_->GetMillisecondsSinceInput() < idleAfter_)
        return;
    QString const text = "Restart agent for new content applying";
    LOG_INFO(text);
    if (System::Assert::isEnabled_)
        System::Assert::ShowInfoMessage(text);
    GuiUnits::Executable::Execute("App.Actions.RestartAgent", QStringList("/minimized"));
}

void AgentApplication::clipboardSetText(QString const& text)
{
    clipboard()->setText(text);
}

void AgentApplication::clipboardClear()
{
    clipboard()->clear();
}

QString AgentApplication::securityEncrypt(QString const& text)
{
    return SecurityDigest::Compute(text);
}

} // namespace Zorv
