// Mesh (least form): the geometry asset. Only its collision shapes and its
// usage flags exist yet; the vertex and index data arrive with the meshes
// area, and every change of them goes through SetChannelsDirty.
#pragma once

#include <cstdint>

#include "Runtime/Meshes/MeshCollisionShapes.h"
#include "Runtime/Objects/NamedObject.h"

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject, 43, false)
public:
    // Values of m_MeshUsageFlags: collision shapes cooked while loading.
    static constexpr int32_t kUsageCookConvexShape = 2;
    static constexpr int32_t kUsageCookTriangleShape = 4;
    // Bit of the position channel in a channel mask.
    static constexpr uint32_t kPositionChannelMask = 1u << 0;

    Mesh(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Mesh() override;

    // Loading thread, before the mesh reaches the main thread.
    void AwakeFromLoadThreaded() override;

    // The stored layout of the mesh data, m_MeshUsageFlags among it, comes
    // with that data; until then only the name is stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }

    // Announces a change of the vertex channels in the mask and, when
    // indicesChanged, of the indices. Positions and indices shape collisions.
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);

    MeshCollisionShapes& GetCollisionShapes() { return m_CollisionShapes; }

private:
    int32_t m_MeshUsageFlags = 0;
    MeshCollisionShapes m_CollisionShapes;
};
