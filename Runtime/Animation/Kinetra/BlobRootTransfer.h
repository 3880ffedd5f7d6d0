// How an asset stores the root of a constant it owns in a chained arena:
// the stored byte size first, so that a reader reserves the whole constant
// as one block, then the constant inline. The type tree and the reference
// remap see a default constant; the write and the reads place the root and
// everything under it in the arena.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"

class BinaryWriteTransfer;

namespace kinetra
{
// A stored size beyond this many times the bytes left (plus one block)
// cannot be the constant's, and reserves nothing.
constexpr uint64_t kMostBlobBytesPerStoredByte = 16;

// Transfers `storedSize` and the constant at `root` (made in `arena` when
// null, in the block the stored size reserves). True unless a read ran past
// its data, in which case the arena is emptied and the root is null.
template <class Constant, class TransferFunction>
bool TransferBlobRoot(TransferFunction& transfer, memory::ChainedAllocator& arena, Constant*& root,
                      uint32_t& storedSize, const char* sizeName, const char* rootName)
{
    transfer.Transfer(storedSize, sizeName);
    if constexpr (!TransferFunction::kIsReading && !std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        Constant described{};
        transfer.Transfer(described, rootName);
        return true;
    }
    transfer.SetAllocator(&arena);
    if (root == nullptr)
    {
        uint64_t reserve = storedSize;
        if constexpr (TransferFunction::kIsReading)
        {
            if (reserve >
                kMostBlobBytesPerStoredByte * transfer.GetCachedReader().GetBytesLeft() + arena.GetDefaultBlockSize())
                reserve = 0;
        }
        arena.Reserve(reserve);
        root = NewInArena<Constant>(arena);
    }
    Constant unplaced{};
    transfer.Transfer(root != nullptr ? *root : unplaced, rootName);
    transfer.SetAllocator(nullptr);
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.GetCachedReader().IsOutOfBounds())
        {
            root = nullptr;
            arena.Reset();
            return false;
        }
    }
    return true;
}
}  // namespace kinetra
