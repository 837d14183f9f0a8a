// A stop while a download reads a file whole (its md5 alone, the set's md5,
// the set's signature) ends the read where it is and leaves the file and the
// record as they lie. The file is of 64 MiB, sparse so that it takes no disk.
#include "Basis/Security/FileBlocks.h"
#include "tests/Service/Update/UpdateServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ThreadIo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace UpdateDownloadReadStopTesting {

using namespace UpdateServerTesting;
using UpdateRegistryTesting::ItemXml;
using UpdateRegistryTesting::RegistryXml;
using namespace Zorv::Update::Private;

qint64 const FileBytes = 64LL * 1024 * 1024;
QString const ItemPath = "pkg/big.bin";
// The stop queries of one whole read: one before each stretch of blocks, one at the end.
int const WholeReadQueries =
    static_cast<int>(FileBytes / (Security::FILE_BLOCK_BYTES * Security::BLOCKS_PER_STOP_QUERY)) + 1;
// A stopped read may have taken this much beyond where it stood: Qt's file reads go 16 KiB at a time.
qint64 const ReadAheadBytes = 16 * 1024;

// A file of that many zero bytes that takes no room on disk.
void WriteSparse(QString const& path, qint64 size)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(size));
}

QString Md5OfZeros(qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray const block(1024 * 1024, '\0');
    for (qint64 left = size; left > 0; left -= block.size())
        hash.addData(block.constData(), static_cast<int>(std::min<qint64>(left, block.size())));
    return QString::fromLatin1(hash.result().toHex());
}

// The offset of this process's descriptor open on the file for reading alone; -1: there is none.
qint64 ReadPosition(QString const& canonicalPath)
{
    QDir const descriptors("/proc/self/fd");
    for (QString const& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    {
        QFile info("/proc/self/fdinfo/" + fd);
        if (QFile::symLinkTarget(descriptors.filePath(fd)) != canonicalPath || !info.open(QIODevice::ReadOnly))
            continue;
        qint64 position = -1;
        int flags = -1;
        for (QByteArray const& line : info.readAll().split('\n'))
        {
            if (line.startsWith("pos:"))
                position = line.mid(4).trimmed().toLongLong();
            else if (line.startsWith("flags:"))
                flags = line.mid(6).trimmed().toInt(nullptr, 8);
        }
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY)
            return position;
    }
    return -1;
}

// The file and the record as the stop found them.
struct AtStop
{
    qint64 position = -1;
    qint64 bytesRead = -1;
    qint64 size = -1;
    QDateTime modified;
    QByteArray record;
};

class UpdateDownloadReadStopTest : public UpdateServerFixture
{
protected:
    UpdateItemsCount counts_;
};

TEST_F(UpdateDownloadReadStopTest, AStopDuringAWholeFileReadEndsItAndLeavesTheFileAndTheRecord)
{
    qint64 const MiB = 1024 * 1024;
    struct Case
    {
        char const* name;
        char const* type;
        qint64 served; // the server's file, of zero bytes
        long long headLength; // -1: the file's
        int shortRangeBytes;
        int stopAt; // the first stop query asked while the file is read that answers true
    } const cases[] = {
        // A HEAD without a length and a 206 of 100 bytes whose total is "*".
        {"the md5 of a part resumed to an end never named", "Content", FileBytes + MiB, 0, 100, 3},
        {"the set's md5", "Content", FileBytes, -1, 0, 3},
        {"the set's signature, after the md5", "Package", FileBytes, -1, 0, WholeReadQueries + 3},
    };
    QString const file = Downloaded(ItemPath);
    QString const record = UpdateHelper::GetDownloadUpdatePath() + "/" + UpdateHelper::GetLocalUpdateItemsFileName();
    for (Case const& c : cases)
    {
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        ASSERT_NO_FATAL_FAILURE(WriteSparse(root_ + "/update-server/VLT/" + ItemPath, c.served)) << c.name;
        bool const isPackage = QByteArray(c.type) == "Package";
        QString const item =
            ItemXml(c.type, "big", "1", Md5OfZeros(c.served),
                    "<Path>" + ItemPath + "</Path><HiddenUpdate>true</HiddenUpdate>" +
                        (isPackage ? SignatureXml("signer", ItemPath) : QString()));
        QString const certificates = isPackage ? "<Certs>" + CertificateXml("signer") + "</Certs>" : QString();
        PublishCatalogue(RegistryXml(item, certificates), "");
        ASSERT_EQ(downloader_.Invoker_CheckForUpdate("SDU", "", counts_),
                  UPDATE_CHECK_RESULT_UpdateAvailableOnlyHidden)
            << c.name;
        ASSERT_NO_FATAL_FAILURE(WriteSparse(file, FileBytes)) << c.name;
        ASSERT_TRUE(Testing::WriteTestFile(record, RegistryXml(item, certificates).toUtf8())) << c.name;
        UpdateFileRoutes::Fault fault;
        fault.headLength = c.headLength;
        fault.shortRangeBytes = c.shortRangeBytes;
        routes_.SetFault(("/VLT/" + ItemPath).toUtf8(), fault);
        QString const canonical = QFileInfo(file).canonicalFilePath();
        int readQueries = 0;
        AtStop atStop;
        cancelWhen_ = [&] {
            if (atStop.position >= 0)
                return true;
            qint64 const position = ReadPosition(canonical);
            if (position < 0 || ++readQueries < c.stopAt)
                return false;
            QFileInfo const info(file);
            atStop.size = info.size();
            atStop.modified = info.lastModified();
            atStop.record = Testing::ReadTestFile(record);
            atStop.bytesRead = Testing::ThisThreadIo().read;
            atStop.position = position;
            return true;
        };
        Testing::LogCapture log;

        EXPECT_EQ(downloader_.Invoker_DownloadUpdate(UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts_),
                  UPDATE_DOWNLOAD_RESULT_Canceled)
            << c.name;
        qint64 const bytesRead = Testing::ThisThreadIo().read;
        cancelWhen_ = nullptr;
        ASSERT_GE(atStop.position, 0) << c.name << ": no stop query came while the file was read";
        EXPECT_LT(atStop.position, FileBytes / 2) << c.name;
        EXPECT_LE(bytesRead - atStop.bytesRead, ReadAheadBytes) << c.name;
        QFileInfo const info(file);
        EXPECT_EQ(info.size(), atStop.size) << c.name;
        EXPECT_EQ(info.lastModified(), atStop.modified) << c.name;
        EXPECT_EQ(Testing::ReadTestFile(record), atStop.record) << c.name;
        EXPECT_FALSE(log.ReadAll().contains("ERROR")) << c.name << "\n" << log.ReadAll().toStdString();
    }
}

} // namespace UpdateDownloadReadStopTesting
