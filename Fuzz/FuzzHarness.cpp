// libFuzzer's entry points, for every target.
#include "Fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRunBytes(FuzzOneInput, data, size);
    return 0;
}
