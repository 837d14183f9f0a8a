#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace System {

// Names of threads: the kernel keeps at most 15 bytes, so it gets the end of
// the name (the part that tells threads of one class apart); the full name is
// kept per thread for log lines.
class ThreadName
{
public:
    static void SetCurrent(QString const& name);

    // The full name given to this thread, else the kernel's name for it.
    static QString GetCurrent();

    // The last 15 bytes of an encoded name, never starting inside a UTF-8 character.
    static QByteArray ToKernelName(QByteArray const& encodedName);
};

} // namespace System
} // namespace Zorv
