// The path query over the navigation mesh: A* across adjacent triangles for
// the corridor, then string pulling for the corner points.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/NavMesh/NavMesh.h"

class NavMeshPath;

struct NavMeshQueryFilter
{
    // Cost per unit of length walked through a triangle of each area.
    std::array<float, NavMesh::kAreaCount> areaCosts;
    // Bit n allows area n.
    uint32_t areaMask;

    bool Allows(uint8_t area) const { return area < NavMesh::kAreaCount && ((areaMask >> area) & 1u) != 0; }
};

// All areas cost 1.0; the mask selects the walkable ones.
NavMeshQueryFilter MakeUniformCostFilter(uint32_t areaMask);

// Finds the corridor from the triangle nearest source to the one nearest
// target into path (end points snapped onto them); returns the corridor's
// triangle count, 0 when no path exists (no mesh, no allowed triangle, or
// the target out of reach).
int CalculatePolygonPath(const NavMesh* mesh, const Vector3f& source, const Vector3f& target,
                         const NavMeshQueryFilter& filter, NavMeshPath& path);

// The path's corners: its start, each turning point along the corridor,
// its end. None for an empty path.
void CalculatePathCorners(const NavMesh* mesh, const NavMeshPath& path, std::vector<Vector3f>& corners);
