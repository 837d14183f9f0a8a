#pragma once

#include <QString>

namespace Zorv {
namespace System {

// A lock between processes: an exclusive flock on a file in the system's lock
// folder. It belongs to this object's open file, not to a thread.
class GlobalCriticalSection
{
public:
    explicit GlobalCriticalSection(QString const& name);
    ~GlobalCriticalSection();
    GlobalCriticalSection(GlobalCriticalSection const&) = delete;
    GlobalCriticalSection& operator=(GlobalCriticalSection const&) = delete;

    void Lock();
    bool TryLock();
    // Tries about ten times over the given seconds; 0 tries once.
    bool TryLock(unsigned int seconds);
    void Unlock();

private:
    QString path_;
    int fd_;
    // An unlock of what this object does not hold (the destructor's after an
    // explicit one) is neither done nor logged.
    bool locked_ = false;
};

} // namespace System
} // namespace Zorv
