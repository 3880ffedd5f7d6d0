// Death tests of MOXEL_ASSERT: the failure reaches the console on standard
// output, while a death test matches standard error, so the dying statement
// sends one to the other first.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#if defined(NDEBUG)
constexpr bool kAssertionsEnabled = false;
#else
constexpr bool kAssertionsEnabled = true;
#endif

// What an assertion failure prints: its expression (a regular expression;
// with the message after ": " when one is given), then the location line of
// the source file and line.
inline std::string AssertionFailurePattern(const std::string& expression, const std::string& fileName,
                                           const std::string& line)
{
    return "Assertion failed: " + expression + "[[:space:]]*\\(Filename: [^ ]*" + fileName + " Line: " + line + "\\)";
}

#define EXPECT_ASSERTION_DEATH(statement, pattern)              \
    do                                                          \
    {                                                           \
        GTEST_FLAG_SET(death_test_style, "threadsafe");         \
        EXPECT_DEATH(                                           \
            {                                                   \
                dup2(STDERR_FILENO, STDOUT_FILENO);             \
                statement;                                      \
            },                                                  \
            pattern);                                           \
    } while (false)
