// PolyCorridor: the polygons a crowd member walks through, from the one it
// stands on to the one of its target, with its position and target point.
// Moves cut and extend the path in place; the visibility and topology
// optimisations shorten it; it is stale once the navmesh's off-mesh
// connections changed after its path was computed.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Numerics/Vector3.h"

class PolyCorridor
{
public:
    enum : uint8_t
    {
        kValid = 1,
        kPartial = 2,
    };

    bool Init(const MoxelNav::dtNavMesh* navMesh, int growthStep);
    // The buffer is released; Init makes the corridor usable again.
    void Free();
    void Reset(MoxelNav::NavPolyRef reference, const Vector3f& position);
    void Invalidate();
    void SetValid(bool valid);
    void SetStale(bool stale);
    bool IsStale() const;
    // count >= 1; a path longer than the buffer can grow to is cut.
    void SetCorridor(const Vector3f& target, const MoxelNav::dtNavMeshQuery& query, const MoxelNav::NavPolyRef* path,
                     int count, bool partial);
    bool SetTargetIfSameEnd(MoxelNav::NavPolyRef reference, const Vector3f& point);
    MoxelNav::NavStatus FindCorners(Vector3f* points, uint8_t* flags, MoxelNav::NavPolyRef* references, int& count,
                                    int maxCorners, const MoxelNav::dtNavMeshQuery& query) const;
    void OptimizeVisibility(const Vector3f& next, const MoxelNav::dtNavMeshQuery& query,
                            const MoxelNav::dtQueryFilter& filter);
    bool OptimizeTopology(MoxelNav::dtNavMeshQuery& query, const MoxelNav::dtQueryFilter& filter);
    void MovePosition(const Vector3f& position, MoxelNav::dtNavMeshQuery& query, const MoxelNav::dtQueryFilter& filter);
    bool MoveOverOffMeshConnection(MoxelNav::NavPolyRef connection, Vector3f& start, Vector3f& end);
    void CollapseToTarget();

    // The merges of a walked or a seen stretch of polygons into the path.
    void MovedMerge(const MoxelNav::NavPolyRef* visited, int visitedCount);
    void ShortcutMerge(const MoxelNav::NavPolyRef* visited, int visitedCount);

    const Vector3f& GetPosition() const { return m_Position; }
    void SetPosition(const Vector3f& position) { m_Position = position; }
    const Vector3f& GetTarget() const { return m_Target; }
    const MoxelNav::NavPolyRef* GetPath() const { return m_Path.data(); }
    int GetCount() const { return m_Count; }
    int GetCapacity() const { return m_Capacity; }
    MoxelNav::NavPolyRef GetFirstPoly() const { return m_Count > 0 ? m_Path[0] : 0; }
    MoxelNav::NavPolyRef GetLastPoly() const { return m_Count > 0 ? m_Path[m_Count - 1] : 0; }
    bool IsValid() const { return (m_Flags & kValid) != 0; }
    bool IsPartial() const { return (m_Flags & kPartial) != 0; }
    uint32_t GetChangeCounter() const { return m_ChangeCounter; }
    void SetChangeCounter(uint32_t counter) { m_ChangeCounter = counter; }

private:
    bool Reserve(int count);
    uint32_t CurrentCounter() const;

    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    Vector3f m_Target{0.0f, 0.0f, 0.0f};
    const MoxelNav::dtNavMesh* m_NavMesh = nullptr;
    DynamicArray<MoxelNav::NavPolyRef> m_Path{kMemAIId};
    int m_Count = 0;
    int m_Capacity = 0;
    int m_GrowthStep = 32;
    uint8_t m_Flags = 0;
    uint32_t m_ChangeCounter = 0;
};
