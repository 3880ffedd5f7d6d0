// The instruction flags of a transfer that the object model's own transfer
// code reads (the first word of every transfer object).
#pragma once

#include <cstdint>

// References travel as (file ID, path ID) through the persistent manager.
constexpr uint32_t kObjectTransferFileReferences = 0x1;
// The stored data has the other byte order.
constexpr uint32_t kObjectTransferSwapByteOrder = 0x200;
// Hierarchy references (a component's game object, a game object's
// components, a transform's children and parent) are left out.
constexpr uint32_t kObjectTransferSkipHierarchy = 0x4000;
// Direct references are resolved with the thread-safe lookup.
constexpr uint32_t kObjectTransferThreadSafeResolve = 0x800000;
