// Nothing in this build needs to react to a scene activation.
#include "Platform/Host/ShellSceneActivation.h"

void ShellSceneActivationHook() {}
