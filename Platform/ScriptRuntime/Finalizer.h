// Finalizers. An object whose class (or a base) registered a finalizer is
// not destroyed when its last reference goes: it waits until the main
// thread reaches a safe point of the frame and runs the pending finalizers
// (derived class first); then it is destroyed unless a finalizer kept it.
#pragma once

#include <cstdint>

namespace ostrac
{
class Object;

// Main thread only; returns how many objects were finalized.
int32_t RunPendingFinalizers() noexcept;

// Runtime-internal: called from any thread when the last reference goes.
void QueueForFinalization(Object* object) noexcept;
// Runtime-internal, main thread: marks the object finalized and runs its
// class's finalizers, derived class first; a throwing finalizer is logged.
// The caller holds a reference for the call's length.
void FinalizeObject(Object* object) noexcept;
} // namespace ostrac
