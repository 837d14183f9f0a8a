#pragma once

#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/support/QtPrinters.h"

namespace Zorv {
namespace Testing {

// The real agent with the real skin and the real summary plug-in, and a
// focused form of the agent's with its keys. Each report run the keys start is
// noted as "Started(detailed,kind)" and cancelled at once; nothing leaves the
// machine (the upload meets a closed loopback port, the script's hosts are
// loopback).
class SummaryKeysFixture : public AgentApplicationFixture
{
protected:
    void SetUp() override
    {
        GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so");
        GuiPluginLibraries::SetLibraryFileNames({"libSummaryCore.so"});
        System::Settings::SetGlobalString("DiagnosticsUploadUrl", "https://127.0.0.1:9/diag/");
        System::Settings::SetGlobalString("DiagnosticsOperatorHost", "127.0.0.1");
        System::Settings::SetGlobalString("DiagnosticsReferenceHost", "127.0.0.1");
        MakeApplication();
        ASSERT_TRUE(application_->initialize(false, true));
        Record<bool, int>("App.Events.SummaryCollectingStarted", "Note");
        form_.reset(new GUI::Form(nullptr, "App.TestForm", ""));
        GuiUnits::AddAccelerators("App", form_.get());
    }

    void TearDown() override { form_.reset(); }

    // The runs started since the last call, each cancelled and ended.
    QStringList TakeStarts()
    {
        GuiUnits::Executable::Execute("App.Actions.CancelSummaryGeneration", true);
        QStringList starts;
        for (QString const& call : TakeCalls())
            starts << call.mid(call.indexOf('('));
        return starts;
    }

    QScopedPointer<GUI::Form> form_;
};

} // namespace Testing
} // namespace Zorv
