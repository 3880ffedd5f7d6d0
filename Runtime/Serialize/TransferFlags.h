// The two flag words of serialization: the transfer's instruction flags
// (one per transfer object, handed to class code) and the per-field meta
// flags (stored in type-tree nodes and inherited by child fields).
#pragma once

#include <cstdint>

enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // References travel as (file ID, path ID) of the file being read or written.
    kTransferFileReferences = 0x1,
    kTransferSkipUnindexedFields = 0x20,
    kTransferSwapByteOrder = 0x200,
    // Hierarchy references are left out: the object is being cloned.
    kTransferCloning = 0x4000,
    kTransferUnusedAssetScan = 0x2000000,
};

enum TransferMetaFlags : uint32_t
{
    kNoTransferMetaFlags = 0,
    // Detail nodes of a composite: a string's array, a reference's parts.
    kMetaHidden = 0x1,
    kMetaUnindexed = 0x1000,
    kMetaAlignAfter = 0x4000,
    kMetaAnyChildAligns = 0x8000,
};

// References of an object read off the main thread resolve thread-safely.
constexpr uint32_t kTransferThreadSafeReferences = 0x800000;
