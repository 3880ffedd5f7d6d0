// Paths for scripts over the navigation mesh: the nearest polygon of each
// end within the agent's reach, one A* search over the polygons for the
// corridor, and the funnel over the corridor for the corner points.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Numerics/Vector3.h"

class NavMeshPath;

// The mesh the running game walks on; null until one is given.
MoxelNav::dtNavMesh* GetNavMesh();
void SetNavMesh(MoxelNav::dtNavMesh* mesh);

// All areas cost 1.0; the mask selects the walkable ones (flags 1 << area).
MoxelNav::dtQueryFilter MakeUniformCostFilter(uint32_t areaMask);

// Finds the corridor from the polygon nearest source to the one nearest
// target into path (end points snapped onto them); returns the corridor's
// polygon count, 0 when no path exists (no mesh, no allowed polygon in
// reach, or the target out of reach).
int CalculatePolygonPath(const MoxelNav::dtNavMesh* mesh, const Vector3f& source, const Vector3f& target,
                         const MoxelNav::dtQueryFilter& filter, NavMeshPath& path);

// The path's corners: its start, each turning point along the corridor,
// its end. None for an empty path or one whose polygons are gone.
void CalculatePathCorners(const MoxelNav::dtNavMesh* mesh, const NavMeshPath& path, std::vector<Vector3f>& corners);
