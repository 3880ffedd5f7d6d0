// Test programs run inside a started runtime, as the engine code expects.
#include <gtest/gtest.h>

#include "Runtime/Startup/RuntimeStartup.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    StartRuntime();
    int result = RUN_ALL_TESTS();
    StopRuntime();
    return result;
}
