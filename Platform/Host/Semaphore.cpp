// Semaphore over a POSIX unnamed semaphore, private to the process.
#include "Platform/Host/Semaphore.h"

#include <cerrno>

void Semaphore::Create()
{
    // A live semaphore must not be initialised again, so a second call only drains it to zero.
    if (m_Created)
    {
        Reset();
        return;
    }
    sem_init(&m_Semaphore, 0, 0);
    m_Created = true;
}

Semaphore::~Semaphore() { Destroy(); }

void Semaphore::Signal()
{
    if (m_Created)
        sem_post(&m_Semaphore);
}

void Semaphore::WaitForSignal()
{
    if (!m_Created)
        return;
    // A signal handler can interrupt the wait; that is not a Signal, so the wait resumes.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

void Semaphore::Reset()
{
    if (!m_Created)
        return;
    // At zero sem_trywait fails with EAGAIN, which ends the loop.
    while (sem_trywait(&m_Semaphore) == 0 || errno == EINTR)
    {
    }
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    sem_destroy(&m_Semaphore);
    m_Created = false;
}
