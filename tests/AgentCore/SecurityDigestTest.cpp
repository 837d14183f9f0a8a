/*
 * Checks that SecurityDigest computes a hex HMAC-SHA256 of the UTF-8 text under a 32-byte key
 * file, which it creates when needed, reuses afterwards and replaces when damaged.
 */
#include "AgentCore/SecurityDigest.h"

#include "tests/support/ForkedChild.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <gtest/gtest.h>

namespace {

using SecurityDigestTest = Zorv::Testing::GuiApplicationFixture;

using Zorv::SecurityDigest;

// Empty when the file cannot be opened, which the size checks then report.
QByteArray SecurityDigestStoredKey()
{
    QFile file(SecurityDigest::GetKeyPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SecurityDigestTest, IsAnHmacUnderAPrivateKeyMadeOnceAndSharedWithLaterProcesses)
{
    QString const digest = SecurityDigest::Compute("päss");
    QByteArray const key = SecurityDigestStoredKey();
    ASSERT_EQ(key.size(), 32);
    // The mask drops the file-type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(Zorv::Testing::ModeOf(SecurityDigest::GetKeyPath()) & 0777, 0600u);
    EXPECT_EQ(digest, QString::fromLatin1(QMessageAuthenticationCode::hash(QString("päss").toUtf8(), key,
                                                                           QCryptographicHash::Sha256)
                                              .toHex()));
    EXPECT_EQ(SecurityDigest::Compute("päss"), digest);
    EXPECT_NE(SecurityDigest::Compute("pass"), digest);

    // The child reports a match through its exit code, and the key is read again afterwards to
    // show that neither process replaced it.
    Zorv::Testing::ForkedChild child(
        [&](Zorv::Testing::ChildChannel&) { return SecurityDigest::Compute("päss") == digest ? 0 : 1; });
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(SecurityDigestStoredKey(), key);
}

TEST_F(SecurityDigestTest, ADamagedKeyFileIsReplaced)
{
    // Five bytes instead of 32.
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(SecurityDigest::GetKeyPath(), "short"));
    QString const digest = SecurityDigest::Compute("text");
    EXPECT_EQ(digest.size(), 64);
    EXPECT_EQ(SecurityDigestStoredKey().size(), 32);
    // A second call must find the new key on disk and not make another.
    EXPECT_EQ(SecurityDigest::Compute("text"), digest);
}

} // namespace
