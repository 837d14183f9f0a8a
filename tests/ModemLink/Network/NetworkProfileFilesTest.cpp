/*
 * Checks how network profiles are read and stored on disk: XML defaults looked up by network id,
 * the encrypted custom file with its separate key file, and the conversion of the former format.
 * The tests write or damage files under a test root, load a store and compare profiles, events,
 * log and files. Much of this concerns what must survive a failure: a damaged file moves to a name
 * ending in .bad, while an unusable key leaves the files where they are.
 */
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "ModemLink/Network/Private/EncryptedProfileFile.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"
#include "tests/Basis/System/IO/IOTestSupport.h"
#include "tests/ModemLink/Network/ProfileStoreSupport.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoresFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using Zorv::Network::NetworkProfile;
using Zorv::Network::NetworkProfileManager;
using Zorv::Network::Private::EncryptedProfileFile;
using Zorv::Network::Private::ProfileFileKey;
using Zorv::Testing::Content;
using Zorv::Testing::FormerFile;
using Zorv::Testing::MakeProfile;
using Zorv::Testing::ModeOf;
using Zorv::Testing::ProfileEventLog;
using Zorv::Testing::WriteTestFile;

namespace {

// Decrypts with the openssl command line, so that the file format is checked
// by another implementation than the one that wrote it.
QByteArray DecryptWithOpenSsl(QString const& path)
{
    // The key file holds 32 bytes: the first 16 are the AES key, the rest the initialization
    // vector, both passed as hex. With -nopad the zero bytes that fill the last block stay in the
    // output, where a test can count them.
    QByteArray const key = Content(ProfileFileKey::GetPath());
    QProcess openssl;
    openssl.start("openssl", {"enc", "-d", "-aes-128-cbc", "-nopad", "-K", key.left(16).toHex(), "-iv",
                              key.mid(16).toHex(), "-in", path});
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        return "<openssl failed>";
    return openssl.readAllStandardOutput();
}

class NetworkProfileFilesTest : public testing::Test
{
protected:
    NetworkProfileFilesTest()
        : defaults(root.GetPath() + "/content/NetworkConfig/profiles.xml"),
          custom(root.GetPath() + "/install/NetworkProfiles.bin"),
          former(root.GetPath() + "/install/Profiles.bin")
    {
        auto* registry = new Zorv::Plugin::InterfaceContainer;
        Zorv::Plugin::InterfaceProvider::SetInstance(registry);
        // The container gets the address of a member, so the entry is valid only while this
        // fixture lives; a test can still switch security on before it loads.
        registry->AddInterface(&configuration);
        QDir().mkpath(QFileInfo(custom).path());
        Zorv::Testing::MakeStoresFolder();
    }

    // A store loaded from the test's files, as the service starts one.
    std::unique_ptr<NetworkProfileManager> LoadStore()
    {
        // Only the defaults and the custom file are named; the store finds the former file by
        // itself, beside the custom one.
        auto store = std::make_unique<NetworkProfileManager>();
        store->Load(defaults, custom);
        return store;
    }

    // Must stay ahead of the paths: members are built in this order, and the three paths are made
    // from the root folder.
    Zorv::Testing::TestRoot root;
    Zorv::Security::SecurityConfiguration configuration;
    QString defaults;
    QString custom;
    QString former;
};

} // namespace

TEST_F(NetworkProfileFilesTest, DefaultProfileFollowsTheNetworkId)
{
    // Network 25002 appears twice and the first entry wins; 101 is found although it lies inside a
    // Group, and its empty AccessString falls back to internet. The entries for 0, for 7 without a
    // name and for x8, which is no number, are skipped. The 0 case would also show x8 if a failed
    // conversion were taken as 0.
    ASSERT_TRUE(WriteTestFile(defaults, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config><Profiles>"
                                        "<Profile NetworkId=\"25002\" Name=\"MegaNet\" AccessString=\"mega\" "
                                        "Number=\"*99***1#\" UserName=\"user\" Password=\"pass\"/>"
                                        "<Group><Profile NetworkId=\"25002\" Name=\"Second\"/>"
                                        "<Profile NetworkId=\"101\" Name=\"Test\" AccessString=\"\"/></Group>"
                                        "<Profile NetworkId=\"0\" Name=\"Zero\"/><Profile NetworkId=\"7\"/>"
                                        "<Profile NetworkId=\"x8\" Name=\"NotANumber\"/></Profiles></Config>"));
    auto store = LoadStore();

    struct Case
    {
        unsigned int networkId;
        char const* name;
        char const* apn;
        char const* number;
        char const* userName;
    } const cases[] = {
        {25002, "MegaNet", "mega", "*99***1#", "user"},
        {101, "Test", "internet", "*99#", ""},
        {0, "", "internet", "*99#", ""},
        {7, "", "internet", "*99#", ""},
        {25001, "", "internet", "*99#", ""},
    };
    for (Case const& c : cases)
    {
        store->ProcessNetworkIdChanged(c.networkId);
        // The empty id asks for the automatic profile, which follows the last network id told to
        // the store.
        NetworkProfile const active = store->GetProfile("");
        EXPECT_TRUE(active.IsAuto()) << c.networkId;
        EXPECT_EQ(active.name, c.name) << c.networkId;
        EXPECT_EQ(active.apn, c.apn) << c.networkId;
        EXPECT_EQ(active.number, c.number) << c.networkId;
        EXPECT_EQ(active.userName, c.userName) << c.networkId;
        EXPECT_EQ(store->GetAllProfiles().first(), active) << c.networkId;
    }
}

TEST_F(NetworkProfileFilesTest, DefaultFilesWithoutOneProfilesTableAddNothing)
{
    struct Case
    {
        char const* what;
        // Apart from the bytes that are no XML, each text holds an entry for network 5, so a name
        // A would show that the document was accepted. Two tables are refused as a whole, even
        // with a good entry in the first.
        QByteArray content;
    } const cases[] = {
        {"two tables", "<C><Profiles><Profile NetworkId=\"5\" Name=\"A\"/></Profiles><Profiles/></C>"},
        {"no table", "<C><Profile NetworkId=\"5\" Name=\"A\"/></C>"},
        {"not well-formed", "<Profiles><Profile NetworkId=\"5\" Name=\"A\"/>"},
        {"not XML", "\x01\x02\xff"},
        {"nested too deeply", "<Profiles>" + QByteArray("<x>").repeated(40000) + QByteArray("</x>").repeated(40000) +
                                  "<Profile NetworkId=\"5\" Name=\"A\"/></Profiles>"},
    };
    for (Case const& c : cases)
    {
        ASSERT_TRUE(WriteTestFile(defaults, c.content));
        auto store = LoadStore();
        store->ProcessNetworkIdChanged(5);
        EXPECT_EQ(store->GetProfile("").name, "") << c.what;
    }
}

TEST_F(NetworkProfileFilesTest, UntrustedDefaultFileIsNotRead)
{
    ASSERT_TRUE(WriteTestFile(defaults, "<Profiles><Profile NetworkId=\"5\" Name=\"A\"/></Profiles>"));
    // Set before the load, where the default file is judged. The same kind of file is accepted in
    // the first test, where security is not switched on, so the refusal comes from trust and not
    // from the content.
    configuration.SetSecurityEnabled(true);
    Zorv::Testing::LogCapture log;
    auto store = LoadStore();
    store->ProcessNetworkIdChanged(5);
    EXPECT_EQ(store->GetProfile("").name, "");
    EXPECT_TRUE(log.ReadAll().contains("not trusted")) << log.ReadAll().toStdString();
}

TEST_F(NetworkProfileFilesTest, CustomProfilesSurviveSaveAndLoad)
{
    NetworkProfileManager saved;
    NetworkProfile full = MakeProfile("{full}", "Work <\"A&B\">");
    full.number = "*99#";
    full.userName = "me";
    full.password = "pa'ss";
    NetworkProfile bare("bare"); // every other field empty
    saved.AddChangeNetworkProfile(full);
    saved.AddChangeNetworkProfile(bare);
    saved.ActivateNetworkProfile("{full}");
    ASSERT_TRUE(saved.Save(custom));

    EXPECT_EQ(ModeOf(custom), mode_t(0600));
    EXPECT_EQ(ModeOf(ProfileFileKey::GetPath()), mode_t(0600));
    EXPECT_EQ(QFileInfo(ProfileFileKey::GetPath()).size(), 32);

    auto loaded = LoadStore();
    EXPECT_EQ(loaded->GetSortedProfileList(), saved.GetSortedProfileList());
    EXPECT_EQ(loaded->GetActiveProfileId(), "{full}");
    EXPECT_EQ(loaded->GetProfile("bare"), bare);

    // Plain text zero-padded to whole blocks, nothing of it in clear.
    QByteArray const stored = Content(custom);
    EXPECT_FALSE(stored.contains("pa'ss"));
    QByteArray const plain = DecryptWithOpenSsl(custom);
    QByteArray text = plain;
    // The padding is plain zeros, which can be stripped from the end because XML text does not
    // contain them.
    while (text.endsWith('\0'))
        text.chop(1);
    EXPECT_TRUE(text.startsWith("<NetworkProfiles>")) << text.toStdString();
    EXPECT_TRUE(text.contains("Password=\"pa'ss\"")) << text.toStdString();
    // Rounds up to whole blocks of 16: 100 bytes of text give 115 / 16 = 7 blocks, so 112, while
    // 96 bytes stay 96, as a full last block gets no extra one.
    EXPECT_EQ(stored.size(), (text.size() + 15) / 16 * 16);
    EXPECT_EQ(plain.size(), stored.size());
}

// The document writer keeps a control character of a profile's text as it is,
// which a strict parser stops at: the file still reads back whole and is not
// set aside.
TEST_F(NetworkProfileFilesTest, AProfileNameWithAControlCharacterReadsBackWhole)
{
    NetworkProfileManager saved;
    NetworkProfile const odd = MakeProfile("{odd}", QString("Odd") + QChar(1) + "Name");
    saved.AddChangeNetworkProfile(odd);
    saved.AddChangeNetworkProfile(MakeProfile("{plain}", "Plain"));
    saved.ActivateNetworkProfile("{odd}");
    ASSERT_TRUE(saved.Save(custom));
    // Confirms that the raw character is in the file, or the test would pass without meeting the
    // problem. The hex escape ends before N, which is no hex digit.
    ASSERT_TRUE(DecryptWithOpenSsl(custom).contains("Odd\x01Name"));

    Zorv::Testing::LogCapture log;
    auto loaded = LoadStore();
    EXPECT_EQ(loaded->GetSortedProfileList(), saved.GetSortedProfileList());
    EXPECT_EQ(loaded->GetProfile("{odd}"), odd);
    EXPECT_EQ(loaded->GetActiveProfileId(), "{odd}");
    EXPECT_FALSE(log.ReadAll().contains("refused")) << log.ReadAll().toStdString();
    EXPECT_FALSE(QFile::exists(custom + ".bad"));
}

TEST_F(NetworkProfileFilesTest, EmptyStoreSavesEmptyListAndActiveId)
{
    NetworkProfileManager empty;
    ASSERT_TRUE(empty.Save(custom));
    QByteArray const text = DecryptWithOpenSsl(custom);
    EXPECT_TRUE(text.contains("ActiveProfileId")) << text.toStdString();
    EXPECT_TRUE(text.contains("CustomProfiles")) << text.toStdString();

    auto loaded = LoadStore();
    EXPECT_TRUE(loaded->GetSortedProfileList().isEmpty());
    EXPECT_EQ(loaded->GetActiveProfileId(), "");
}

TEST_F(NetworkProfileFilesTest, KeyFileIsMadeOnceAndKept)
{
    NetworkProfileManager store;
    store.AddChangeNetworkProfile(MakeProfile("a", "A"));
    ASSERT_TRUE(store.Save(custom));
    QByteArray const key = Content(ProfileFileKey::GetPath());
    ASSERT_TRUE(store.Save(custom));
    // A new key on the second save would make files written under the old one unreadable, so the
    // bytes must be equal.
    EXPECT_EQ(Content(ProfileFileKey::GetPath()), key);
    EXPECT_NE(key, QByteArray(32, '\0'));
    // No call activated this profile: the first one added to an empty store becomes the active
    // one.
    EXPECT_EQ(LoadStore()->GetActiveProfileId(), "a");
}

TEST_F(NetworkProfileFilesTest, LoadRaisesBothEventsEvenWhenNothingIsRead)
{
    NetworkProfileManager store;
    ProfileEventLog events(store);
    store.Load(defaults, custom);
    // Listeners are told even when there was nothing to read, the list before the active id. With
    // no file to convert, the load makes no custom file either.
    EXPECT_EQ(events.Take(), QStringList({"list", "active"}));
    EXPECT_TRUE(store.GetSortedProfileList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(custom));
}

TEST_F(NetworkProfileFilesTest, FormerFileIsConverted)
{
    // In the former format the automatic profile sits in the same map as the others, here under
    // the key auto and with an empty id inside. The conversion leaves it out of the list and turns
    // an active id that points to it, or to nothing, into the empty id.
    NetworkProfile automatic = MakeProfile("", "Auto");
    QMap<QString, NetworkProfile> profiles{
        {"a", MakeProfile("a", "A")}, {"b", MakeProfile("b", "B")}, {"auto", automatic}};
    struct Case
    {
        char const* what;
        QString activeId;
        char const* expectedActive;
    } const cases[] = {
        {"active custom profile", "b", "b"},
        {"active automatic profile", "auto", ""},
        {"active id of nothing", "gone", ""},
    };
    for (Case const& c : cases)
    {
        // Each round needs a fresh start: conversion deletes the former file and writes the custom
        // one, whose presence would keep the next former file from being read.
        ASSERT_TRUE(WriteTestFile(former, FormerFile(c.activeId, profiles)));
        QFile::remove(custom);
        auto store = LoadStore();
        EXPECT_EQ(store->GetSortedProfileList(), QList<NetworkProfile>({profiles["a"], profiles["b"]})) << c.what;
        EXPECT_EQ(store->GetActiveProfileId(), c.expectedActive) << c.what;
        EXPECT_FALSE(QFileInfo::exists(former)) << c.what;
        EXPECT_EQ(LoadStore()->GetSortedProfileList(), store->GetSortedProfileList()) << c.what;
    }
}

TEST_F(NetworkProfileFilesTest, UnreadableFormerFileIsReportedAndKeptAside)
{
    QMap<QString, NetworkProfile> const profiles{{"a", MakeProfile("a", "A")}};
    for (QByteArray const& content : {QByteArray(), FormerFile("a", profiles).chopped(3)})
    {
        ASSERT_TRUE(WriteTestFile(former, content));
        QFile::remove(custom);
        Zorv::Testing::LogCapture log;
        auto store = LoadStore();
        EXPECT_TRUE(log.ReadAll().contains("WARN  Incorrect network profiles data file")) << log.ReadAll().toStdString();
        EXPECT_TRUE(store->GetSortedProfileList().isEmpty());
        EXPECT_EQ(store->GetActiveProfileId(), "");
        // A custom file is written even though nothing was converted, and the bytes that could not
        // be read move to .bad unchanged.
        EXPECT_TRUE(QFileInfo::exists(custom));
        EXPECT_FALSE(QFileInfo::exists(former));
        EXPECT_EQ(Content(former + ".bad"), content);
    }
}

TEST_F(NetworkProfileFilesTest, FileThatDoesNotDecryptIsKeptAside)
{
    ASSERT_TRUE(WriteTestFile(former, FormerFile("a", {{"a", MakeProfile("a", "A")}})));
    // 17 bytes are no multiple of the 16-byte block, 32 bytes are two blocks of garbage, and the
    // empty file has nothing to decrypt; the three are treated alike.
    for (QByteArray const& content : {QByteArray("seventeen bytes!!"), QByteArray(32, 'x'), QByteArray()})
    {
        ASSERT_TRUE(WriteTestFile(custom, content));
        auto store = LoadStore();
        EXPECT_TRUE(store->GetSortedProfileList().isEmpty());
        // A custom file that exists but is damaged still outranks the former one, which must be
        // left untouched.
        EXPECT_EQ(Content(former), FormerFile("a", {{"a", MakeProfile("a", "A")}}));
        EXPECT_FALSE(QFileInfo::exists(custom));

        store->AddChangeNetworkProfile(MakeProfile("new", "New"));
        ASSERT_TRUE(store->Save(custom));
        EXPECT_EQ(Content(custom + ".bad"), content);
    }
}

// Only a missing file is absent: one that exists but cannot be opened holds
// someone's profiles and must not be replaced by the next save.
TEST_F(NetworkProfileFilesTest, FileThatCannotBeOpenedIsKeptAsideNotReplaced)
{
    QByteArray const formerContent = FormerFile("a", {{"a", MakeProfile("a", "A")}});
    ASSERT_TRUE(WriteTestFile(former, formerContent));
    // A folder in place of the file cannot be read as a file, even by root.
    ASSERT_TRUE(QDir().mkpath(custom));
    {
        Zorv::Testing::LogCapture log;
        auto store = LoadStore();
        EXPECT_TRUE(log.ReadAll().contains("ERROR NetworkProfileManager: the unreadable custom profile file"))
            << log.ReadAll().toStdString();
        EXPECT_TRUE(store->GetSortedProfileList().isEmpty());
        EXPECT_TRUE(QFileInfo(custom + ".bad").isDir());
        EXPECT_EQ(Content(former), formerContent);
        store->AddChangeNetworkProfile(MakeProfile("new", "New"));
        ASSERT_TRUE(store->Save(custom));
        EXPECT_TRUE(QFileInfo(custom + ".bad").isDir());
    }

    // A file its reader may not open; root opens any, so the reader runs as nobody.
    ASSERT_TRUE(WriteTestFile(custom, "not for everyone"));
    ASSERT_EQ(::chmod(QFile::encodeName(custom).constData(), 0), 0);
    // The user nobody must be able to pass through these folders, or the refusal would come from
    // them and not from the file's mode 0.
    for (QString const& folder : {root.GetPath(), QFileInfo(custom).path()})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Dropped rights cannot be regained, so the reader runs in a child process and hands its
    // outcome back as a number; 100 stands for a failed drop.
    Zorv::Testing::ForkedChild child([this](Zorv::Testing::ChildChannel&) {
        if (::geteuid() == 0 && !Zorv::Testing::DropToNobody())
            return 100;
        QString text;
        return static_cast<int>(EncryptedProfileFile::Read(custom, text));
    });
    EXPECT_EQ(child.Wait(20000), static_cast<int>(EncryptedProfileFile::ReadOutcome::NotOpened));
    QString text;
    QFile::remove(custom);
    EXPECT_EQ(EncryptedProfileFile::Read(custom, text), EncryptedProfileFile::ReadOutcome::Absent);
}

TEST_F(NetworkProfileFilesTest, CustomDocumentNestedTooDeeplyIsKeptAside)
{
    QByteArray const deep = "<NetworkProfiles>" + QByteArray("<x>").repeated(40000) +
                            QByteArray("</x>").repeated(40000) + "<ActiveProfileId>a</ActiveProfileId></NetworkProfiles>";
    QString problem;
    // Written through the real writer and key, so it decrypts well and only the nesting of 40000
    // levels can be the reason for setting it aside.
    ASSERT_TRUE(EncryptedProfileFile::Write(custom, deep, problem)) << problem.toStdString();
    QByteArray const stored = Content(custom);
    Zorv::Testing::LogCapture log;
    auto store = LoadStore();
    EXPECT_TRUE(log.ReadAll().contains("WARN  NetworkProfileManager: XML document refused")) << log.ReadAll().toStdString();
    EXPECT_EQ(store->GetActiveProfileId(), "");
    EXPECT_EQ(Content(custom + ".bad"), stored);
}

TEST_F(NetworkProfileFilesTest, WithoutAUsableKeyNothingIsWrittenOrSetAside)
{
    QString const keyPath = ProfileFileKey::GetPath();
    NetworkProfileManager store;
    store.AddChangeNetworkProfile(MakeProfile("a", "A"));
    ASSERT_TRUE(store.Save(custom));
    QByteArray const good = Content(custom);
    // Kept to restore the exact bytes in the last case, where only the mode 0644 is wrong.
    QByteArray const key = Content(keyPath);

    struct Case
    {
        char const* what;
        std::function<void()> spoil;
    } const cases[] = {
        {"symbolic link", [&] { symlink("/etc/hostname", QFile::encodeName(keyPath).constData()); }},
        {"wrong size", [&] { WriteTestFile(keyPath, "short"); }},
        {"open to others",
         [&] {
             WriteTestFile(keyPath, key);
             chmod(QFile::encodeName(keyPath).constData(), 0644);
         }},
    };
    for (Case const& c : cases)
    {
        // Removes the link itself and not its target; without this the next case would write
        // through the link to /etc/hostname.
        QFile::remove(keyPath);
        c.spoil();
        Zorv::Testing::LogCapture log;
        store.AddChangeNetworkProfile(MakeProfile("b", "B"));
        EXPECT_FALSE(store.Save(custom)) << c.what;
        EXPECT_FALSE(store.Save(root.GetPath() + "/install/Other.bin")) << c.what;
        EXPECT_TRUE(log.ReadAll().contains("ERROR")) << c.what;
        EXPECT_EQ(Content(custom), good) << c.what;
        EXPECT_FALSE(QFileInfo::exists(root.GetPath() + "/install/Other.bin")) << c.what;

        // Nor is the file taken for damaged, nor a former file dropped.
        EXPECT_TRUE(LoadStore()->GetSortedProfileList().isEmpty()) << c.what;
        // Wrong bytes under a good key mean damage, but an unusable key says nothing about the
        // file, so it stays in place and can be read once the key is right again.
        EXPECT_EQ(Content(custom), good) << c.what;
        EXPECT_FALSE(QFileInfo::exists(custom + ".bad")) << c.what;
    }

    QFile::remove(custom);
    ASSERT_TRUE(WriteTestFile(former, FormerFile("a", {{"a", MakeProfile("a", "A")}})));
    // The key file is still the one of the last case. The former format loads without a usable
    // key, but its profiles cannot be saved as a custom file; the former file is then the only
    // copy on disk and must stay.
    EXPECT_EQ(LoadStore()->GetActiveProfileId(), "a");
    EXPECT_TRUE(QFileInfo::exists(former));
    EXPECT_FALSE(QFileInfo::exists(custom));
}
