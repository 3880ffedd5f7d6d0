// Text in the frame: the Font class's set-up starts the font system, puts
// the purge of unused text meshes into the start of each frame and the
// flush of every text mesh after a scene's objects were destroyed; its
// clean-up removes both and stops the font system.
#pragma once

void InitializeFontWithHooks();
void CleanupFontWithHooks();
