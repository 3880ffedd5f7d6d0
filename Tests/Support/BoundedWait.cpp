// A thread per bounded wait, joined in every outcome.
#include "Tests/Support/BoundedWait.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

bool FinishesWithin(std::chrono::milliseconds bound, const std::function<void()>& work,
                    const std::function<void()>& release)
{
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread worker([&] {
        work();
        finished.set_value();
    });
    const bool inTime = done.wait_for(bound) == std::future_status::ready;
    if (!inTime)
    {
        release();
        // A release that does not release leaves nothing to join: stop the
        // program now rather than hang until the test timeout. The released
        // work gets the generous bound even after a short one, since a loaded
        // machine may take long to wake a thread.
        if (done.wait_for(std::max(bound, kBoundedWait)) != std::future_status::ready)
        {
            std::fprintf(stderr, "A bounded wait is still blocked after its release; stopping.\n");
            std::abort();
        }
    }
    worker.join();
    return inTime;
}
