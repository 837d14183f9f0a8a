#pragma once

// The kit's binary semaphore: a signal that no one waits for stays pending
// until the next wait; a second signal before that wait fails.
extern "C" {
typedef struct vad_sem* vad_sem_t;

int vad_sem_init(vad_sem_t* semaphore, int unused1, int unused2);
int vad_sem_wait(vad_sem_t semaphore);
int vad_sem_post(vad_sem_t semaphore);
int vad_sem_destroy(vad_sem_t semaphore);
}
