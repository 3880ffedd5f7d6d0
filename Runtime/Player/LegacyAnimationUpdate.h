// The player loop's legacy animation step: the Animation class's set-up
// installs it with the clip hook of the legacy states and its clean-up
// removes them. In a fixed step it advances the components that animate
// physics, otherwise the others, to the time manager's current time.
#pragma once

void InstallLegacyAnimationUpdate();
void RemoveLegacyAnimationUpdate();
