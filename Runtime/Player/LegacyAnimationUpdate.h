// The player loop's legacy animation step: the Animation class's set-up
// installs it and its clean-up removes it. It advances the active Animation
// components by the frame's time; the fixed steps do not advance them.
#pragma once

void InstallLegacyAnimationUpdate();
void RemoveLegacyAnimationUpdate();
