// NavMeshPath: a computed path as a corridor of polygons from the one
// under the start to the one under the end, with both end points, its
// status and the navmesh change counter it was computed at.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Numerics/Vector3.h"

enum NavMeshPathStatus : int32_t
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2,
};

class NavMeshPath
{
public:
    int GetPolygonCount() const { return static_cast<int>(m_Polygons.size()); }
    // Grows the capacity when needed, keeping what the storage holds; 0
    // empties the corridor.
    void SetPolygonCount(int count);
    // Capacity n rounded up to a multiple of 32; it never shrinks.
    void ReservePolygons(int count);
    int GetPolygonCapacity() const { return static_cast<int>(m_Polygons.capacity()); }
    const DynamicArray<MoxelNav::NavPolyRef>& GetPolygons() const { return m_Polygons; }
    DynamicArray<MoxelNav::NavPolyRef>& GetPolygons() { return m_Polygons; }

    const Vector3f& GetSourcePosition() const { return m_Source; }
    const Vector3f& GetTargetPosition() const { return m_Target; }
    void SetSourcePosition(const Vector3f& source) { m_Source = source; }
    void SetTargetPosition(const Vector3f& target) { m_Target = target; }

    int32_t GetStatus() const { return m_Status; }
    void SetStatus(int32_t status) { m_Status = status; }
    uint32_t GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(uint32_t timestamp) { m_Timestamp = timestamp; }

private:
    uint32_t m_Timestamp = 0;
    int32_t m_Status = kPathInvalid;
    DynamicArray<MoxelNav::NavPolyRef> m_Polygons;
    Vector3f m_Source{0.0f, 0.0f, 0.0f};
    Vector3f m_Target{0.0f, 0.0f, 0.0f};
};
