// Semaphore over a POSIX unnamed semaphore, private to the process.
#include "Platform/Host/Semaphore.h"

#include <cerrno>

void Semaphore::Create()
{
    if (m_Created)
        sem_destroy(&m_Semaphore);
    sem_init(&m_Semaphore, 0, 0);
    m_Created = true;
}

Semaphore::~Semaphore()
{
    if (m_Created)
        sem_destroy(&m_Semaphore);
}

void Semaphore::Signal() { sem_post(&m_Semaphore); }

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}
