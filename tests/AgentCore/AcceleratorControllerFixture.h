#pragma once

#include "AgentCore/AcceleratorController.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/support/TestFiles.h"

#include <QFile>

namespace Zorv {
namespace Testing {

// The real agent with the service, form and hide-all units noted, and a
// stand-in for the troubleshooter that notes each start.
class AcceleratorControllerFixture : public AgentApplicationFixture
{
protected:
    void SetUp() override
    {
        MakeApplication();
        ASSERT_TRUE(application_->initialize(false, true));
        for (char const* path : {"App.Actions.RestartService", "App.Actions.StopService", "App.TestForm.Actions.Minimize"})
            Record<>(path);
        Record<QString>("App.TestForm.Actions.Hide");
        Record<>("App.Events.HideAllFormsRaised", "Note");
        // The troubleshooter's stand-in notes its arguments, one line per start.
        ASSERT_TRUE(WriteTestFile(StandIn(), "#!/bin/sh\necho \"started $#$*\" >> \"$0.log\"\n"));
        QFile::setPermissions(StandIn(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GUI::AcceleratorController::SetTroubleshooterProgram(StandIn());
    }

    void TearDown() override { GUI::AcceleratorController::SetTroubleshooterProgram(QString()); }

    static QString StandIn() { return System::RuntimePaths::GetUserDataDirectory() + "/FixAssist"; }
    static QString StandInLog()
    {
        QFile log(StandIn() + ".log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

} // namespace Testing
} // namespace Zorv
