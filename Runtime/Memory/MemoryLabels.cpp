/*
 * Expands one label list into the label globals, their printed names and the start-up assignments,
 * so that a name's position in the table equals its identifier.
 */
#include "Runtime/Memory/MemoryLabels.h"

#include <iterator>

#define MOXEL_MEMORY_LABEL(Name) MemLabelIdentifier kMem##Name;
#include "Runtime/Memory/MemoryLabelList.h"
#undef MOXEL_MEMORY_LABEL

namespace
{
const char* const kLabelNames[] = {
#define MOXEL_MEMORY_LABEL(Name) #Name,
#include "Runtime/Memory/MemoryLabelList.h"
#undef MOXEL_MEMORY_LABEL
};
static_assert(std::size(kLabelNames) == kMemLabelCount);
}

void InitializeMemoryLabels()
{
#define MOXEL_MEMORY_LABEL(Name) kMem##Name = kMem##Name##Id;
#include "Runtime/Memory/MemoryLabelList.h"
#undef MOXEL_MEMORY_LABEL
}

const char* GetMemoryLabelName(MemLabelIdentifier label)
{
    // Negative identifiers print as Custom too, since they would index outside the table.
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kLabelNames[label];
}
