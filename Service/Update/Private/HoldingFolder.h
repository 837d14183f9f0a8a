#pragma once

#include "Basis/System/IO/FileSystemCalls.h"

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// A folder of the service's alone beside the usage folders and on their
// mount, where the clean-up takes what others made before it removes it
// (RemovalBounds::holdingFolder): made under a fresh random name, 0700, and
// kept only when it is the service's own, of that mode and on that mount.
// Removed at the end when empty; what a crash or a grown entry leaves in one
// is taken at a later start.
class HoldingFolder
{
public:
    // What its name begins with; the usage folders never do (a leading "."
    // keeps programs from choosing it).
    static QByteArray const PREFIX;

    // In the usage root the descriptor holds, shown as that path.
    HoldingFolder(int usageRoot, QString const& shownRoot);
    ~HoldingFolder();
    HoldingFolder(HoldingFolder const&) = delete;
    HoldingFolder& operator=(HoldingFolder const&) = delete;

    // -1 when it could not be made as it must be, which it logged.
    int Get() const { return folder_.Get(); }
    QByteArray const& GetName() const { return name_; }

    static bool IsHoldingName(QByteArray const& name) { return name.startsWith(PREFIX); }

private:
    int const usageRoot_;
    QByteArray name_;
    System::IO::FileDescriptor const folder_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
