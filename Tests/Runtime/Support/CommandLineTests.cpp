// Command-line switches and option values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Support/CommandLine.h"

// Feeds argument lists to the process-wide command line and checks the switches, option values and
// raw arguments read back. Each test stores its list through Setup and then queries the free
// functions. TearDown empties the command line again, so no list leaks into another test and no
// pointer to the fixture's array is left behind.
class CommandLineTest : public testing::Test
{
protected:
    void TearDown() override { SetupCommandLine(0, nullptr); }

    void Setup(std::vector<const char*> arguments)
    {
        // The list moves into the member before its address is passed on: the command line keeps
        // that very pointer, so the array must live as long as the queries.
        m_Arguments = std::move(arguments);
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

    std::vector<const char*> m_Arguments;
};

TEST_F(CommandLineTest, SwitchesNeedTheMinusSignButIgnoreLetterCase)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool interactive;
        bool unitTests;
    };
    const Case cases[] = {
        {{"app", "-BatchMode"}, false, false},
        {{"app", "batchmode"}, true, false},
        {{"app", "-automated"}, false, false},
        {{"app", "-RUNUNITTESTS"}, true, true},
        {{"-batchmode"}, false, false},  // argument 0 counts too
        {{}, true, false},
    };
    for (const Case& c : cases)
    {
        Setup(c.arguments);
        EXPECT_EQ(c.interactive, IsInteractiveSession()) << testing::PrintToString(c.arguments);
        EXPECT_EQ(c.unitTests, IsUnitTestRun()) << testing::PrintToString(c.arguments);
    }
}

TEST_F(CommandLineTest, ValuesRunUpToTheNextOption)
{
    struct Case
    {
        std::vector<const char*> arguments;
        const char* name;
        std::vector<std::string> values;
    };
    // Values stop at the next argument with a minus sign, and the first match wins: "-level 1
    // -level 2" gives only "1".
    const Case cases[] = {
        {{"app", "-level", "3", "4", "-x"}, "level", {"3", "4"}},
        {{"app", "-level", "-x"}, "level", {}},
        {{"app", "-LEVEL", "7"}, "level", {"7"}},
        {{"app", "-level", "1", "-level", "2"}, "level", {"1"}},
        {{"app", "level", "1"}, "level", {}},
        {{"app", "-x"}, "level", {}},
    };
    for (const Case& c : cases)
    {
        Setup(c.arguments);
        EXPECT_EQ(c.values, GetCommandLineValues(c.name)) << testing::PrintToString(c.arguments);
        // The single-value form gives the first value, or an empty text when there is none.
        EXPECT_EQ(c.values.empty() ? std::string() : c.values[0], GetCommandLineValue(c.name));
    }
}

TEST_F(CommandLineTest, StoredArgumentsAreTheOnesGiven)
{
    Setup({"app", "-x"});
    EXPECT_EQ(2, GetCommandLineArgc());
    EXPECT_EQ(m_Arguments.data(), GetCommandLineArgv());
    EXPECT_TRUE(HasCommandLineArgument("X"));
    // "app" is in the list, but without a minus sign it is no option.
    EXPECT_FALSE(HasCommandLineArgument("app"));

    SetupCommandLine(0, nullptr);
    EXPECT_EQ(0, GetCommandLineArgc());
    EXPECT_FALSE(HasCommandLineArgument("x"));
    EXPECT_TRUE(GetCommandLineValues("x").empty());
}
