// The managed half of NavMesh: the path is cleared first, then the internal
// call by full name.
#include "Managed/Engine/NavMesh.h"

#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/InternalCalls/NavMeshCalls.h"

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
    return Calls::NavMesh::INTERNAL_CALL_CalculatePathInternal(&sourcePosition, &targetPosition, areaMask, path);
}
}  // namespace MoxelEngine
