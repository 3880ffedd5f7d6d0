// A hook that sees the name of every shell step and call as it runs, so
// tests can check their order. Null (the default) records nothing.
#pragma once

using ShellCallRecorder = void (*)(const char* name);

void SetShellCallRecorder(ShellCallRecorder recorder);
void RecordShellCall(const char* name);
