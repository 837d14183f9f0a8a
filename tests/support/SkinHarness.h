#pragma once

#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/Localization/Language.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <QScopedPointer>
#include <QStringList>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The real operator skin in the agent's surroundings, for the skin's tests: a
// registered GUI invoker, the skin bound by the real loader with both of its
// managers made in the application's order, the units tree with
// "App.Properties", and recorders in place of the agent core's actions.
// Needs a QApplication (TestMainGui).
class SkinHarness : public testing::Test
{
protected:
    explicit SkinHarness(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : registry_(new Plugin::InterfaceContainer())
    {
        Plugin::InterfaceProvider::SetInstance(registry_);
        registry_->AddInterface(&invoker_);
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
        GuiExtensionsManager::CreateInstance();
        Localization::ResourceManager::CreateInstance(language);
        Localization::LocalizationManager::ResetInstance(language);
        GuiUnits::GuiUnitsTree::CreateInstance();
        Node("App").AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
    }

    // The agent's stop order: the tree, then the skin's managers.
    ~SkinHarness() override
    {
        GuiUnits::GuiUnitsTree::DeleteInstance();
        if (GuiExtensionsManager* skin = Skin())
            skin->DeinitializeAgentExtension();
        GuiExtensionsManager::DeleteInstance();
        Plugin::InterfaceProvider::SetInstance(nullptr);
    }

    static GuiExtensionsManager* Skin() { return GuiExtensionsManager::GetBoundInstance("SkinHarness"); }
    static Localization::ResourceManager* Resources() { return Localization::ResourceManager::GetInstance(); }
    static Localization::LocalizationManager* Texts() { return Localization::LocalizationManager::GetInstance(); }
    static GuiUnits::GuiUnitsTreeNode& Node(QString const& path) { return GuiUnits::GuiUnitsTree::Root()[path]; }

    // The skin's units, as the application object adds them.
    static void InitializeSkin(QString const& storageFolder, bool developerExtras = false)
    {
        Skin()->InitializeAgentExtension(storageFolder, developerExtras);
    }

    // Action units at "App.Actions.<name>" that note "<name>(<arguments>)" in
    // calls_, up to three arguments as texts, empty ones at the end left out.
    void RecordActions(QStringList const& names)
    {
        for (QString const& name : names)
        {
            System::Delegate<void(QString const&, QString const&, QString const&)> const record(
                [this, name](QString const& a, QString const& b, QString const& c) { RecordCall(name, {a, b, c}); });
            Node("App.Actions").AddChildUnit(new GuiUnits::GuiActionUnit(name, record));
        }
    }

    static GuiUnits::GuiPropertiesUnit* AppProperties()
    {
        return Node("App.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>();
    }

    // A typed write, which runs the property-change units when the value changes.
    template <typename T>
    static void SetAppProperty(QString const& name, T const& value)
    {
        AppProperties()->SetProperty(name, value);
    }

    template <typename... A>
    static void FireEvent(QString const& path, A const&... arguments)
    {
        GuiUnits::Executable::ExecuteChildren(path, arguments...);
    }

    // The application object's language switch, in its order.
    static void SwitchLanguage(Localization::LANGUAGE language)
    {
        Localization::LocalizationManagerBase::Reset();
        Localization::LocalizationManager::ResetInstance(language);
        Resources()->language_ = language;
        SetAppProperty("Language", static_cast<int>(language));
        SetAppProperty("LanguageName", Localization::LanguageHelper::GetLanguageName(language).toLower());
        GuiUnits::GuiUnitsTree::GetInstance()->updateLocalization();
    }

    LogCapture log_;
    AssertRecorder asserts_;
    QStringList calls_;

private:
    void RecordCall(QString const& name, QStringList arguments)
    {
        while (!arguments.isEmpty() && arguments.last().isEmpty())
            arguments.removeLast();
        calls_ << name + "(" + arguments.join(",") + ")";
    }

    System::SynchronizeInvoke invoker_;
    Plugin::InterfaceContainer* registry_;
};

} // namespace Testing
} // namespace Zorv
