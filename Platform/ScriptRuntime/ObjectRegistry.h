// The registry of every constructed script object, which the cycle
// collector walks to find the objects nothing outside a cycle holds.
// Runtime-internal.
#pragma once

#include <cstdint>
#include <span>

namespace ostrac
{
class Object;

// An object joins once its construction ends and leaves before its destruction begins.
void RegisterObject(Object* object) noexcept;
void UnregisterObject(Object* object) noexcept;

// Calls `scan` with every registered object while no object can join or
// leave; `scan` must not release a reference that could be the last.
using RegistryScan = void (*)(std::span<Object* const> objects, void* userData);
void ScanRegisteredObjects(RegistryScan scan, void* userData);

// How many objects have ever joined, to pace the frame's collections.
uint64_t GetRegisteredObjectTotal() noexcept;
}  // namespace ostrac
