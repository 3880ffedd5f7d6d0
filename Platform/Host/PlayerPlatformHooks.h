// The player runtime's calls into the platform. This platform has nothing
// to do in any of them; they mark where a platform would act.
#pragma once

class AsyncOperation;

// When the player leaves the paused state.
void PlatformPlayerResumed();
// When the player loses focus, and once during engine start.
void PlatformPlayerFocusLost();
// When the shell's pending-event pump finishes a scene load it was handed.
// No such load is ever handed to it in this program.
void ShellSceneLoadCompleted(AsyncOperation* operation);
// At the start of every single-mode scene activation and when the
// application loses focus.
void ShellSceneActivationHook();
