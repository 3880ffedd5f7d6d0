// Hand-over of the class being constructed from the runtime's allocation to
// the Object constructor on the same thread. Runtime-internal.
#pragma once

namespace ostrac
{
class Class;

void SetConstructingClass(Class* klass);
// Returns the class set for this thread and clears it (null when none).
Class* TakeConstructingClass();
} // namespace ostrac
