// The GI module's start-up and shutdown: the kit's allocator and the GI
// scene manager live from one to the other.
#pragma once

// Installs the kit's allocator and creates the GI scene manager, its frame
// hook going into frameHookSlot (the player loop's GI entry). Called once;
// a second call does nothing.
void StartEnlightenRuntime(void (**frameHookSlot)());
// Undoes the start-up in reverse order; nothing when it did not run.
void StopEnlightenRuntime();
