// NavMeshPath: a computed path as a corridor of polygons from the one
// under the start to the one under the end, with both end points.
#pragma once

#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Numerics/Vector3.h"

class NavMeshPath
{
public:
    int GetPolygonCount() const { return static_cast<int>(m_Polygons.size()); }
    // 0 empties the corridor.
    void SetPolygonCount(int count) { m_Polygons.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    const std::vector<MoxelNav::NavPolyRef>& GetPolygons() const { return m_Polygons; }
    std::vector<MoxelNav::NavPolyRef>& GetPolygons() { return m_Polygons; }

    const Vector3f& GetSourcePosition() const { return m_Source; }
    const Vector3f& GetTargetPosition() const { return m_Target; }
    void SetEndPoints(const Vector3f& source, const Vector3f& target)
    {
        m_Source = source;
        m_Target = target;
    }

private:
    std::vector<MoxelNav::NavPolyRef> m_Polygons;
    Vector3f m_Source{0.0f, 0.0f, 0.0f};
    Vector3f m_Target{0.0f, 0.0f, 0.0f};
};
