// IntermediateRenderer: a transient draw queued by engine code without a
// game object or renderer component: a world matrix, one material, a layer
// and shadow flags, with bounds fixed at creation. Culling and the render
// loops treat it as any renderer node. It is queued in a camera's list
// (drawn by that camera, emptied after its render) or in the scene's list
// (drawn by every camera, emptied once per frame); emptying destroys it.
// Mesh variants link themselves into their mesh's intermediate users: the
// mesh tells them when its bounds change and when it is deleted, after
// which they stay queued and draw nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Objects/LinkedList.h"

class Camera;
class Mesh;

// The renderer type of intermediate renderers.
constexpr uint8_t kIntermediateRendererType = 10;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(kIntermediateRendererType) {}
    ~IntermediateRenderer() override;

    // Sets the draw up: a layer above 31 becomes 0; a matrix with a
    // non-finite element leaves the renderer invisible, with zero bounds,
    // as no culling test could place it.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer,
                    uint8_t castShadows, bool receiveShadows);

    // Engine code queuing a draw orders it among the sorting layers and
    // may give it properties of its own (a copy, rehashed).
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    void SetCustomProperties(const ShaderPropertyBlock& block);

    int GetLayer() const override { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int /*index*/) const override { return m_Material; }
    int GetSubsetIndex(int index) const override { return index; }
    // Matrix and bounds are fixed at creation.
    void UpdateTransformInfo() override {}
    // Intermediate renderers are not nodes of the renderer scene.
    void SetSceneHandle(int /*handle*/) override {}
    void RendererBecameVisible() override { m_IsVisibleInScene = true; }
    void RendererBecameInvisible() override { m_IsVisibleInScene = false; }

    virtual Mesh* GetMesh() const { return nullptr; }
    // What the mesh tells its intermediate users.
    virtual void OnMeshBoundsChanged(Mesh& /*mesh*/) {}
    virtual void OnMeshDeleted(Mesh& mesh) = 0;

    ListNode<IntermediateRenderer>& GetMeshUserNode() { return m_MeshUserNode; }

private:
    ListNode<IntermediateRenderer> m_MeshUserNode{this};
    PPtr<Material> m_Material;
    int32_t m_Layer = 0;
};

// What a mesh tells its intermediate users.
enum MeshUserNotification : int
{
    kMeshUsersMeshDeleted = 0,
    kMeshUsersBoundsChanged = 1,
};
// Tells every user of the list, which may leave it while told; after a
// deletion the list is emptied.
void NotifyMeshUsers(List<IntermediateRenderer>& users, MeshUserNotification kind, Mesh& mesh);

// A list of queued intermediate renderers with the node and box arrays
// culling reads. The list owns its renderers.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Resize(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer& renderer);
    // Destroys the renderers from `count` on; a larger count grows the
    // arrays with empty entries.
    void Resize(int count);

    const RendererSceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    int GetCount() const { return static_cast<int>(m_Nodes.size()); }

private:
    std::vector<RendererSceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};

// The scene's list, drawn by every camera; the player loop empties it after
// each frame's rendering.
IntermediateRenderers& GetSceneIntermediateRenderers();
// Into the camera's list, or the scene's without a camera.
void AddIntermediateRenderer(IntermediateRenderer& renderer, Camera* camera);
