#pragma once

#include "AgentCore/AgentApplication.h"
#include "AgentCore/AgentSettings.h"
#include "AgentCore/GuiPluginLibraries.h"
#include "AgentFrame/GuiExtensionsManager.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/DynamicLibrary.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/support/RunUntil.h"
#include "tests/support/StubPluginJournal.h"
#include "tests/support/StubSkin.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QScopedPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace Zorv {
namespace Testing {

// One real agent per test process: the stub skin and stub plug-in cores loaded
// by the real loaders, settings under the test's VELANTA_ROOT, start-up
// failures noted instead of shown, and every unit call the test hangs into the
// tree noted in one list.
class AgentApplicationFixture : public testing::Test
{
protected:
    AgentApplicationFixture()
    {
        GuiExtensionsManager::SetLibraryFileName(StubSkinFileName);
        GuiPluginLibraries::SetLibraryFileNames({"libVelantaStubMessagesCore.so", "libNoSuchCore.so",
                                                 "libVelantaTestPlugin.so", "libVelantaStubUpdateCore.so",
                                                 "libVelantaStubSummaryCore.so"});
        AgentApplication::SetFailureNotice(&NoteFailure);
        AgentApplication::SetTimerIntervals(5000, 60000, 5 * 60000);
        failures_.clear();
        AgentSettings::InitializeSettings();
        // The usage-statistics worker has its own tests.
        System::Settings::SetGlobalBoolean("STCEnabled", false);
        System::Settings::SetGlobalBoolean("LogEnabled", true);
    }

    ~AgentApplicationFixture() override
    {
        application_.reset();
        GuiExtensionsManager::DeleteInstance();
    }

    void MakeApplication(QStringList const& switches = {})
    {
        arguments_ = {"VelantaInternet"};
        for (QString const& argument : switches)
            arguments_.push_back(argument.toLocal8Bit());
        pointers_.clear();
        for (QByteArray& argument : arguments_)
            pointers_.push_back(argument.data());
        pointers_.push_back(nullptr);
        argc_ = static_cast<int>(arguments_.size());
        application_.reset(new AgentApplication(argc_, pointers_.data(), false));
    }

    // Content the agent finds: script plug-in folders whose init and deinit note their calls.
    static QString ContentDirectory() { return AgentSettings::GetInstallLocation() + "Content"; }
    static void MakeScriptPlugin(QString const& folder, QString const& name, QString const& deinit = QString())
    {
        QString const script = QString("var journal = journal || [];\n"
                                       "var %1 = { init: function() { journal.push('%1 init'); },\n"
                                       "  deinit: function() { journal.push('%1 deinit'); %2 } };\n")
                                   .arg(name, deinit);
        ASSERT_TRUE(WriteTestFile(ContentDirectory() + "/" + folder + "/entry.js", script.toUtf8()));
    }

    static QString AgentLog()
    {
        QFile log(System::RuntimePaths::GetUserLogsDirectory() + "/VelantaInternet.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // This agent's mark in the usage folder of the content it reads.
    static QString UsageMark()
    {
        return System::ContentDirectory::GetUsageDirectory("Content") + "/Agent_" +
               QString::number(QCoreApplication::applicationPid());
    }

    static QString ScriptText(QString const& expression)
    {
        auto* host = Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>();
        return host != nullptr ? host->getEngine()->evaluate(expression).toString() : QString();
    }

    // The entry-point calls the stub skin has seen.
    static QStringList SkinJournal()
    {
        System::DynamicLibrary stub(GuiExtensionsManager::GetLibraryPath());
        auto journal = reinterpret_cast<StubSkinJournalFunction>(stub.GetSymbol("StubSkinJournal"));
        return journal != nullptr ? *journal() : QStringList();
    }

    static GuiUnits::GuiPropertiesUnit* AppProperties()
    {
        return GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
    }
    static QVariant AppProperty(QString const& name) { return AppProperties()->GetPropertyVariant(name); }

    // An action at path (or a subscriber under an event node) that notes "<path>(<arguments>)".
    template <typename... A>
    void Record(QString const& path, QString const& id = QString())
    {
        System::Delegate<void(A...)> note([this, path](A... args) {
            QStringList const texts{CallText(QVariant::fromValue(args))...};
            calls_ << path + "(" + texts.join(",") + ")";
        });
        GuiUnits::GuiUnitsTreeNode& node = GuiUnits::GuiUnitsTree::Root()[id.isEmpty() ? NodeOf(path) : path];
        QString const unitId = id.isEmpty() ? IdOf(path) : id;
        // Stands in for the agent's own binding, if any.
        node.RemoveChildUnit(unitId);
        node.AddChildUnit(new GuiUnits::GuiActionUnit(unitId, note));
    }

    QStringList TakeCalls()
    {
        QStringList const calls = calls_;
        calls_.clear();
        return calls;
    }

    static QString CallText(QVariant const& value)
    {
        return value.type() == QVariant::StringList ? value.toStringList().join("|") : value.toString();
    }
    static QString NodeOf(QString const& path) { return path.left(path.lastIndexOf('.')); }
    static QString IdOf(QString const& path) { return path.mid(path.lastIndexOf('.') + 1); }

    static QStringList failures_;
    QScopedPointer<AgentApplication> application_;
    QStringList calls_;

private:
    static void NoteFailure(QString const& text) { failures_ << text; }

    std::vector<QByteArray> arguments_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

inline QStringList AgentApplicationFixture::failures_;

} // namespace Testing
} // namespace Zorv
