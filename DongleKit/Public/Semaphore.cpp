#include "DongleKit/Public/Semaphore.h"

#include <condition_variable>
#include <mutex>
#include <new>

struct vad_sem
{
    std::mutex mutex;
    std::condition_variable signalled;
    bool pending = false;
};

extern "C" {

int vad_sem_init(vad_sem_t* semaphore, int, int)
{
    if (!semaphore) {
        return -1;
    }
    *semaphore = new (std::nothrow) vad_sem;
    return *semaphore ? 0 : -1;
}

int vad_sem_wait(vad_sem_t semaphore)
{
    if (!semaphore) {
        return -1;
    }
    std::unique_lock<std::mutex> lock(semaphore->mutex);
    semaphore->signalled.wait(lock, [semaphore] { return semaphore->pending; });
    semaphore->pending = false;
    return 0;
}

int vad_sem_post(vad_sem_t semaphore)
{
    if (!semaphore) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(semaphore->mutex);
        if (semaphore->pending) {
            return -1;
        }
        semaphore->pending = true;
    }
    semaphore->signalled.notify_one();
    return 0;
}

int vad_sem_destroy(vad_sem_t semaphore)
{
    delete semaphore;
    return 0;
}
}
