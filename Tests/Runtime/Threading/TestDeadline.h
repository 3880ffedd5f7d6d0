// TestDeadline: how the threading tests wait for something another thread
// does. Each wait ends by kBoundedWait, so a fault fails its test at once
// instead of hanging it until the test timeout.
#pragma once

#include <sched.h>

#include <chrono>

#include "Tests/Support/BoundedWait.h"

// For a whole contended run of many operations, slow under the sanitizers.
constexpr std::chrono::milliseconds kBoundedRun{10000};

class TestDeadline
{
public:
    explicit TestDeadline(std::chrono::milliseconds bound = kBoundedWait)
        : m_End(std::chrono::steady_clock::now() + bound)
    {
    }

    bool Passed() const { return std::chrono::steady_clock::now() >= m_End; }

private:
    std::chrono::steady_clock::time_point m_End;
};

// Yields the processor until holds() answers true or the bound has passed;
// answers whether it holds.
template <class Condition>
bool PollUntil(Condition holds, std::chrono::milliseconds bound = kBoundedWait)
{
    const TestDeadline deadline(bound);
    while (!holds())
    {
        if (deadline.Passed())
            return holds();
        sched_yield();
    }
    return true;
}
