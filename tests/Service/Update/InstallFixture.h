#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateInstaller.h"
#include "tests/Service/Update/TestArchives.h"
#include "tests/Service/Update/UpdateServerFixture.h"

#include <QDir>
#include <QRegularExpression>

namespace UpdateInstallTesting {

using namespace UpdateServerTesting;
using namespace UpdateArchiveTesting;
using namespace Zorv::Update::Private;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::RegistryXml;

using Files = QMap<QString, QByteArray>;

inline QString Install(QString const& name)
{
    return Zorv::ServiceSettings::GetInstallLocation() + name;
}

// The files of a folder by relative path, its signature data left out.
inline Files FilesIn(QString const& folder)
{
    Files files;
    for (ArchiveEntry const& entry : FolderEntries(folder))
    {
        if (!entry.name.startsWith("META-INF/"))
            files.insert(entry.name, entry.data);
    }
    return files;
}

// Names starting with "." in the folder: what a staged installation left.
inline QStringList DotFolders(QString const& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
}

// An install location without content, pending installs or results, with
// archives signed by the authorised signer (or not) made on demand.
class InstallFixture : public UpdateServerFixture
{
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        QDir const location(Zorv::ServiceSettings::GetInstallLocation());
        for (QString const& name :
             location.entryList({"Content*", ".Content*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            System::IO::Directory::Delete(location.filePath(name), false);
        for (QString const& folder :
             {UpdateHelper::GetInstallResultPath(), System::ContentDirectory::GetUsageRoot(), root_ + "/archives"})
            System::IO::Directory::Delete(folder, false);
        for (QString const& backup : location.entryList({"LocalRegistry.xml*"}, QDir::Files))
            QFile::remove(location.filePath(backup));
    }

    // A zip of the files, signed as a content folder unless told otherwise.
    // Files named in modes keep that mode in the archive; the rest are 0644.
    QString Archive(QString const& name, Files const& files, bool isSigned = true,
                    QList<ArchiveEntry> const& extra = {}, QMap<QString, mode_t> const& modes = {}) const
    {
        QString const folder = root_ + "/archives/" + name + ".src";
        System::IO::Directory::Delete(folder, false);
        for (auto file = files.begin(); file != files.end(); ++file)
        {
            EXPECT_TRUE(Testing::WriteTestFile(folder + "/" + file.key(), file.value()));
            EXPECT_EQ(::chmod(QFile::encodeName(folder + "/" + file.key()).constData(), modes.value(file.key(), 0644)),
                      0);
        }
        if (isSigned)
        {
            EXPECT_TRUE(signingPki_.SignDirectory("signer", folder));
        }
        QString const path = root_ + "/archives/" + name + ".zip";
        EXPECT_TRUE(WriteZip(path, FolderEntries(folder) + extra));
        return path;
    }

    static void WriteContent(QString const& contentName, QString const& id, Files const& files)
    {
        for (auto file = files.begin(); file != files.end(); ++file)
            ASSERT_TRUE(Testing::WriteTestFile(Install(contentName) + "/" + id + "/" + file.key(), file.value()));
    }

    // A local registry whose text is what the installer writes for it, so that it is rewritten only on change.
    static QString WriteLocalRegistry(QString const& items)
    {
        UpdateRegistry registry;
        registry.LoadXml(RegistryXml(items), false);
        QString const text = registry.ToXml(false, 4);
        EXPECT_TRUE(Testing::WriteTestFile(UpdateHelper::GetLocalRegistryFilePath(), text.toUtf8()));
        return text;
    }

    static QString LocalRegistryText()
    {
        return QString::fromUtf8(Testing::ReadTestFile(UpdateHelper::GetLocalRegistryFilePath()));
    }

    static QString ContentItem(QString const& id, QString const& version, QString const& condition,
                               QString const& path)
    {
        return ItemXml("Content", id, version, "00",
                       "<Path>" + path + "</Path><InstallCondition>" + condition + "</InstallCondition>");
    }

    // A pending folder below the root holding the items' archives.
    void Pend(QString const& pendingRoot, QString const& name, QMap<QString, QString> const& archivesById) const
    {
        QString const folder = pendingRoot + "/" + name;
        QString items;
        for (auto archive = archivesById.begin(); archive != archivesById.end(); ++archive)
        {
            ASSERT_TRUE(QDir().mkpath(folder));
            if (!archive.value().isEmpty())
            {
                ASSERT_TRUE(QFile::copy(archive.value(), folder + "/" + archive.key() + ".zip"));
            }
            items += ContentItem(archive.key(), "1", "NoService", archive.key() + ".zip");
        }
        ASSERT_TRUE(Testing::WriteTestFile(folder + "/PendingInstall.xml", RegistryXml(items).toUtf8()));
    }

    // What a setup reports of the packages it installed.
    static void WriteResult(QString const& name, QByteArray const& csv, QString const& items)
    {
        QString const folder = UpdateHelper::GetInstallResultPath() + "/" + name;
        if (!csv.isNull())
        {
            ASSERT_TRUE(Testing::WriteTestFile(folder + "/InstallResult.csv", csv));
        }
        ASSERT_TRUE(Testing::WriteTestFile(folder + "/ItemsInfo.xml", RegistryXml(items).toUtf8()));
    }

    QList<ChangedItem> changed_;
};

} // namespace UpdateInstallTesting
