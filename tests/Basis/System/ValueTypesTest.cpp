/*
 * Checks small value types: versions, identifiers and shortened type names, mostly as text that is
 * parsed, compared and written back. The version tests also pass a value through a ProtocolMessage
 * and read one from a folder on disk. One identifier test forks, to compare what parent and child
 * draw.
 */
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/Guid.h"
#include "Basis/System/Type.h"
#include "Basis/System/Version.h"
#include "tests/support/ForkedChild.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Zorv::System;
using Zorv::Communication::ProtocolMessage;

namespace Zorv {
namespace Network {
// Gives the short name test a template from one namespace to use with an argument from another.
template <typename T>
class Sample
{
};
} // namespace Network
} // namespace Zorv

TEST(VersionTest, ParsingAndText)
{
    // A missing major or minor part reads as 0 and a missing build or revision as -1, but a part
    // that is present and not a number reads as 0: "1.2.x" has build 0 and "1.2" has build -1. A
    // fifth part changes no number. Parsed text is given back exactly as it came, so Version("")
    // stays empty while Version() gives "0.0".
    struct Case
    {
        Version version;
        int major, minor, build, revision;
        char const* text;
    } const cases[] = {
        {Version("1.2"), 1, 2, -1, -1, "1.2"},
        {Version("1.2.x"), 1, 2, 0, -1, "1.2.x"},
        {Version("1.02"), 1, 2, -1, -1, "1.02"},
        {Version("1.2.3.4.5"), 1, 2, 3, 4, "1.2.3.4.5"},
        {Version(""), 0, 0, -1, -1, ""},
        {Version("7"), 7, 0, -1, -1, "7"},
        {Version("1."), 1, 0, -1, -1, "1."},
        {Version(".."), 0, 0, 0, -1, ".."},
        {Version("1.2.3."), 1, 2, 3, 0, "1.2.3."},
        {Version(" 1.2 .3"), 1, 2, 3, -1, " 1.2 .3"},
        {Version(1, 2, -1, -1), 1, 2, -1, -1, "1.2"},
        {Version(1, 2, 3, -1), 1, 2, 3, -1, "1.2.3"},
        {Version(1, 2, 3, 4), 1, 2, 3, 4, "1.2.3.4"},
        {Version(), 0, 0, -1, -1, "0.0"},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(c.version.GetMajor(), c.major) << c.text;
        EXPECT_EQ(c.version.GetMinor(), c.minor) << c.text;
        EXPECT_EQ(c.version.GetBuild(), c.build) << c.text;
        EXPECT_EQ(c.version.GetRevision(), c.revision) << c.text;
        EXPECT_EQ(c.version.ToString(), QString(c.text));
    }
}

TEST(VersionTest, ComparisonTreatsMissingPartsAsSmaller)
{
    // The missing build is -1, which is less than 0, so the shorter version is the smaller.
    EXPECT_EQ(Version("1.2").CompareTo(Version("1.2.0")), -1);
    EXPECT_EQ(Version("10.6.8").CompareTo(Version(10, 6, -1, -1)), 1);
    EXPECT_EQ(Version("10.5.8").CompareTo(Version(10, 6, -1, -1)), -1);
    EXPECT_EQ(Version("2.0.1.7").CompareTo(Version(2, 0, 1, 7)), 0);
}

TEST(VersionTest, WireFormRebuildsTheText)
{
    ProtocolMessage message;
    message << Version("1.02");
    // Four 32-bit little-endian numbers, with -1 as ffffffff. The text itself is not sent, so
    // "1.02" comes back as "1.2".
    EXPECT_EQ(QByteArray(message.GetBuffer(), message.GetBufferLen()).toHex(),
              QByteArray("01000000" "02000000" "ffffffff" "ffffffff"));
    Version read;
    message >> read;
    EXPECT_EQ(read.ToString(), QString("1.2"));
}

TEST(VersionTest, ApplicationVersionFromItsFolder)
{
    QString const folder = QDir::tempPath() + "/version-test-" + QString::number(getpid());
    QDir().mkpath(folder);
    // There is no VERSION file yet, so the result is the same as a default version.
    EXPECT_EQ(Version::RetrieveApplicationVersion(folder + "/program").ToString(), QString("0.0"));
    QFile file(folder + "/VERSION");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("3.1.4\n");
    file.close();
    // With the program in place, its own path and its folder's path must lead to the same VERSION
    // file.
    QFile(folder + "/program").open(QIODevice::WriteOnly);
    EXPECT_EQ(Version::RetrieveApplicationVersion(folder + "/program").ToString(), QString("3.1.4"));
    EXPECT_EQ(Version::RetrieveApplicationVersion(folder).ToString(), QString("3.1.4"));
    QDir(folder).removeRecursively();
}

TEST(GuidTest, TextForms)
{
    EXPECT_EQ(Guid().ToString(), QString("00000000-0000-0000-0000-000000000000"));
    QString const text("0123abcd-4567-89ef-0123-456789abcdef");
    Guid const parsed(text);
    EXPECT_EQ(parsed.ToString(), text);
    EXPECT_EQ(Guid(text.toUpper()), parsed);
    EXPECT_TRUE(Guid("not a guid").IsEmpty());
    Guid const a = Guid::Generate();
    EXPECT_NE(a, Guid::Generate());
    EXPECT_EQ(Guid(a.ToString()), a);
    // Random (version 4) identifiers of the RFC 4122 variant.
    EXPECT_EQ(a.ToString()[14], QChar('4'));
    // The variant fixes the top two bits of this digit as 10, which leaves 8, 9, a or b.
    EXPECT_TRUE(QString("89ab").contains(a.ToString()[19]));
}

TEST(GuidTest, ForkedChildDrawsItsOwnIdentifiers)
{
    // Drawn before the fork so that any generator state already exists and is copied; a child that
    // went on from that copy would repeat the parent's next identifier.
    Guid::Generate();
    Zorv::Testing::ForkedChild child([](Zorv::Testing::ChildChannel& channel) {
        for (char const c : Guid::Generate().ToString().toLatin1())
            channel.Send(c);
        return 0;
    });
    QByteArray const mine = Guid::Generate().ToString().toLatin1();
    QByteArray theirs;
    // Both texts have the same fixed length, 36 characters, so the parent knows how many bytes to
    // read.
    for (int i = 0; i < mine.size(); ++i)
        theirs.append(child.GetChannel().Receive());
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(theirs.size(), mine.size());
    EXPECT_NE(theirs, mine);
}

TEST(TypeTest, ShortNames)
{
    // Only the qualifier ahead of the first '<' goes; a '::' inside the template arguments stays.
    EXPECT_STREQ(Type::ConvertFullNameToShort("Zorv::System::Delegate<void (Zorv::Network::DEVICE_KIND)>"),
                 "Delegate<void (Zorv::Network::DEVICE_KIND)>");
    EXPECT_STREQ(Type::ConvertFullNameToShort("MainService"), "MainService");
    EXPECT_EQ(Type::GetShortName<Zorv::Network::Sample<Zorv::System::Guid>>(),
              QString("Sample<Zorv::System::Guid>"));
}
