// pellmora: starts the runtime as far as it exists and stops it again in
// reverse order.
#include "Runtime/Player/RuntimeStartup.h"

int main(int, char**)
{
    StartRuntime();
    StopRuntime();
    return 0;
}
