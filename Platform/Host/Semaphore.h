// Semaphore: a counting semaphore starting at 0. A signal given before the
// wait makes the wait return at once; one signal releases one wait.
#pragma once

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Makes the semaphore when it does not exist; an existing one is reset.
    void Create();
    void Signal();
    void WaitForSignal();
    // Back to a count of 0 by taking the pending signals. The semaphore
    // itself stays, so a thread already waiting keeps waiting on a live
    // object and the next signal releases it.
    void Reset();
    // Ends the semaphore; signals and waits then do nothing until Create.
    // No thread may be waiting.
    void Destroy();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
