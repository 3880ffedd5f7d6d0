// MoxelEngine.NavMesh: path queries on the navigation mesh.
#pragma once

#include <cstdint>

#include "Managed/Engine/NavMeshPath.h"
#include "Managed/Engine/Vector3.h"

namespace MoxelEngine
{
class NavMesh
{
public:
    // The area mask that allows every area.
    static constexpr int32_t AllAreas = -1;

    // Clears the path, then computes it between the points over the areas
    // of the mask (bit n allows area n); false when there is no path. A
    // null path raises NullReferenceException.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int32_t areaMask, NavMeshPath* path);

private:
    static bool CalculatePathInternal(Vector3 sourcePosition, Vector3 targetPosition, int32_t areaMask,
                                      NavMeshPath* path);
};
}  // namespace MoxelEngine
