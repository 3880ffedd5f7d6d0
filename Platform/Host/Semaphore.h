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

    void Create();
    void Signal();
    void WaitForSignal();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
