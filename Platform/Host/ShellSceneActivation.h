// The shell's hook at the start of every single-mode scene activation and
// when the application loses focus.
#pragma once

void ShellSceneActivationHook();
