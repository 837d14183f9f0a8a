/*
 * Real archives are built in a fixture's folder and installed through UpdateInstaller, and the
 * result is judged by the files on disk, the captured log and the local registry. The earlier
 * tests call InstallContent straight on contentDirectory_ and vary the signature, the entries and
 * the id. The bounds test calls ContentArchive::Unpack with small limits. The later tests put
 * archives in the download folder, describe them in a remote UpdateRegistry and follow them into a
 * numbered content directory, at once or by way of the pending folders, with changed_ collecting
 * what went live.
 */
#include "Service/Update/Private/ContentArchive.h"
#include "tests/Service/Update/InstallFixture.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace UpdateInstallerTesting {

using namespace UpdateInstallTesting;

// The two sets share the name networks.xml and differ in the rest, so that replacing can be told
// from merging. New files laid over old ones would leave three files, old.txt among them, and
// match neither set.
Files const NewNetworks = {{"networks.xml", "<networks version=\"2\"/>"}, {"logos/a.png", "png2"}};
Files const OldNetworks = {{"networks.xml", "<networks version=\"1\"/>"}, {"old.txt", "gone after the update"}};

class UpdateInstallerTest : public InstallFixture
{
protected:
    QString const contentDirectory_ = root_ + "/content-under-test";
};

TEST_F(UpdateInstallerTest, OnlySignedArchivesOfFilesAndFoldersBelowTheTargetAreInstalled)
{
    QByteArray const signerPem = Testing::ReadTestFile(signingPki_.CertificatePath("signer"));
    // The extra entries are added to NewNetworks. The expected "is not listed" messages show that
    // the signature does not cover them even in a signed archive, so these cases test a stray
    // entry beside properly signed files.
    struct Case
    {
        char const* name;
        bool isSigned;
        QList<ArchiveEntry> extra;
        bool installed;
        char const* logged;
    } const cases[] = {
        {"signed", true, {}, true, "UpdateInstaller: Successfully installed content with ID=net"},
        {"unsigned", false, {}, false,
         "ERROR UpdateInstaller: Installing content with ID=net: Directory is non-trusted"},
        {"climbing out", true, {{"../escaped.txt", "x"}}, false, "points outside the target"},
        {"absolute", true, {{QDir::tempPath() + "/velanta-absolute.txt", "x"}}, false, "points outside the target"},
        {"a link", true, {{"link", "/etc", ArchiveEntry::Link}}, false, "is neither a file nor a directory"},
        {"an unlisted hidden file", true, {{".hidden", "x"}}, false,
         "/.hidden is not listed by the directory's signature"},
        {"an unlisted file in a hidden folder", true, {{".git/config", "x"}}, false, "/.git/config is not listed"},
        {"an unlisted file in META-INF", true, {{"META-INF/extra.txt", "x"}}, false,
         "/META-INF/extra.txt is not listed"},
        {"an unlisted file below the certificates", true, {{"META-INF/certs/sub/x.pem", "x"}}, false,
         "/META-INF/certs/sub/x.pem is not listed"},
        // Only the certificates the signature names, alone in their files and not runnable, are its own.
        {"an unsigned program among the certificates", true,
         {{"META-INF/certs/run.sh", "#!/bin/sh\nid\n", ArchiveEntry::File, 0755}}, false,
         "/META-INF/certs/run.sh is not listed"},
        {"the signer's certificate with a script after it", true,
         {{"META-INF/certs/copy.pem", signerPem + "\nid\n"}}, false, "/META-INF/certs/copy.pem is not listed"},
        {"a certificate the signature does not name", true,
         {{"META-INF/certs/other.pem", Testing::ReadTestFile(signingPki_.CertificatePath("customerServer"))}}, false,
         "/META-INF/certs/other.pem is not listed"},
        {"the signer's certificate made runnable", true,
         {{"META-INF/certs/signer.pem", signerPem, ArchiveEntry::File, 0755}}, false,
         "/META-INF/certs/signer.pem is a file of the signature with an execute bit"},
        {"the signer's certificate twice", true, {{"META-INF/certs/again.pem", signerPem}}, true,
         "UpdateInstaller: Successfully installed content with ID=net"},
    };
    for (Case const& c : cases)
    {
        // The cases install under one id, so a folder left by an earlier case would spoil the
        // existence check below for a case that must be refused.
        System::IO::Directory::Delete(contentDirectory_, false);
        QString const archive = Archive("net", NewNetworks, c.isSigned, c.extra);
        Testing::LogCapture log;
        EXPECT_EQ(UpdateInstaller::InstallContent("net", archive, contentDirectory_), c.installed) << c.name;
        QString const text = log.ReadAll();
        EXPECT_TRUE(text.contains(c.logged)) << c.name << "\n" << text.toStdString();
        EXPECT_EQ(QFile::exists(contentDirectory_ + "/net"), c.installed) << c.name;
        if (c.installed)
        {
            EXPECT_EQ(FilesIn(contentDirectory_ + "/net"), NewNetworks) << c.name;
        }
        EXPECT_EQ(DotFolders(contentDirectory_), QStringList()) << c.name;
        // Where "../escaped.txt" would land depends on the folder it is joined to: from
        // contentDirectory_/net it is contentDirectory_/escaped.txt, from contentDirectory_ itself
        // it is root_/escaped.txt. Both are checked, because a refusal that came after the write
        // would still return false.
        EXPECT_FALSE(QFile::exists(contentDirectory_ + "/escaped.txt")) << c.name;
        EXPECT_FALSE(QFile::exists(root_ + "/escaped.txt")) << c.name;
        EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/velanta-absolute.txt")) << c.name;
    }

    // This file begins with the signature of a zip's local file header and goes on as plain text,
    // so its first bytes alone do not give it away.
    QString const corrupt = root_ + "/archives/corrupt.zip";
    ASSERT_TRUE(Testing::WriteTestFile(corrupt, "PK\x03\x04 not really a zip"));
    EXPECT_FALSE(UpdateInstaller::InstallContent("bad", corrupt, contentDirectory_));
    EXPECT_FALSE(QFile::exists(contentDirectory_ + "/bad"));
    EXPECT_EQ(DotFolders(contentDirectory_), QStringList());
}

// Content goes live only signed: an archive with nothing to check, or whose
// signature fails any of its checks, is refused with the check it failed, and
// the installed content stays as it was.
TEST_F(UpdateInstallerTest, ContentThatIsNotWhollySignedLeavesTheInstalledContentAlone)
{
    QString const archives = root_ + "/archives";
    // The files signed by the signer with the tree's own tool, then changed before they are zipped.
    auto const signedThenChanged = [&](QString const& name, Files const& files, QString const& signer,
                                       std::function<void(QString const&)> const& change) {
        QString const folder = archives + "/" + name + ".src";
        // The case without files needs mkpath, as no write creates its folder. EXPECT is used
        // because a failing ASSERT returns without a value, which does not compile in a lambda
        // that returns the path.
        EXPECT_TRUE(QDir().mkpath(folder));
        for (auto file = files.begin(); file != files.end(); ++file)
            EXPECT_TRUE(Testing::WriteTestFile(folder + "/" + file.key(), file.value()));
        // Signing comes before the change, so the manifest describes the files as they were. In
        // the other order the altered logos/a.png would be signed with its new text and match.
        // Signing has to succeed for customerServer too: that archive is to be refused by the
        // installer, not by the tool.
        EXPECT_TRUE(signingPki_.SignDirectory(signer, folder));
        change(folder);
        QString const path = archives + "/" + name + ".zip";
        EXPECT_TRUE(WriteZip(path, FolderEntries(folder)));
        return path;
    };
    auto const zipOf = [&](QString const& name, QList<ArchiveEntry> const& entries) {
        QString const path = archives + "/" + name + ".zip";
        EXPECT_TRUE(QDir().mkpath(archives) && WriteZip(path, entries));
        return path;
    };
    auto const unchanged = [](QString const&) {};
    // The returned function holds its own copy of name, since it runs later, after signing, when
    // the outer lambda has returned and its reference parameter is gone.
    auto const removing = [](QString const& name) {
        return [name](QString const& folder) { EXPECT_TRUE(QFile::remove(folder + "/" + name)); };
    };
    // The archives are built in order while this array is initialised, so they are on disk before
    // the loop starts. Their names must differ, or one archive would take in files from another's
    // source folder.
    struct Case
    {
        char const* name;
        QString archive;
        QString logged;
    } const cases[] = {
        {"nothing but an end record", zipOf("empty", {}), "has no META-INF/MANIFEST"},
        {"folders only", zipOf("folders", {{"a/", "", ArchiveEntry::Folder}, {"b/c/", "", ArchiveEntry::Folder}}),
         "has no META-INF/MANIFEST"},
        {"an empty META-INF", zipOf("meta", {{"META-INF/", "", ArchiveEntry::Folder}}), "has no META-INF/MANIFEST"},
        {"signed, with no file", signedThenChanged("none", {}, "signer", unchanged), ": its manifest lists no file"},
        {"a manifest without its signature list",
         signedThenChanged("nosig", NewNetworks, "signer", removing("META-INF/MANIFEST.SIG")),
         "has no META-INF/MANIFEST.SIG"},
        {"signed by a certificate that signs no content",
         signedThenChanged("server", NewNetworks, "customerServer", unchanged),
         ": no signer of META-INF/certs verifies its manifest"},
        {"a listed file missing", signedThenChanged("missing", NewNetworks, "signer", removing("networks.xml")),
         ": a file its manifest lists is missing"},
        {"a listed file changed",
         signedThenChanged("changed", NewNetworks, "signer",
                           [](QString const& folder) {
                               EXPECT_TRUE(Testing::WriteTestFile(folder + "/logos/a.png", "not what was signed"));
                           }),
         "/logos/a.png does not match the directory's signature"},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(contentDirectory_, false);
        for (auto file = OldNetworks.begin(); file != OldNetworks.end(); ++file)
            ASSERT_TRUE(Testing::WriteTestFile(contentDirectory_ + "/net/" + file.key(), file.value()));
        Testing::LogCapture log;
        EXPECT_FALSE(UpdateInstaller::InstallContent("net", c.archive, contentDirectory_)) << c.name;
        QString const text = log.ReadAll();
        // Two layers must speak: SecureFileSystemConfiguration names the check that failed, and
        // the installer draws the conclusion. Asking for the particular check keeps a case from
        // passing when it was refused for another reason.
        EXPECT_TRUE(text.contains("ERROR SecureFileSystemConfiguration: ") && text.contains(c.logged) &&
                    text.contains("Installing content with ID=net: Directory is non-trusted"))
            << c.name << "\n"
            << text.toStdString();
        EXPECT_EQ(FilesIn(contentDirectory_ + "/net"), OldNetworks) << c.name;
        EXPECT_EQ(DotFolders(contentDirectory_), QStringList()) << c.name;
    }
}

// A modem maker's updater delivered as signed content keeps its execute bit,
// and nothing more, so that the device finds it and offers the new firmware.
TEST_F(UpdateInstallerTest, AnUpdaterDeliveredAsContentIsRunnableAndOffered)
{
    Files const firmware = {{"AB1.25.run", "#!/bin/sh\nexit 0\n"}, {"readme.txt", "notes"}, {"tool.dat", "data"}};
    // The last argument gives modes by file name, in octal. Two modes are expected after the
    // install: 04775 has execute bits and becomes 0755, losing setuid and the group's write bit,
    // while 0666 has none and becomes 0644.
    QString const archive =
        Archive("firmware", firmware, true, {}, {{"AB1.25.run", 0755}, {"tool.dat", 04775}, {"readme.txt", 0666}});
    // Under a mask of 077 a file created with 0755 ends up as 0700 and one with 0644 as 0600, so
    // the modes expected below cannot come from plain file creation. The archive is built earlier,
    // so that the mask affects the installation and not the zip.
    mode_t const savedMask = ::umask(077);
    ASSERT_TRUE(UpdateInstaller::InstallContent("firmware", archive, contentDirectory_));
    ::umask(savedMask);
    QString const folder = contentDirectory_ + "/firmware";
    EXPECT_EQ(Testing::ModeOf(folder + "/AB1.25.run"), mode_t(0755));
    EXPECT_EQ(Testing::ModeOf(folder + "/tool.dat"), mode_t(0755)) << "never setuid nor writable by others";
    EXPECT_EQ(Testing::ModeOf(folder + "/readme.txt"), mode_t(0644));

    // The service registers its content folders; the device then checks them.
    security_.GetFileSystemConfiguration().RegisterVerifiableDirectory(folder);
    Network::DeviceManager devices{Network::DeviceManager::SignalThresholdsDelegate()};
    Testing::FakeDevice device(&devices, Network::DEVICE_KIND_ComPort);
    device.firmwareContentPath = folder;
    // Two letters, a digit, a dot and two digits are asked for. "AB1.23xyz" yields 1 and 23,
    // "AB1.25.run" yields 1 and 25, so the file is newer. "tool.dat" is executable too, but has a
    // letter where the digit belongs and does not match.
    device.firmwarePattern = QRegExp("^[A-Z][A-Z](\\d)\\.(\\d\\d).*", Qt::CaseInsensitive);
    Network::DeviceInfo info;
    info.firmwareVersion = "AB1.23xyz";
    device.SetDeviceInfo(info);
    device.CheckFirmwareUpdateAvailableInContent();
    EXPECT_TRUE(device.IsFirmwareUpdateAvailable());
    EXPECT_EQ(device.GetFirmwareUpdateNewVersion(), "AB1.25.run");
}

TEST_F(UpdateInstallerTest, AReinstalledItemReplacesItsFolderWhole)
{
    ASSERT_TRUE(UpdateInstaller::InstallContent("net", Archive("old", OldNetworks), contentDirectory_));
    ASSERT_TRUE(UpdateInstaller::InstallContent("net", Archive("new", NewNetworks), contentDirectory_));
    EXPECT_EQ(FilesIn(contentDirectory_ + "/net"), NewNetworks);
    EXPECT_EQ(DotFolders(contentDirectory_), QStringList());
}

// Signed content names no id: the files the programs read from an id bind
// content to it, so genuinely signed content of another id never takes its
// place, and the installed item stays.
TEST_F(UpdateInstallerTest, SignedContentLackingTheFilesTheProgramsReadFromItsIdIsRefused)
{
    Files const networkConfig = {{"commandConfigs.xml", "<CommandConfigs/>"}};
    Files const fixAssistData = {{"actions.ini", "[Check]\ntype=cmd\n"}, {"ConnectionReport.sh", "echo\n"}};
    Files const before = {{"installed.txt", "before"}};
    // An empty missing also stands for success. The required name must be a listed file in exactly
    // that spelling: neither a folder called commandConfigs.xml nor a file CommandConfigs.xml will
    // do. DemoContent has no required file and accepts the same files that NetworkConfig refuses.
    struct Case
    {
        char const* name;
        QString id;
        Files files;
        QString missing; // empty: installed
    } const cases[] = {
        {"NetworkConfig's own files", "NetworkConfig", networkConfig, ""},
        {"FixAssistData offered as NetworkConfig", "NetworkConfig", fixAssistData, "commandConfigs.xml"},
        {"NetworkConfig offered as FixAssistData", "FixAssistData", networkConfig, "actions.ini"},
        {"a folder by the name of the file", "NetworkConfig", {{"commandConfigs.xml/inner.xml", "<x/>"}},
         "commandConfigs.xml"},
        {"the file listed in another case", "NetworkConfig", {{"CommandConfigs.xml", "<CommandConfigs/>"}},
         "commandConfigs.xml"},
        {"the preferred networks' own list", "PreferredWifiNetworks", {{"PreferredWifiNetworks.csv", "Cafe,1\n"}},
         ""},
        {"NetworkConfig offered as the preferred networks", "PreferredWifiNetworks", networkConfig,
         "PreferredWifiNetworks.csv"},
        {"an id no program reads by name", "DemoContent", fixAssistData, ""},
    };
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(contentDirectory_, false);
        // This marker stands for the installed item. It has to survive a refusal and vanish on
        // success, because an install replaces the folder as a whole.
        ASSERT_TRUE(Testing::WriteTestFile(contentDirectory_ + "/" + c.id + "/installed.txt", before.first()));
        Testing::LogCapture log;
        EXPECT_EQ(UpdateInstaller::InstallContent(c.id, Archive(c.id, c.files), contentDirectory_),
                  c.missing.isEmpty())
            << c.name;
        EXPECT_TRUE(c.missing.isEmpty() ||
                    log.ReadAll().contains("Installing content with ID=" + c.id + ": its signed files lack " +
                                           c.missing + ", which the programs read from it"))
            << c.name << "\n"
            << log.ReadAll().toStdString();
        EXPECT_EQ(FilesIn(contentDirectory_ + "/" + c.id), c.missing.isEmpty() ? c.files : before) << c.name;
        EXPECT_EQ(DotFolders(contentDirectory_), QStringList()) << c.name;
    }
}

TEST_F(UpdateInstallerTest, ArchivesBeyondTheBoundsAreRefused)
{
    ASSERT_TRUE(QDir().mkpath(root_ + "/archives"));
    QString const bomb = root_ + "/archives/bomb.zip";
    // One entry of 1048576 zero bytes is sixteen times the byte limit set below, yet within the
    // entry limit, so its size is what stops it.
    ASSERT_TRUE(WriteZip(bomb, {{"zeros", QByteArray(1024 * 1024, '\0')}}));
    QString const crowd = root_ + "/archives/crowd.zip";
    ASSERT_TRUE(WriteZip(crowd, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}}));
    ASSERT_TRUE(QDir().mkpath(root_ + "/unpacked"));
    ContentArchive::Limits limits;
    limits.maxEntries = 3;
    limits.maxUnpackedBytes = 64 * 1024;
    QString error;
    EXPECT_FALSE(ContentArchive::Unpack(bomb, root_ + "/unpacked", error, limits));
    EXPECT_EQ(error, "more than 65536 bytes unpacked");
    // Unpacking may pass the limit before it stops, but by no more than 65536 bytes, so at most
    // 131072 of the 1048576 bytes may be on disk. A file that does not exist has size 0 and passes
    // too.
    EXPECT_LE(QFileInfo(root_ + "/unpacked/zeros").size(), 64 * 1024 + 65536);
    EXPECT_FALSE(ContentArchive::Unpack(crowd, root_ + "/unpacked", error, limits));
    EXPECT_EQ(error, "its directory declares 4 entries, more than 3");
    // Without its end record the archive is read entry by entry, and the bound holds there too.
    QByteArray const zip = Testing::ReadTestFile(crowd);
    // The cut is made at the last occurrence of the signature that opens a zip's end record, so
    // the entries in front of it stay whole.
    ASSERT_TRUE(Testing::WriteTestFile(crowd, zip.left(zip.lastIndexOf("PK\x05\x06"))));
    EXPECT_FALSE(ContentArchive::Unpack(crowd, root_ + "/unpacked", error, limits));
    // The wording differs from the message above, which compared the declared number. Here entries
    // are counted as they are read, and the fourth breaks the bound.
    EXPECT_EQ(error, "more than 3 entries");
}

TEST_F(UpdateInstallerTest, ARuntimeItemGoesLiveInANewContentDirectoryAndInContent)
{
    WriteContent("Content", "net", OldNetworks);
    // This item is not part of the update. It shows that the new content directory also receives
    // the items that stay as they are.
    WriteContent("Content", "help", {{"index.html", "help"}});
    QString const before = WriteLocalRegistry(ItemXml("Content", "help", "1", "11"));
    QString const archive = Archive("net", NewNetworks);
    ASSERT_TRUE(QFile::copy(archive, UpdateHelper::GetDownloadUpdatePath() + "/net.zip") ||
                (QDir().mkpath(UpdateHelper::GetDownloadUpdatePath()) &&
                 QFile::copy(archive, UpdateHelper::GetDownloadUpdatePath() + "/net.zip")));
    UpdateRegistry remote;
    ASSERT_TRUE(remote.LoadXml(RegistryXml(ContentItem("net", "2", "Runtime", "net.zip")), false));

    // Unpacked files and folders get their modes whatever the umask.
    mode_t const savedMask = ::umask(077);
    QStringList const installed =
        UpdateInstaller::Invoker_InstallHiddenItems(remote, {"net"}, UpdateHelper::GetNewContentPath(), changed_);
    ::umask(savedMask);

    EXPECT_EQ(installed, QStringList{"net"});
    EXPECT_EQ(FilesIn(Install("Content.00000001/net")), NewNetworks);
    EXPECT_EQ(FilesIn(Install("Content.00000001/help")), (Files{{"index.html", "help"}}));
    EXPECT_EQ(FilesIn(Install("Content/net")), NewNetworks);
    for (QString const& folder : {Install("Content.00000001"), Install("Content.00000001/net/logos")})
        EXPECT_EQ(Testing::ModeOf(folder), mode_t(0755)) << folder.toStdString();
    EXPECT_EQ(Testing::ModeOf(Install("Content.00000001/net/logos/a.png")), mode_t(0644));
    // Going live takes more than files in place: the new directory has a usage directory, and
    // ChooseName now picks it for the installation instead of Content.
    EXPECT_TRUE(QFileInfo(System::ContentDirectory::GetUsageDirectory("Content.00000001")).isDir());
    EXPECT_EQ(System::ContentDirectory::ChooseName(ServiceSettings::GetInstallLocation()), "Content.00000001");
    EXPECT_EQ(DotFolders(ServiceSettings::GetInstallLocation()), QStringList());
    EXPECT_EQ(DotFolders(Install("Content")), QStringList());
    EXPECT_EQ(QString::fromUtf8(Testing::ReadTestFile(UpdateHelper::GetLocalRegistryFilePath() + ".bak1")), before);
    EXPECT_TRUE(LocalRegistryText().contains("<Id>net</Id>"));
    // The size is asserted first, since at(0) must not be called on an empty list. The item counts
    // as new: a Content/net folder existed, but the local registry listed help alone.
    ASSERT_EQ(changed_.size(), 1);
    EXPECT_EQ(changed_.at(0).id, "net");
    EXPECT_EQ(changed_.at(0).type, ITEM_TYPE_Content);
    EXPECT_TRUE(changed_.at(0).isNew);
    EXPECT_EQ(changed_.at(0).version.ToString(), "2");
}

TEST_F(UpdateInstallerTest, UntrustedContentLeavesNothingLiveAndTheRegistryAlone)
{
    WriteContent("Content", "net", OldNetworks);
    QString const before = WriteLocalRegistry(ItemXml("Content", "net", "1", "11"));
    ASSERT_TRUE(QDir().mkpath(UpdateHelper::GetDownloadUpdatePath()));
    ASSERT_TRUE(QFile::copy(Archive("net", NewNetworks, false), UpdateHelper::GetDownloadUpdatePath() + "/net.zip"));
    UpdateRegistry remote;
    ASSERT_TRUE(remote.LoadXml(RegistryXml(ContentItem("net", "2", "Runtime", "net.zip")), false));

    EXPECT_EQ(UpdateInstaller::Invoker_InstallHiddenItems(remote, {"net"}, UpdateHelper::GetNewContentPath(), changed_),
              QStringList());
    // ChooseName picks this directory once it has been installed, as the test before shows, so a
    // refusal must not leave it behind.
    EXPECT_FALSE(QFile::exists(Install("Content.00000001")));
    EXPECT_EQ(DotFolders(ServiceSettings::GetInstallLocation()), QStringList());
    EXPECT_EQ(FilesIn(Install("Content/net")), OldNetworks);
    EXPECT_EQ(LocalRegistryText(), before);
    EXPECT_FALSE(QFile::exists(UpdateHelper::GetLocalRegistryFilePath() + ".bak1"));
    EXPECT_TRUE(changed_.isEmpty());
}

TEST_F(UpdateInstallerTest, NoServiceAndSetupItemsWaitInPendingFoldersUntilTheirTurn)
{
    ASSERT_TRUE(QDir().mkpath(UpdateHelper::GetDownloadUpdatePath()));
    ASSERT_TRUE(QFile::copy(Archive("a", {{"a.txt", "a"}}), UpdateHelper::GetDownloadUpdatePath() + "/a.zip"));
    // The first copy fails if the folder sub does not exist yet. The second attempt takes the zip
    // that Archive has already written to root_/archives instead of building it again.
    ASSERT_TRUE(QFile::copy(Archive("b", {{"b.txt", "b"}}), UpdateHelper::GetDownloadUpdatePath() + "/sub/b.zip") ||
                (QDir().mkpath(UpdateHelper::GetDownloadUpdatePath() + "/sub") &&
                 QFile::copy(root_ + "/archives/b.zip", UpdateHelper::GetDownloadUpdatePath() + "/sub/b.zip")));
    UpdateRegistry remote;
    // No archive is provided for c. Its failure is to be logged as a warning and must keep neither
    // a nor b from being set aside.
    ASSERT_TRUE(remote.LoadXml(RegistryXml(ContentItem("a", "1", "NoService", "a.zip") +
                                           ContentItem("b", "1", "Setup", "sub/b.zip") +
                                           ContentItem("c", "1", "NoService", "missing.zip")),
                               false));
    Testing::LogCapture log;
    EXPECT_EQ(UpdateInstaller::Invoker_InstallHiddenItems(remote, {"a", "b", "c"}, UpdateHelper::GetNewContentPath(),
                                                          changed_),
              QStringList());
    EXPECT_TRUE(log.ReadAll().contains("WARN  UpdateInstaller: error while installing content: "));
    // Waiting items go into a numbered folder, here 0, below the path for their occasion. The
    // archive keeps its relative path there, so sub/b.zip stays sub/b.zip, and a.zip is moved: it
    // is gone from the download folder afterwards.
    QString const onStart = UpdateHelper::GetPendingInstallOnServiceStartPath() + "/0";
    QString const onSetup = UpdateHelper::GetPendingInstallOnSetupPath() + "/0";
    EXPECT_TRUE(QFile::exists(onStart + "/a.zip"));
    EXPECT_TRUE(QFile::exists(onSetup + "/sub/b.zip"));
    EXPECT_FALSE(QFile::exists(UpdateHelper::GetDownloadUpdatePath() + "/a.zip"));
    // PendingInstall.xml is itself a registry document that lists what waits in its folder. That
    // is a alone, since b waits for setup and c had no archive.
    UpdateRegistry pending;
    ASSERT_TRUE(pending.LoadXml(QString::fromUtf8(Testing::ReadTestFile(onStart + "/PendingInstall.xml")), false));
    EXPECT_EQ(pending.GetAllIds(), QStringList{"a"});
    EXPECT_FALSE(QFile::exists(Install("Content.00000001")));

    UpdateInstaller::InstallItemsOnServiceStart(changed_);
    EXPECT_EQ(FilesIn(Install("Content.00000001/a")), (Files{{"a.txt", "a"}}));
    EXPECT_EQ(FilesIn(Install("Content/a")), (Files{{"a.txt", "a"}}));
    EXPECT_FALSE(QFile::exists(onStart));
    EXPECT_TRUE(QFile::exists(onSetup));
    EXPECT_TRUE(LocalRegistryText().contains("<Id>a</Id>"));

    // Setup makes the next numbered directory and carries a over from the previous one, so that
    // both items are in it.
    UpdateInstaller::InstallItemsOnSetup(changed_);
    EXPECT_EQ(FilesIn(Install("Content.00000002/b")), (Files{{"b.txt", "b"}}));
    EXPECT_EQ(FilesIn(Install("Content.00000002/a")), (Files{{"a.txt", "a"}}));
    EXPECT_FALSE(QFile::exists(onSetup));
    // The same list was handed to the three calls. It holds a and b once each, which shows that
    // setting items aside did not report them as changed.
    QStringList ids;
    for (ChangedItem const& item : changed_)
        ids << item.id;
    EXPECT_EQ(ids, (QStringList{"a", "b"}));
}

} // namespace UpdateInstallerTesting
