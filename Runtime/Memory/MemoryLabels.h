// Memory label identifiers: every engine allocation names the purpose it is
// for, and the memory hub binds each label to the allocator that serves it.
#pragma once

#include <cstdint>

using MemLabelIdentifier = int32_t;

// Compile-time identifiers, for templates that carry a label (stl_allocator).
enum MemLabelId : MemLabelIdentifier
{
#define MOXEL_MEMORY_LABEL(Name) kMem##Name##Id,
#include "Runtime/Memory/MemoryLabelList.h"
#undef MOXEL_MEMORY_LABEL
    kMemLabelCount
};
static_assert(kMemLabelCount == 110, "the built-in labels are 0 to 109");

// Identifiers from 110 up select the custom label slots of the hub.
constexpr MemLabelIdentifier kFirstCustomMemLabel = kMemLabelCount;

// One global per built-in label holding its identifier; callers pass the
// value read from it. Set by InitializeMemoryLabels (run by GetMemoryHub).
#define MOXEL_MEMORY_LABEL(Name) extern MemLabelIdentifier kMem##Name;
#include "Runtime/Memory/MemoryLabelList.h"
#undef MOXEL_MEMORY_LABEL

void InitializeMemoryLabels();

// The printed name of a label: "Custom" for identifiers above 109.
const char* GetMemoryLabelName(MemLabelIdentifier label);
