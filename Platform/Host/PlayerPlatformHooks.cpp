/*
 * Empty bodies let the runtime's calls link and do nothing.
 */
#include "Platform/Host/PlayerPlatformHooks.h"

void PlatformPlayerResumed() {}

void PlatformPlayerFocusLost() {}

void ShellSceneLoadCompleted(AsyncOperation*) {}

void ShellSceneActivationHook() {}
