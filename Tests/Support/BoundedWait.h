// Bounded waits for concurrency tests: a wait that never ends fails the test
// in milliseconds instead of hanging it until the test timeout.
#pragma once

#include <chrono>
#include <functional>

// Generous against a loaded, sanitized machine, and still far below any timeout.
constexpr std::chrono::milliseconds kBoundedWait{2000};
// How long a wait must stay blocked to count as blocked.
constexpr std::chrono::milliseconds kStaysBlocked{50};

// Runs `work` on a thread of its own and reports whether it finished within
// `bound`. When it did not, `release` is called to unblock it (say, with the
// signal it waits for); a release that fails to unblock it within
// kBoundedWait stops the program, since the thread can then never be joined.
bool FinishesWithin(std::chrono::milliseconds bound, const std::function<void()>& work,
                    const std::function<void()>& release);
