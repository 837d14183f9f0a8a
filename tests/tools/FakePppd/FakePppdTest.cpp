// The stand-in pppd refuses what pppd refuses, with pppd's exit codes.
#include "Basis/System/RuntimePaths.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

struct FakePppdCase
{
    std::string name;
    QStringList arguments; // "{options}" stands for the options file
    QByteArray options;
    QFileDevice::Permissions permissions;
    int exitCode;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// FakePppdCase. Failures then show the case's name instead of its bytes.
void PrintTo(FakePppdCase const& value, std::ostream* out)
{
    *out << value.name;
}

class FakePppdRefusalTest : public testing::TestWithParam<FakePppdCase>
{
};

// The cases that are not about permissions use this, so that their exit code comes from the
// arguments or the options.
QFileDevice::Permissions const OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST_P(FakePppdRefusalTest, EndsWithPppdsCode)
{
    FakePppdCase const& c = GetParam();
    QString const options = System::RuntimePaths::GetRoot() + "/options";
    ASSERT_TRUE(WriteTestFile(options, c.options));
    // Set explicitly, as the mode of a newly written file depends on the umask.
    ASSERT_TRUE(QFile::setPermissions(options, c.permissions));
    // The parameter is const and the placeholder is replaced in place, hence the copy.
    QStringList arguments = c.arguments;
    arguments.replaceInStrings("{options}", options);
    QProcess pppd;
    pppd.start(GetBuildBinaryDirectory() + "/FakePppd", arguments);
    ASSERT_TRUE(pppd.waitForFinished(30000));
    EXPECT_EQ(pppd.exitCode(), c.exitCode) << pppd.readAllStandardError().toStdString();
}

// Code 2 stands for options that are refused and 7 for a terminal that cannot be opened. The last
// case therefore needs options that are valid throughout, or it would end with 2 before the
// terminal is tried.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FakePppdRefusalTest,
    testing::Values(FakePppdCase{"Help", {"--help"}, "", OwnerOnly, 0},
                    FakePppdCase{"OptionOnTheCommandLine", {"file", "{options}", "nodetach"}, "", OwnerOnly, 2},
                    FakePppdCase{"OptionsReadableByOthers", {"file", "{options}"}, "nodetach\n",
                                 OwnerOnly | QFileDevice::ReadOther, 2},
                    FakePppdCase{"UnknownOption", {"file", "{options}"}, "nodetach\nlock\n", OwnerOnly, 2},
                    FakePppdCase{"UnterminatedQuote", {"file", "{options}"}, "user \"alice\n", OwnerOnly, 2},
                    FakePppdCase{"NotifyWithoutNodetach", {"file", "{options}"}, "up_sdnotify\n", OwnerOnly, 2},
                    FakePppdCase{"TtyMissing", {"file", "{options}"}, "\"/nonexistent/tty\"\nnodetach\n", OwnerOnly, 7}),
    CaseName());

} // namespace
