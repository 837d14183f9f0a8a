// Any download record, over a scratch download folder that holds part files,
// folders and links to files and folders outside it: the start's clean-up,
// a download's room-making for each recorded file and the removal of the
// recorded files must touch nothing outside the folder or behind a link, and
// the first two must keep every part the record names. Input: the record as
// UTF-8.
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/DownloadFolder.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Zorv;
using Update::Private::DownloadFolder;
using Update::Private::UpdateDownloader;
using Update::Private::UpdateHelper;
using Update::Private::UpdateRegistry;

namespace {

// Room-making runs once per recorded file: a few show every order of them.
int const MaxRoomMakings = 8;
// Small beside the parts, so that room-making has to remove.
long long const FileCap = 8;
long long const FolderCap = 24;

void Require(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "DownloadRecordFuzz: %s\n", what);
        std::abort();
    }
}

void Write(QString const& path, QByteArray const& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "cannot write the scratch folder");
}

void Link(QString const& target, QString const& link)
{
    Require(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0,
            "cannot make a link");
}

QString Folder()
{
    return UpdateHelper::GetDownloadUpdatePath();
}

// Beside the folder, its name starting like the folder's.
QString Outside()
{
    return Folder() + "Outside";
}

QString RecordPath()
{
    return Folder() + "/" + UpdateHelper::GetLocalUpdateItemsFileName();
}

// Every regular file outside the folder or behind one of its links, with its bytes.
QMap<QString, QByteArray> Untouchable()
{
    QMap<QString, QByteArray> files;
    for (char const* name : {"victim.txt", "inner/victim.txt"})
    {
        QFile file(Outside() + "/" + QString(name));
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing"));
    }
    return files;
}

// The parts, the folders and the links of a download folder, and what lies outside it.
void MakeScratch(QByteArray const& record)
{
    QDir(Folder()).removeRecursively();
    QDir(Outside()).removeRecursively();
    Write(Outside() + "/victim.txt", "outside");
    Write(Outside() + "/inner/victim.txt", "outside, deeper");
    for (QString const part : {"a.bin", "pkg/b.bin", "pkg/c.bin", "deep/er/d.bin", ".hidden"})
        Write(Folder() + "/" + part, "part of " + part.toUtf8());
    QDir().mkpath(Folder() + "/empty");
    Link(Outside() + "/victim.txt", Folder() + "/file-link");
    Link(Outside(), Folder() + "/folder-link");
    Link("../..", Folder() + "/pkg/up");
    Link(Folder() + "/a.bin", Folder() + "/pkg/to-a");
    Write(RecordPath(), record);
}

bool SetUp()
{
    // The scratch folders lie below the test root alone.
    Require(!qgetenv("VELANTA_ROOT").isEmpty(), "VELANTA_ROOT is not set");
    ServiceSettings::InitializeSettings();
    return true;
}

bool IsPartFile(QString const& path)
{
    QFileInfo const info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const ready = SetUp();
    (void)ready;
    QByteArray const input(reinterpret_cast<char const*>(data), static_cast<int>(size));
    MakeScratch(input);
    QMap<QString, QByteArray> const untouchable = Untouchable();
    UpdateRegistry record;
    record.LoadXml(QString::fromUtf8(input), false);
    DownloadFolder const folder(Folder(), RecordPath());
    QSet<QString> const recorded = folder.LocalPathsOf(record);
    QSet<QString> named;
    for (QString const& path : recorded)
    {
        if (IsPartFile(path))
            named << path;
    }
    auto const check = [&](char const* step, bool keepsNamed) {
        if (Untouchable() != untouchable)
        {
            std::fprintf(stderr, "after %s\n", step);
            Require(false, "a file outside the folder or behind a link changed");
        }
        for (QString const& path : named)
            Require(!keepsNamed || IsPartFile(path), "a part the record names went");
        Require(QFileInfo(Folder() + "/file-link").isSymLink() && QFileInfo(Folder() + "/folder-link").isSymLink(),
                "a link went");
        Require(IsPartFile(RecordPath()), "the record went");
    };

    UpdateDownloader::RemoveUnrecordedFiles();
    check("the start's clean-up", true);
    // Afresh, so that room-making finds parts the record does not name.
    MakeScratch(input);
    DownloadFolder::Listing listing = folder.List();
    int makings = 0;
    for (QString const& target : recorded)
    {
        if (++makings > MaxRoomMakings)
            break;
        Require(folder.MakeRoom(listing, target, recorded, FileCap, FolderCap, DownloadFolder::MAX_ENTRIES) <= FileCap,
                "room beyond the file cap");
        check("room-making", true);
    }
    folder.Remove(listing, recorded);
    check("the removal of the recorded files", false);
    return 0;
}
