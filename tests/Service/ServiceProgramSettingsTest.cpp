// What the real program's start drops of an earlier version's settings: it
// reads them before its log is on, and says so once the log is open.
#include "Basis/System/Settings.h"
#include "tests/Service/ServiceProgramFixture.h"

using namespace Zorv;
using Zorv::Testing::ServiceProgramTest;

namespace {

using ServiceProgramSettingsTest = ServiceProgramTest;

TEST_F(ServiceProgramSettingsTest, TheCatalogueCacheOfAnEarlierVersionIsDroppedInALogLine)
{
    System::Settings::SetGlobalString("CachedUpdateIndex", "<UpdateRegistry/>");
    Start({});
    ASSERT_TRUE(AwaitPipes());
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const line = "ServiceSettings: the catalogue cache kept in the settings is dropped; the next check "
                         "fetches the catalogue\n";
    EXPECT_EQ(ReadLog().count(line), 1) << qPrintable(ReadLog());
}

} // namespace
