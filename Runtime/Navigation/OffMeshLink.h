// OffMeshLink: joins two points of the navmesh that walkable polygons do
// not join (a jump, a ladder), given by two Transforms. While registered
// and a navmesh is loaded it owns one run-time off-mesh connection and
// rebuilds it when its settings change or, on request, when its ends move.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;

class OffMeshLink : public Behaviour
{
    DECLARE_OBJECT_CLASS(OffMeshLink, Behaviour, 191, false)
public:
    // The area "Not Walkable" makes no connection.
    static constexpr uint32_t kNotWalkableArea = 1;

    OffMeshLink(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void Rebuild();
    // Once a frame for every registered link.
    void UpdatePlaying();
    // The next update rebuilds the connection.
    void RemoveConnection();

    MoxelNav::NavPolyRef GetConnectionRef() const { return m_ConnectionRef; }
    int32_t GetRegistryHandle() const { return m_RegistryHandle; }
    int32_t& RegistryHandle() { return m_RegistryHandle; }
    bool IsDirty() const { return m_Dirty; }

    void SetStart(Transform* start);
    void SetEnd(Transform* end);
    uint32_t GetArea() const { return m_AreaIndex; }
    void SetArea(uint32_t area) { m_AreaIndex = area; }
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost) { m_CostOverride = cost; }
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool biDirectional) { m_BiDirectional = biDirectional; }
    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated) { m_Activated = activated; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool autoUpdate) { m_AutoUpdatePositions = autoUpdate; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void CreateConnection();
    bool EndpointsMoved() const;
    Transform* StartTransform() const;
    Transform* EndTransform() const;

    MoxelNav::NavPolyRef m_ConnectionRef = 0;
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    Vector3f m_CachedEnd{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::infinity()};
    Vector3f m_CachedStart = m_CachedEnd;
    float m_CachedRadius = 0.5f;
    float m_CostOverride = -1.0f;
    uint32_t m_AreaIndex = 0;
    int32_t m_RegistryHandle = -1;
    bool m_AutoUpdatePositions = false;
    bool m_Dirty = false;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};
