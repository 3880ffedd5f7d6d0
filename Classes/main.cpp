// pellmora: the program's entry. It hands the command line to the engine and
// starts the runtime as far as it exists, then stops it in reverse order.
#include <cstdio>

#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Support/CommandLine.h"

int main(int argc, char** argv)
{
    // The shell opens standard output with one line feed before anything else.
    std::fputc('\n', stdout);
    SetupCommandLine(argc, argv);
    StartRuntime();
    StopRuntime();
    return 0;
}
