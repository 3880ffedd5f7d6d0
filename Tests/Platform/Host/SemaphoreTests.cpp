// Semaphore: a signal given before the wait is kept, and each signal releases one wait.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Host/Semaphore.h"

TEST(Semaphore, SignalBeforeWaitReturnsAtOnce)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.WaitForSignal();
    SUCCEED();
}

TEST(Semaphore, EachSignalReleasesOneWait)
{
    Semaphore semaphore;
    int released = 0;
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        ++released;
        semaphore.WaitForSignal();
        ++released;
    });
    semaphore.Signal();
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(2, released);
}

TEST(Semaphore, SignalsAreCountedUntilWaitedFor)
{
    Semaphore semaphore;
    std::thread signaller([&] {
        for (int i = 0; i < 3; ++i)
            semaphore.Signal();
    });
    signaller.join();
    for (int i = 0; i < 3; ++i)
        semaphore.WaitForSignal();
    SUCCEED();
}
