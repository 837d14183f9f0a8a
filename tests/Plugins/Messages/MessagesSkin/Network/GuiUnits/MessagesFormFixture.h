#pragma once

#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

namespace Zorv {
namespace Testing {

// The real agent skin and the messages skin's managers, as the messages
// plug-in makes them before the skin adds its units.
class MessagesFormFixture : public SkinHarness
{
protected:
    explicit MessagesFormFixture(Localization::LANGUAGE language = Localization::LANGUAGE_English)
        : SkinHarness(language)
    {
        Localization::VltMessagesResourceManager::CreateInstance(language);
        Localization::VltMessagesLocalizationManager::ResetInstance(language);
    }

    // The units go with the tree before their texts.
    ~MessagesFormFixture() override
    {
        GuiUnits::GuiUnitsTree::DeleteInstance();
        Localization::VltMessagesLocalizationManager::DeleteInstance();
        Localization::VltMessagesResourceManager::DeleteInstance();
    }

    // The agent's switch with the messages plug-in's part in it.
    static void SwitchLanguages(Localization::LANGUAGE language)
    {
        Localization::LocalizationManagerBase::Reset();
        Localization::LocalizationManager::ResetInstance(language);
        Localization::VltMessagesLocalizationManager::ResetInstance(language);
        Resources()->language_ = language;
        Localization::VltMessagesResourceManager::GetInstance()->language_ = language;
        GuiUnits::GuiUnitsTree::GetInstance()->updateLocalization();
    }

    // Runs the deletions of closed windows.
    static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Keeps a picture of the window in the working folder and checks that
    // its texts fit and read; the white title under the grey one is its shadow.
    static void ExpectReadablePicture(QWidget* window, QString const& name)
    {
        QImage const grab = window->grab().toImage();
        EXPECT_TRUE(grab.save(QDir::current().filePath(name + ".png")));
        EXPECT_EQ(Tools::CheckWindowTexts(window, grab), QStringList()) << name.toStdString();
    }
};

} // namespace Testing
} // namespace Zorv
