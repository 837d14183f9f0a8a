#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>
#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

// The single instance of an emulated device, reached from the emulator link's
// thread: its destruction waits for a use in progress and clears the pointer.
template <typename T>
class EmulatedInstance
{
public:
    static T* Create(std::function<T*()> const& make)
    {
        QMutexLocker guard(&Use().mutex);
        if (Use().instance == nullptr)
            Use().instance = make();
        return Use().instance;
    }

    static T* Get()
    {
        QMutexLocker guard(&Use().mutex);
        return Use().instance;
    }

    static bool Run(std::function<void(T&)> const& action)
    {
        State& use = Use();
        T* device = nullptr;
        {
            QMutexLocker guard(&use.mutex);
            if (use.instance == nullptr)
                return false;
            device = use.instance;
            ++use.users;
        }
        struct Release
        {
            State& use;
            ~Release()
            {
                QMutexLocker guard(&use.mutex);
                if (--use.users == 0)
                    use.released.wakeAll();
            }
        } const release{use};
        action(*device);
        return true;
    }

    // From the destructor.
    static void Clear(T* self)
    {
        State& use = Use();
        QMutexLocker guard(&use.mutex);
        if (use.instance == self)
            use.instance = nullptr;
        while (use.users > 0)
            use.released.wait(&use.mutex);
    }

private:
    struct State
    {
        QMutex mutex;
        QWaitCondition released;
        int users = 0;
        T* instance = nullptr;
    };

    static State& Use()
    {
        // Never destroyed: the link's thread may use it during exit.
        static auto* state = new State;
        return *state;
    }
};

} // namespace Private
} // namespace Network
} // namespace Zorv
