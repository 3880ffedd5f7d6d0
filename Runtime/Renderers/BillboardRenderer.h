// BillboardRenderer: draws one billboard asset at its game object, a
// camera-facing image of a tree chosen by the viewing direction. It owns no
// geometry: while in the renderer scene it holds its asset in the billboard
// batch manager and draws with the batch's material and the asset's mesh,
// alone or, for a run of renderers sharing the material, as one batch.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Renderers/BillboardAsset.h"
#include "Runtime/Renderers/Renderer.h"

class Mesh;

class BillboardRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(BillboardRenderer, Renderer, 227, false)
public:
    BillboardRenderer(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int index) const override;
    void AddToScene() override;
    void RemoveFromScene() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    bool CanDynamicBatch() const override { return m_Material != nullptr; }
    void RenderMultiple(const BatchInstanceData* instances, int count, bool dynamicBatching,
                        const VertexChannelMap& channels) override;

    // Takes the batch's material and the asset's mesh from the batch
    // manager while registered; both null otherwise.
    void UpdateRenderer();
    void SetBillboard(int32_t assetID);
    int32_t GetBillboardInstanceID() const { return m_Billboard.GetInstanceID(); }
    bool IsRegistered() const { return m_Registered; }
    Material* GetCurrentMaterial() const { return m_Material; }
    Mesh* GetCurrentMesh() const { return m_Mesh; }
    float GetAngle() const { return m_Angle; }
    // What the registry publishes to every renderer of an asset.
    void SetPublished(Material* material, Mesh* mesh)
    {
        m_Material = material;
        m_Mesh = mesh;
    }

private:
    void RegisterBillboard();
    void UnregisterBillboard();
    // The instance values of a single draw: (1, 1, angle, fourth).
    void DrawSingle(const VertexChannelMap& channels);

    PPtr<BillboardAsset> m_Billboard;
    bool m_Registered = false;
    Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Angle = 0.0f;
    float m_Fourth = 0.0f;
};

// The renderers registered per asset and what was last published to them;
// before every camera renders, a changed batch material or asset mesh is
// given to all of an asset's renderers.
class BillboardRendererRegistry
{
public:
    BillboardRendererRegistry();
    ~BillboardRendererRegistry();
    BillboardRendererRegistry(const BillboardRendererRegistry&) = delete;
    BillboardRendererRegistry& operator=(const BillboardRendererRegistry&) = delete;

    void Add(BillboardRenderer& renderer);
    void Remove(BillboardRenderer& renderer);
    void PublishChanges();
    size_t GetRecordCount() const { return m_Records.size(); }

private:
    struct Record
    {
        std::vector<BillboardRenderer*> renderers;
        // Until the first publication any value counts as a change.
        bool published = false;
        Material* material = nullptr;
        Mesh* mesh = nullptr;
    };
    std::map<int32_t, Record> m_Records;
};

BillboardRendererRegistry& GetBillboardRendererRegistry();
