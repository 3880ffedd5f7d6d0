// NavMesh, NavMeshPath and NavMeshAgent bindings. A path object owns a
// native path through its m_Ptr; since that field is script data, a
// binding uses it only when it names a path this group made and has not
// freed (any other value reads as a released path).
#include "Runtime/Bindings/BindingGroups.h"

#include <unordered_set>
#include <vector>

#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/InternalCalls/NavMeshCalls.h"
#include "Runtime/InternalCalls/NavMeshAgentCalls.h"
#include "Runtime/InternalCalls/NavMeshPathCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/PathCalculation.h"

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

bool NavMesh_CalculatePathInternal(Vector3* sourcePosition, Vector3* targetPosition, int32_t areaMask,
                                   ScriptingObjectPtr path)
{
    NavMeshPath& native = PathOf(path);
    const MoxelNav::dtQueryFilter filter = MakeUniformCostFilter(static_cast<uint32_t>(areaMask));
    return CalculatePolygonPath(GetNavMesh(), ReadScriptingValue<Vector3f>(sourcePosition),
                                ReadScriptingValue<Vector3f>(targetPosition), filter, native) > 0;
}

void NavMeshPath_ctor(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    if (slot == nullptr)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
    auto* path = LabelNewObject<NavMeshPath>(kMemAIId);
    LivePaths().insert(path);
    *slot = path;
}

void NavMeshPath_DestroyNavMeshPath(ScriptingObjectPtr self)
{
    auto* path = static_cast<NavMeshPath*>(ScriptingOwnerToOptionalStructure(self));
    if (path == nullptr || LivePaths().erase(path) == 0)
        return;
    LabelDeleteObject(path, kMemAIId);
}

ScriptingArrayRef NavMeshPath_CalculateCornersInternal(ScriptingObjectPtr self)
{
    const NavMeshPath& path = PathOf(self);
    std::vector<Vector3f> corners;
    CalculatePathCorners(GetNavMesh(), path, corners);
    ScriptingManager* manager = GetScriptingManager();
    ScriptingArrayRef array = CreateScriptingArray(manager != nullptr ? manager->GetCommonClasses().vector3 : nullptr,
                                                   static_cast<int>(corners.size()));
    if (array && !corners.empty())
        std::copy(corners.begin(), corners.end(), static_cast<Vector3f*>(array->GetElements()));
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
