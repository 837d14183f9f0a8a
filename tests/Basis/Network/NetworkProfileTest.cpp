#include "Basis/Network/NetworkProfile.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Communication::ProtocolMessage;
using Zorv::Testing::WireBytes;

TEST(NetworkProfileTest, DefaultProfilesHaveDistinctGeneratedIds)
{
    NetworkProfile first;
    NetworkProfile second;
    EXPECT_FALSE(first.IsAuto());
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_NE(first, second);
    EXPECT_EQ(NetworkProfile("x").id, "x");
}

TEST(NetworkProfileTest, WireFormCarriesTheAutomaticFlag)
{
    NetworkProfile profile("p1");
    profile.name = "n";
    profile.apn = "a";
    profile.number = "*99#";
    profile.userName = "u";
    profile.password = "s";

    ProtocolMessage message;
    message << profile;
    QByteArray const expected =
        WireBytes().Str("p1").Bool(false).Str("n").Str("a").Str("*99#").Str("u").Str("s");
    EXPECT_EQ(Zorv::Testing::BytesOf(message).toHex(), expected.toHex());
    NetworkProfile read;
    message >> read;
    EXPECT_EQ(read, profile);

    profile.SetAuto();
    ProtocolMessage automatic;
    automatic << profile;
    EXPECT_EQ(Zorv::Testing::BytesOf(automatic).left(5).toHex(), "0000000001");

    // A stream with an id and the flag set reads as the automatic profile.
    ProtocolMessage flagged;
    flagged.AppendBuffer(WireBytes().Str("p1").Bool(true).Str("n").Str("a").Str("").Str("").Str(""));
    NetworkProfile fromFlag;
    flagged >> fromFlag;
    EXPECT_TRUE(fromFlag.IsAuto());
    EXPECT_EQ(fromFlag.name, "n");

    Zorv::Testing::ExpectEveryCutRefused(expected, [](ProtocolMessage& m) {
        NetworkProfile target;
        m >> target;
    });
}

TEST(NetworkProfileTest, VariantMapForm)
{
    NetworkProfile profile("id1");
    profile.password = "pw";
    QMap<QString, QVariant> const map = profile.ToVariantMap();
    EXPECT_EQ(map.keys(), (QStringList{"apn", "id", "name", "number", "password", "userName"}));
    EXPECT_EQ(NetworkProfile::FromVariantMap(map), profile);

    QMap<QString, QVariant> withoutId{{"name", "n"}, {"password", 1234}, {"apn", QVariant::fromValue(QStringList{"x", "y"})}};
    NetworkProfile const fromMap = NetworkProfile::FromVariantMap(withoutId);
    EXPECT_TRUE(fromMap.IsAuto());
    EXPECT_EQ(fromMap.password, "1234");
    EXPECT_EQ(fromMap.apn, "");
}
