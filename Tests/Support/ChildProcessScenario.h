// Scenarios that run in a child process of their own, for what happens once
// per process (start-up, shutdown, a process's first sample).
#pragma once

#include <gtest/gtest.h>

// Runs the scenario, then ends the process: status 0 when the scenario
// recorded no failure, else 1 with the failures on standard error, where
// the parent shows them.
[[noreturn]] void ExitWithScenarioResult();

template <class Scenario>
[[noreturn]] void RunScenarioAndExit(Scenario& scenario)
{
    scenario();
    ExitWithScenarioResult();
}

// Runs the body in a child process, which passes when the body recorded no
// failure and the process ended cleanly (LeakSanitizer included).
#define EXPECT_IN_CHILD_PROCESS(...)                                                                               \
    do                                                                                                             \
    {                                                                                                              \
        auto moxelScenario = [&] { __VA_ARGS__; };                                                                 \
        EXPECT_EXIT(RunScenarioAndExit(moxelScenario), ::testing::ExitedWithCode(0), "");                          \
    } while (false)
