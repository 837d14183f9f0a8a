#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkNamesUnloader.h"
#include "tests/support/TestRoot.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

using Zorv::Testing::NetworkNamesUnloader;

void Load(QByteArray xml)
{
    QBuffer buffer(&xml);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    GsmUtils::LoadNetworkNames(buffer);
}

TEST(NetworkNamesTest, FirstNamedEntryOfAnIdWins)
{
    NetworkNamesUnloader const unloader;
    Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config><Networks>"
         "<Network NetworkId=\"25002\" Name=\"MegaNet\"/>"
         "<Group><Network NetworkId=\"25002\" Name=\"Other\"/><Network NetworkId=\"25001\" Name=\"Mobil\"/></Group>"
         "<Network NetworkId=\"0\" Name=\"Zero\"/><Network Name=\"NoId\"/><Network NetworkId=\"25099\" Name=\"\"/>"
         "<Network NetworkId=\"x1\" Name=\"Bad\"/></Networks></Config>");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(25002), "MegaNet");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(25001), "Mobil");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(0), "");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(25099), "");

    Load("<Networks><Network NetworkId=\"25002\" Name=\"Later\"/><Network NetworkId=\"25099\" Name=\"Added\"/></Networks>");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(25002), "MegaNet");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(25099), "Added");
}

TEST(NetworkNamesTest, DocumentsWithoutExactlyOneTableLoadNothing)
{
    NetworkNamesUnloader const unloader;
    Load("<Config><Network NetworkId=\"1\" Name=\"A\"/></Config>");
    Load("<Config><Networks><Network NetworkId=\"2\" Name=\"B\"/></Networks><Networks/></Config>");
    Load("<Networks><Network NetworkId=\"3\" Name=\"C\"/>");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(1), "");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(2), "");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(3), "");
}

TEST(NetworkNamesTest, DeeplyNestedDocumentIsRefusedWithAWarning)
{
    NetworkNamesUnloader const unloader;
    Zorv::Testing::LogCapture log;
    Load("<Networks>" + QByteArray("<g>").repeated(40000) + "<Network NetworkId=\"4\" Name=\"D\"/>" +
         QByteArray("</g>").repeated(40000) + "</Networks>");
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(4), "");
    EXPECT_TRUE(log.ReadAll().contains("WARN  GsmUtils: XML document refused")) << log.ReadAll().toStdString();
}

// The file is read through the trust check of the content directory.
class NetworksFileTest : public testing::Test
{
protected:
    NetworksFileTest() : path(root.GetPath() + "/networks.xml")
    {
        auto* registry = new Zorv::Plugin::InterfaceContainer;
        Zorv::Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&configuration);
    }

    void WriteNetwork(QByteArray const& id)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                   "<Networks><Network NetworkId=\"" + id + "\" Name=\"T\xE9l\"/></Networks>");
    }

    Zorv::Testing::TestRoot root;
    QString path;
    Zorv::Security::SecurityConfiguration configuration;
    NetworkNamesUnloader const unloader;
};

TEST_F(NetworksFileTest, ReadsATrustedFileInItsDeclaredEncoding)
{
    WriteNetwork("26201");
    GsmUtils::LoadNetworkNames(root.GetPath() + "/missing.xml");
    GsmUtils::LoadNetworkNames(path);
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(26201), QString::fromUtf8("Tél"));
}

TEST_F(NetworksFileTest, UntrustedFileLoadsNothing)
{
    WriteNetwork("26202");
    configuration.SetSecurityEnabled(true);
    Zorv::Testing::LogCapture log;
    GsmUtils::LoadNetworkNames(path);
    EXPECT_EQ(GsmUtils::GetNetworkNameByNetworkId(26202), "");
    EXPECT_TRUE(log.ReadAll().contains("not trusted")) << log.ReadAll().toStdString();
}

} // namespace
