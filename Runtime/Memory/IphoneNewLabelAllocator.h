// IphoneNewLabelAllocator: the allocator behind global new and delete. It
// takes plain system blocks and keeps no statistics; ownership and block
// sizes are recorded by the engine, not asked of the C library, whose block
// size query is not safe for pointers it did not hand out.
#pragma once

#include "Runtime/Memory/MoxelDefaultAllocator.h"

class IphoneNewLabelAllocator : public MoxelDefaultAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : MoxelDefaultAllocator(name, false) {}
};
