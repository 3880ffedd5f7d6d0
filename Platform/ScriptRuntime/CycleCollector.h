// The cycle collector. Reference counts free an object as its last
// reference goes, but objects that refer to each other in a cycle (an event
// whose listener holds the event's owner, a parent and child, a delegate
// capturing its owner) keep each other alive. The collector finds the script
// objects that nothing outside them reaches: no reference from engine code
// (GC handles, counted references in C++ locals and members), no static
// field, no object reached from those. It runs their finalizers on the main
// thread, then clears their reference slots so that the counts free them.
#pragma once

#include <cstdint>

namespace ostrac
{
// Main thread only; returns how many objects were reclaimed. A call made
// from a finalizer the collector runs does nothing and returns 0.
int32_t CollectCycles() noexcept;

// A full collection: the pending finalizers, the cycles, then the
// finalizers of what freeing the cycles released. Main thread only;
// returns how many objects were finalized or reclaimed.
int32_t CollectGarbage() noexcept;

// The frame's safe point: runs the pending finalizers, and collects cycles
// once kObjectsBetweenFrameCollections objects were made since the last
// collection. Main thread only.
constexpr uint64_t kObjectsBetweenFrameCollections = 10000;
void RunSafePoint() noexcept;
}  // namespace ostrac
