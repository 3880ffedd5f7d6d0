// Labelled allocation behind the navigation runtime's hooks.
#include "Runtime/Navigation/NavigationAllocHooks.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"

namespace
{
constexpr size_t kNavAlignment = 16;

void* NavigationAlloc(size_t size) { return LabelAlloc(size, kNavAlignment, kMemAIId); }
void NavigationFree(void* pointer) { LabelFree(pointer, kMemAIId); }
void* NavigationTempAlloc(size_t size) { return LabelAlloc(size, kNavAlignment, kMemTempAllocId); }
void NavigationTempFree(void* pointer) { LabelFree(pointer, kMemTempAllocId); }
void* NavigationRealloc(void* pointer, size_t size) { return LabelRealloc(pointer, size, kNavAlignment, kMemAIId); }
}  // namespace

void InstallNavigationAllocHooks()
{
    MoxelNav::SetNavAllocHooks(
        {&NavigationAlloc, &NavigationFree, &NavigationTempAlloc, &NavigationTempFree, &NavigationRealloc});
}

void RemoveNavigationAllocHooks() { MoxelNav::SetNavAllocHooks({}); }
