/*
 * Keeps one process-wide function pointer and, when it is set, calls it directly with each name.
 */
#include "Classes/Shell/App/ShellCallRecorder.h"

namespace
{
ShellCallRecorder g_Recorder = nullptr;
}  // namespace

void SetShellCallRecorder(ShellCallRecorder recorder) { g_Recorder = recorder; }

void RecordShellCall(const char* name)
{
    if (g_Recorder != nullptr)
        g_Recorder(name);
}
