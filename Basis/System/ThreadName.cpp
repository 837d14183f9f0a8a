#include "Basis/System/ThreadName.h"

#include <pthread.h>

namespace Zorv {
namespace System {

namespace {
int const KernelNameLength = 15;
thread_local QString currentName;
} // namespace

QByteArray ThreadName::ToKernelName(QByteArray const& encodedName)
{
    int start = qMax(0, encodedName.size() - KernelNameLength);
    while (start < encodedName.size() && (static_cast<unsigned char>(encodedName.at(start)) & 0xC0) == 0x80)
        ++start;
    return encodedName.mid(start);
}

void ThreadName::SetCurrent(QString const& name)
{
    currentName = name;
    pthread_setname_np(pthread_self(), ToKernelName(name.toLocal8Bit()).constData());
}

QString ThreadName::GetCurrent()
{
    if (!currentName.isEmpty())
        return currentName;
    char kernelName[KernelNameLength + 1] = {0};
    pthread_getname_np(pthread_self(), kernelName, sizeof kernelName);
    return QString::fromLocal8Bit(kernelName);
}

} // namespace System
} // namespace Zorv
