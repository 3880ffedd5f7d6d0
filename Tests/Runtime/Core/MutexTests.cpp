// Mutex: recursion by its holder and exclusion of other threads.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Core/Mutex.h"

namespace
{
// Tries from a new thread because the mutex is recursive: the holder's own attempt would succeed
// and prove nothing. A lock gained is released on that same thread.
bool TryLockElsewhere(Mutex& mutex)
{
    bool locked = false;
    std::thread other([&] {
        locked = mutex.TryLock();
        if (locked)
            mutex.Unlock();
    });
    other.join();
    return locked;
}
}

TEST(Mutex, HolderMayLockAgainAndOthersWaitForTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    // This raises the holder's count to two, so the first Unlock below still keeps others out and
    // the second lets them in.
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(TryLockElsewhere(mutex));
    mutex.Unlock();
    EXPECT_FALSE(TryLockElsewhere(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockElsewhere(mutex));
}

TEST(Mutex, AutoLockHoldsForItsScope)
{
    Mutex mutex;
    {
        Mutex::AutoLock lock(mutex);
        EXPECT_FALSE(TryLockElsewhere(mutex));
    }
    EXPECT_TRUE(TryLockElsewhere(mutex));
}

TEST(Mutex, ExcludesConcurrentUpdates)
{
    Mutex mutex;
    // A plain long, so unguarded increments could get lost; three threads with 20000 each must
    // give exactly 60000.
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            Mutex::AutoLock lock(mutex);
            ++counter;
        }
    };
    std::thread first(work), second(work), third(work);
    first.join();
    second.join();
    third.join();
    EXPECT_EQ(60000, counter);
}
