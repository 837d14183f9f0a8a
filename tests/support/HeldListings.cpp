#include "tests/support/HeldListings.h"

#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

int const PageBytes = 1 << 16;

} // namespace

HeldListings::HeldListings(QString const& scratch)
{
    QString const mountPoint = scratch + "/silent";
    QString const source = scratch + "/source";
    if (MakeTestFolder(mountPoint) && WriteTestFile(source, QByteArray(PageBytes, 'x')))
        server_ = std::make_unique<SilentFuseServerProcess>(mountPoint, "held", source);
}

bool HeldListings::Hold(QStringList const& folders, QString* problem)
{
    if (server_ == nullptr || !server_->IsMounted())
    {
        *problem = "no silent mount: " + (server_ == nullptr ? QString() : server_->GetStandardError());
        return false;
    }
    QByteArray const file = QFile::encodeName(server_->PathOf("held"));
    for (QString const& folder : folders)
    {
        QByteArray const name = QFile::encodeName(folder);
        listers_.emplace_back(new ForkedChild([&file, &name](ChildChannel& channel) {
            int const fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            int const listed = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || listed < 0 || !DropToNobody())
                return 2;
            void* const buffer = ::mmap(nullptr, PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
            if (buffer == MAP_FAILED)
                return 3;
            channel.Send('M');
            if (channel.Receive(60000) != 'G')
                return 4;
            // Waits until the server ends.
            ::syscall(SYS_getdents64, listed, buffer, PageBytes);
            return 0;
        }));
        if (listers_.back()->GetChannel().Receive(60000) != 'M')
        {
            *problem = "the listing of " + folder + " did not come ready";
            return false;
        }
    }
    if (!server_->Silence())
    {
        *problem = "the server did not go silent";
        return false;
    }
    for (std::size_t i = 0; i < listers_.size(); ++i)
    {
        listers_[i]->GetChannel().Send('G');
        // The later listings wait on the page the first one asked the server for.
        QString const call = "/proc/" + QString::number(listers_[i]->GetPid()) + "/syscall";
        if (!RunUntil([&] { return ReadTestFile(call).startsWith(QByteArray::number(SYS_getdents64) + " "); }))
        {
            *problem = "the listing of " + folders[int(i)] + " does not wait";
            return false;
        }
    }
    return true;
}

} // namespace Testing
} // namespace Zorv
