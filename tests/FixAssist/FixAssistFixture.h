#pragma once

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/Settings.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "FixAssist/Localization/LocalizationManager.h"
#include "FixAssist/Localization/ResourceManager.h"
#include "FixAssist/Support/TroubleshootManager.h"
#include "FixAssist/TroubleshooterApplication.h"
#include "FixAssist/TroubleshooterSettings.h"
#include "tests/AgentCore/ManifestSigning.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// FixAssist's process as its start leaves it, without the form: the
// application object, the registry with the GUI invoker, and a manager whose
// install location is a folder of the test root. The log is captured.
class FixAssistFixture : public testing::Test
{
protected:
    FixAssistFixture() : application_(argc_, argv_)
    {
        TroubleshooterSettings::InitializeSettings();
        registry_ = new Plugin::InterfaceContainer();
        Plugin::InterfaceProvider::SetInstance(registry_);
        registry_->AddInterface(new System::SynchronizeInvoke(&application_));
        installLocation_ = GetRoot() + "/install/";
        QDir().mkpath(installLocation_);
    }

    // The texts and resources are made for the language a test set: the next
    // test reads its own.
    ~FixAssistFixture() override
    {
        Support::TroubleshootManager::DeleteInstance();
        Localization::LocalizationManager::DeleteInstance();
        Localization::ResourceManager::DeleteInstance();
    }

    static QString GetRoot() { return qEnvironmentVariable("VELANTA_ROOT"); }

    // An actions file (and more files) in a content folder; signed unless told.
    void WriteContent(QString const& contentName, QByteArray const& actions, bool sign = true,
                      QMap<QString, QByteArray> const& more = {})
    {
        QString const folder = installLocation_ + contentName + "/FixAssistData";
        ASSERT_TRUE(QDir().mkpath(folder));
        QMap<QString, QByteArray> files = more;
        files.insert("actions.ini", actions);
        for (auto file = files.cbegin(); file != files.cend(); ++file)
        {
            QFile out(folder + "/" + file.key());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.value());
        }
        if (sign)
            SignFolder(folder);
    }

    Support::TroubleshootManager* CreateManager(Localization::LANGUAGE language = Localization::LANGUAGE_English)
    {
        Support::TroubleshootManager::CreateInstance(language, installLocation_);
        return Support::TroubleshootManager::GetInstance();
    }

    // A manager that has read the actions of the content.
    Support::TroubleshootManager* LoadManager(Localization::LANGUAGE language = Localization::LANGUAGE_English)
    {
        Support::TroubleshootManager* manager = CreateManager(language);
        manager->PrepareContent();
        manager->LoadActions();
        return manager;
    }

    // Id and name of each action, in list order.
    static QStringList Listed(Support::TroubleshootManager* manager)
    {
        QStringList listed;
        QSharedPointer<Support::TroubleshootManager::ActionList> const actions = manager->TryGetActions();
        if (!actions)
            return {"<null>"};
        for (Support::TroubleshootAction const* action : *actions)
            listed << QString::number(action->GetId()) + ":" + action->GetName();
        return listed;
    }

    LogCapture log_;
    int argc_ = 1;
    char programName_[16] = "FixAssistTests";
    char* argv_[2] = {programName_, nullptr};
    TroubleshooterApplication application_;
    Plugin::InterfaceContainer* registry_ = nullptr;
    QString installLocation_;
};

} // namespace Testing
} // namespace Zorv
