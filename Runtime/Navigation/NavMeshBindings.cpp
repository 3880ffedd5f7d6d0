// NavMesh, NavMeshPath and NavMeshAgent bindings. A path object owns a
// native path through its m_Ptr; since that field is script data, a
// binding uses it only when it names a path this group made and has not
// freed (any other value reads as a released path).
#include "Runtime/Navigation/NavMeshBindings.h"

#include <cstring>
#include <unordered_set>

#include "Runtime/InternalCalls/NavMeshAgentCalls.h"
#include "Runtime/InternalCalls/NavMeshCalls.h"
#include "Runtime/InternalCalls/NavMeshPathCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavigationManager.h"

namespace
{
using MoxelEngine::Vector3;

// The native paths alive, main thread only.
std::unordered_set<NavMeshPath*>& LivePaths()
{
    static std::unordered_set<NavMeshPath*> paths;
    return paths;
}

// The live native path of a path object; a null object, an empty slot or
// an address that names no live path raises NullReferenceException "GetRef".
NavMeshPath& PathOf(ScriptingObjectPtr owner)
{
    auto* path = static_cast<NavMeshPath*>(ScriptingOwnerToOptionalStructure(owner));
    if (path == nullptr || LivePaths().count(path) == 0)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    return *path;
}

// Room for the corners of a path: on the stack up to kStackBytes, else
// from the temporary allocator.
class CornerScratch
{
public:
    static constexpr size_t kStackBytes = 1999;
    static constexpr size_t kAlignment = 16;

    explicit CornerScratch(int corners)
    {
        const size_t bytes = static_cast<size_t>(corners) * sizeof(Vector3f) + kAlignment - 1;
        m_Heap = bytes > kStackBytes;
        m_Base = m_Heap ? LabelAlloc(bytes, kAlignment, kMemTempAllocId) : m_Stack;
    }
    ~CornerScratch()
    {
        if (m_Heap)
            LabelFree(m_Base, kMemTempAllocId);
    }
    CornerScratch(const CornerScratch&) = delete;
    CornerScratch& operator=(const CornerScratch&) = delete;

    Vector3f* Corners() const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(m_Base);
        return reinterpret_cast<Vector3f*>((address + kAlignment - 1) & ~(kAlignment - 1));
    }

private:
    alignas(kAlignment) unsigned char m_Stack[kStackBytes];
    void* m_Base = nullptr;
    bool m_Heap = false;
};

bool NavMesh_CalculatePathInternal(Vector3* sourcePosition, Vector3* targetPosition, int32_t areaMask,
                                   ScriptingObjectPtr path)
{
    NavMeshPath& native = PathOf(path);
    NavigationManager* manager = GetNavigationManager();
    if (manager == nullptr)
        return false;
    // The costs come from the area table inside the calculation.
    const MoxelNav::dtQueryFilter filter = MoxelNav::MakeUniformQueryFilter(static_cast<uint32_t>(areaMask));
    return manager->CalculatePath(native, ReadScriptingValue<Vector3f>(sourcePosition),
                                  ReadScriptingValue<Vector3f>(targetPosition), filter) > 0;
}

void NavMeshPath_ctor(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    if (slot == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    auto* path = new NavMeshPath();
    LivePaths().insert(path);
    *slot = path;
}

void NavMeshPath_DestroyNavMeshPath(ScriptingObjectPtr self)
{
    auto* path = static_cast<NavMeshPath*>(ScriptingOwnerToOptionalStructure(self));
    if (path == nullptr || LivePaths().erase(path) == 0)
        return;
    delete path;
}

ScriptingArrayRef NavMeshPath_CalculateCornersInternal(ScriptingObjectPtr self)
{
    const NavMeshPath& path = PathOf(self);
    const int capacity = path.GetPolygonCount() + 2;
    CornerScratch scratch(capacity);
    const NavigationManager* navigation = GetNavigationManager();
    const int count = navigation != nullptr ? navigation->CalculatePathCorners(scratch.Corners(), capacity, path) : 0;
    ScriptingManager* manager = GetScriptingManager();
    ScriptingArrayRef array =
        CreateScriptingArray(manager != nullptr ? manager->GetCommonClasses().vector3 : nullptr, count);
    if (array && count > 0)
        std::memcpy(array->GetElements(), scratch.Corners(), static_cast<size_t>(count) * sizeof(Vector3f));
    return array;
}

void NavMeshPath_ClearCornersInternal(ScriptingObjectPtr self) { PathOf(self).SetPolygonCount(0); }

void NavMeshAgent_set_updateRotation(ScriptingObjectPtr self, bool value)
{
    ScriptingObjectToNative<NavMeshAgent>(self).SetUpdateRotation(value);
}
}  // namespace

void RegisterNavMeshBindings()
{
    RegisterBinding(Calls::NavMesh::INTERNAL_CALL_CalculatePathInternal, &NavMesh_CalculatePathInternal);
    RegisterBinding(Calls::NavMeshPath::ctor, &NavMeshPath_ctor);
    RegisterBinding(Calls::NavMeshPath::DestroyNavMeshPath, &NavMeshPath_DestroyNavMeshPath);
    RegisterBinding(Calls::NavMeshPath::CalculateCornersInternal, &NavMeshPath_CalculateCornersInternal);
    RegisterBinding(Calls::NavMeshPath::ClearCornersInternal, &NavMeshPath_ClearCornersInternal);
    RegisterBinding(Calls::NavMeshAgent::set_updateRotation, &NavMeshAgent_set_updateRotation);
}
