#include "Basis/System/Service.h"
#include "Basis/System/SystemctlCommand.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using Zorv::System::Service;
using Zorv::System::SystemctlCommand;
using Zorv::System::TimeSpan;
using Zorv::Testing::ChildChannel;
using Zorv::Testing::ForkedChild;
using Zorv::Testing::TestRoot;

namespace {

// A systemctl that records each call as one line. Stop fails with 3, restart
// answers 5; each disable waits until two disables have been recorded, so a
// sequential caller leaves an "alone" line behind.
char const FakeSystemctl[] = R"sh(#!/bin/sh
echo "$*" >> "%1"
case "$1" in
stop) exit 3 ;;
restart) exit 5 ;;
disable)
  i=0
  while [ $i -lt 600 ]; do
    [ "$(grep -c ^disable "%1")" -ge 2 ] && exit 0
    sleep 0.1
    i=$((i + 1))
  done
  echo alone >> "%1"
  exit 1 ;;
esac
)sh";

class ServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls_ = root_.GetPath() + "/systemctl.calls";
        QString const program = root_.GetPath() + "/systemctl";
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QString(FakeSystemctl).arg(calls_).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        SystemctlCommand::SetProgram(program);
    }

    void TearDown() override { SystemctlCommand::SetProgram(QString()); }

    QStringList TakeCalls()
    {
        QFile file(calls_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList const lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.remove();
        return lines;
    }

    void InstallUnit(QString const& folder, QString const& serviceName)
    {
        QDir().mkpath(root_.GetPath() + folder);
        QFile unit(root_.GetPath() + folder + "/" + serviceName + ".service");
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    }

    TestRoot root_;
    QString calls_;
    Service service_{"com.zorv.Test.Service", Service::CAPABILITIES(107), "Test Service", 2, TimeSpan(3600),
                     TimeSpan(30), {"com.other.A", "com.other.Missing", "com.other.B"}};
};

TEST_F(ServiceTest, EachSwitchRunsItsSystemctlCommands)
{
    QString const unit = "com.zorv.Test.Service.service";
    struct Case
    {
        char const* name;
        std::function<int(Service&)> operation;
        int result;
        QStringList calls;
    } const cases[] = {
        {"Start", [](Service& service) { return service.Start(); }, 5, {"enable " + unit, "restart " + unit}},
        {"Stop", [](Service& service) { return service.Stop(); }, 3, {"stop " + unit}},
        // Systemd is only asked: the enable, no job, stays as it is.
        {"Start without waiting", [](Service& service) { return service.Start(false); }, 5,
         {"enable " + unit, "restart --no-block " + unit}},
        {"Stop without waiting", [](Service& service) { return service.Stop(false); }, 3,
         {"stop --no-block " + unit}},
        {"Uninstall", &Service::Uninstall, 0, {"stop " + unit}},
        {"Install", &Service::Install, 0, {}},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.operation(service_), c.result) << c.name;
        EXPECT_EQ(TakeCalls(), c.calls) << c.name;
    }
}

TEST_F(ServiceTest, ConflictingServicesWithUnitFilesAreDisabledTogether)
{
    EXPECT_EQ(service_.DisableConflictingServices(), 0);
    EXPECT_EQ(TakeCalls(), QStringList());

    InstallUnit("/lib/systemd/system", "com.other.A");
    InstallUnit("/etc/systemd/system", "com.other.B");
    EXPECT_TRUE(Service::IsUnitPresent("com.other.A"));
    EXPECT_FALSE(Service::IsUnitPresent("com.other.Missing"));
    EXPECT_EQ(service_.DisableConflictingServices(), 0);
    QStringList calls = TakeCalls();
    calls.sort();
    EXPECT_EQ(calls, QStringList({"disable --now com.other.A.service", "disable --now com.other.B.service"}));
    EXPECT_EQ(service_.DisableConflictingServices(false), 0);
    calls = TakeCalls();
    calls.sort();
    EXPECT_EQ(calls, QStringList({"disable --no-block --now com.other.A.service",
                                  "disable --no-block --now com.other.B.service"}));
}

TEST_F(ServiceTest, MissingToolGivesMinusOne)
{
    SystemctlCommand::SetProgram(root_.GetPath() + "/no-such-systemctl");
    EXPECT_EQ(service_.Start(), -1);
    EXPECT_EQ(service_.Stop(), -1);
}

TEST_F(ServiceTest, RefusedSetUidRunsNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give up the effective user id";
    ForkedChild child([this](ChildChannel&) {
        // Real and saved ids stay root, so the effective one may not become the real one.
        if (seteuid(65534) != 0)
            return 2;
        return service_.Start() == -1 && service_.Stop() == -1 ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(TakeCalls(), QStringList());
}

} // namespace
