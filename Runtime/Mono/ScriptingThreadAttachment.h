// Foreign threads (completion threads of platform services) attach to the
// script runtime around their callbacks through a table of four slots, one
// per thread, counted so that nested attaches pair with their detaches.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

constexpr int kScriptingThreadSlotCount = 4;

// The caller's attachment: its own slot counted up, else a free slot taken
// and the thread attached. Null, with nothing attached, when every slot
// holds another thread.
ScriptingThreadPtr AttachCurrentThreadToScripting();
// Counts the caller's slot down and detaches the thread at zero; false when
// the caller holds no slot.
bool DetachCurrentThreadFromScripting();
