// GC handles: 32-bit handles that hold a counted (strong) reference to an
// object for engine code that keeps script objects (a native object's
// script wrapper, a coroutine's enumerator). A freed or stale handle has a
// null target, even after its slot is reused.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
using GCHandle = uint32_t;
constexpr GCHandle kInvalidGCHandle = 0;

// 0 for a null object.
GCHandle GCHandleNew(Object* object);
void GCHandleFree(GCHandle handle);
Ref<Object> GCHandleGetTarget(GCHandle handle);

// Runtime-internal: frees every handle still held at clean-up; returns how many.
int32_t FreeAllGCHandles();
} // namespace ostrac
