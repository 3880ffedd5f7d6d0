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
