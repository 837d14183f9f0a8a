// The kit's interface: the names each library exports, the names of the
// result codes and the choice of variant at attach.
#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/KitLog.h"
#include "DongleKit/Public/VariantTable.h"
#include "tests/DongleKit/KitTestFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using DongleKit::FormVariant;
using DongleKit::VariantTable;
using DongleKit::XmlVariant;
using Zorv::Testing::KitTestFolder;

namespace {

QStringList ExportedNames(QString const& library)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", QString(DONGLEKIT_PACK_DIR) + "/" + library});
    nm.waitForFinished(30000);
    QStringList names;
    for (QString const& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', -1);
    names.sort();
    return names;
}

// Every ZT_ name the shared header declares.
QStringList DeclaredNames()
{
    QFile header(QString(DONGLEKIT_SOURCE_DIR) + "/DongleKitApi.h");
    header.open(QIODevice::ReadOnly);
    QStringList names;
    QRegularExpressionMatchIterator matches =
        QRegularExpression("\\b(ZT_[A-Za-z0-9_]+)\\(").globalMatch(QString::fromUtf8(header.readAll()));
    while (matches.hasNext())
        names << matches.next().captured(1);
    names.removeDuplicates();
    names.sort();
    return names;
}

TEST(KitExportsTest, EachLibraryExportsExactlyTheKitsNames)
{
    QStringList const deviceManager = {"ZT_GetDeviceCount", "ZT_GetDeviceName", "ZT_InitDeviceManager",
                                       "ZT_UninitDeviceManager"};
    QStringList const declared = DeclaredNames();
    ASSERT_EQ(declared.size(), 68);
    EXPECT_EQ(ExportedNames("DongleKit.so"), declared);
    EXPECT_EQ(ExportedNames("DongleScan.so"), deviceManager);
}

TEST(KitResultNamesTest, NamesComeFromTheTableAndUnknownCodesHaveNone)
{
    struct Case
    {
        int code;
        char const* name;
    } const cases[] = {
        {0, "UNI_ERROR_SUCCESS"},
        {2, "UNI_ERROR_SDK_ATTAACHED"},
        {30, "UNI_ERROR_NOT_SUPPORTED"},
        {35, "UNI_ERROR_NOT_STARTED"},
        {600, "UNI_ERROR_GPS_DISABLE"},
        {700, "UNI_ERROR_ONLY_EMERGENCT_CALL"},
        {801, "UNI_ERROR_SMS_NOT_SUPPORTED"},
        {803, "UNI_ERROR_PB_NOT_SUPPORTED"},
        {814, "UNI_ERROR_OTHERCLIENT_ISUSING"},
        {36, "unkown error"},
        {802, "unkown error"},
        {1001, "unkown error"},
        {9999, "unkown error"},
        {-1, "unkown error"},
    };
    for (Case const& c : cases)
        EXPECT_STREQ(ZT_GetErrorString(c.code), c.name) << c.code;
}

// Variants that only record which of them was called.
int xmlCalls = 0;
int formCalls = 0;
ZtResult XmlAttach()
{
    ++xmlCalls;
    return 0;
}
ZtResult FormAttach()
{
    ++formCalls;
    return 0;
}
ZtResult XmlOpen(char const*)
{
    ++xmlCalls;
    return 0;
}
ZtResult FormOpen(char const*)
{
    ++formCalls;
    return 0;
}
ZtResult FormSmsConfig(ZtSmsSettings*)
{
    ++formCalls;
    return 0;
}

class KitDispatchTest : public testing::Test
{
protected:
    // Only the recording variants and the log folder stay in the tables meanwhile.
    void SetUp() override
    {
        savedXml_ = XmlVariant();
        savedForm_ = FormVariant();
        XmlVariant() = VariantTable();
        FormVariant() = VariantTable();
        XmlVariant().SetLogPath = savedXml_.SetLogPath;
        FormVariant().SetLogPath = savedForm_.SetLogPath;
        XmlVariant().SdkAttach = &XmlAttach;
        XmlVariant().OpenDevice = &XmlOpen;
        FormVariant().SdkAttach = &FormAttach;
        FormVariant().OpenDevice = &FormOpen;
        FormVariant().GetSMSConfig = &FormSmsConfig;
        FormVariant().SetSMSConfig = &FormSmsConfig;
    }
    // The log folder set is the process's: later tests log where they expect.
    void TearDown() override
    {
        XmlVariant() = savedXml_;
        FormVariant() = savedForm_;
        DongleKit::KitLog::ForgetSettingsForTests();
    }

    VariantTable savedXml_;
    VariantTable savedForm_;
};

TEST_F(KitDispatchTest, SdkTypeChoosesTheVariantAtEveryAttach)
{
    struct Case
    {
        char const* configuration;
        bool form;
    } const cases[] = {
        {"", false},
        {"[FEATURE]\nWriteLog=0\n", false},
        {"[FEATURE]\nSdkType=2\n", true},
        {"[FEATURE]\nSdkType=02\n", true},
        {"[FEATURE]\nSdkType= 2\n", true},
        {"[FEATURE]\nSdkType=3\n", false},
        {"[FEATURE]\nSdkType=2x\n", true},
    };
    for (Case const& c : cases)
    {
        KitTestFolder folder(c.configuration);
        xmlCalls = formCalls = 0;
        EXPECT_EQ(ZT_SdkAttach(), 0u);
        EXPECT_EQ(ZT_OpenDevice("RNDIS"), 0u);
        EXPECT_EQ(formCalls, c.form ? 2 : 0) << c.configuration;
        EXPECT_EQ(xmlCalls, c.form ? 0 : 2) << c.configuration;
    }
}

TEST_F(KitDispatchTest, SmsSettingsAlwaysGoToTheFormVariantAndEmptySlotsAreNotSupported)
{
    KitTestFolder folder("[FEATURE]\nSdkType=1\n");
    ASSERT_EQ(ZT_SdkAttach(), 0u);
    formCalls = 0;
    ZtSmsSettings settings{};
    EXPECT_EQ(ZT_GetSMSConfig(&settings), 0u);
    EXPECT_EQ(ZT_SetSMSConfig(&settings), 0u);
    EXPECT_EQ(formCalls, 2);
    EXPECT_EQ(ZT_StartDevice(), static_cast<ZtResult>(UNI_ERROR_NOT_SUPPORTED));
    unsigned long mode = 7;
    EXPECT_EQ(ZT_GetNetworkSelectionMode(&mode), static_cast<ZtResult>(UNI_ERROR_NOT_SUPPORTED));
    EXPECT_EQ(mode, 7u);
    // Both variants set the log folder themselves.
    EXPECT_EQ(ZT_SetLogPath(nullptr), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ZT_SetLogPath(qgetenv("VELANTA_ROOT").constData()), 0u);
}

} // namespace
