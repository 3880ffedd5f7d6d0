// The managed half of NavMesh: the path is cleared first, then the internal
// call by full name.
#include "Managed/Engine/NavMesh.h"

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int32_t areaMask, NavMeshPath* path)
{
    if (path == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    path->ClearCorners();
    return CalculatePathInternal(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::CalculatePathInternal(Vector3 sourcePosition, Vector3 targetPosition, int32_t areaMask,
                                    NavMeshPath* path)
{
    static ostrac::InternalCall<bool(Vector3*, Vector3*, int32_t, ostrac::Object*)> call(
        "MoxelEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal(MoxelEngine.Vector3&,MoxelEngine.Vector3&,"
        "System.Int32,MoxelEngine.NavMeshPath)");
    return call(&sourcePosition, &targetPosition, areaMask, path);
}
}  // namespace MoxelEngine
