// The five allocation hooks of the navigation runtime, held in globals.
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"

namespace MoxelNav
{
namespace
{
// Passes each allocation to a replaceable hook. Until SetNavAllocHooks fills the table, the
// allocating calls return null and the freeing calls do nothing.
NavAllocHooks g_NavHooks = {};
}  // namespace

void SetNavAllocHooks(const NavAllocHooks& hooks) { g_NavHooks = hooks; }

const NavAllocHooks& GetNavAllocHooks() { return g_NavHooks; }

void* NavAlloc(size_t size) { return g_NavHooks.alloc != nullptr ? g_NavHooks.alloc(size) : nullptr; }

void NavFree(void* pointer)
{
    if (pointer != nullptr && g_NavHooks.free != nullptr)
        g_NavHooks.free(pointer);
}

void* NavTempAlloc(size_t size) { return g_NavHooks.tempAlloc != nullptr ? g_NavHooks.tempAlloc(size) : nullptr; }

void NavTempFree(void* pointer)
{
    if (pointer != nullptr && g_NavHooks.tempFree != nullptr)
        g_NavHooks.tempFree(pointer);
}

// When the hook is unset the old block is left alone, so the caller still owns it despite the null
// result.
void* NavRealloc(void* pointer, size_t size)
{
    return g_NavHooks.realloc != nullptr ? g_NavHooks.realloc(pointer, size) : nullptr;
}
}  // namespace MoxelNav
