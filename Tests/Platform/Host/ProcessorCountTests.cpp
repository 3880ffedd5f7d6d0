// Processor count: the system's answer, and the override tests use to run
// the job queue with a chosen number of workers.
#include <gtest/gtest.h>

#include "Platform/Host/ProcessorCount.h"

class ProcessorCount : public testing::Test
{
protected:
    void TearDown() override { SetProcessorCountOverride(0); }
};

TEST_F(ProcessorCount, OverrideAbove0ReplacesTheSystemCount)
{
    const int system = GetProcessorCount();
    ASSERT_GE(system, 1);
    const struct
    {
        int override;
        int count;
    } cases[] = {
        {1, 1},
        {3, 3},
        {200, 200},
        {0, system},
        {-4, system},
    };
    for (const auto& c : cases)
    {
        SetProcessorCountOverride(c.override);
        EXPECT_EQ(c.count, GetProcessorCount()) << "override " << c.override;
    }
}
