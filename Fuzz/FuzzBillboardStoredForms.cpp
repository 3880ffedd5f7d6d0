// Fuzz target: a billboard asset's and a billboard renderer's stored forms
// read from a serialized file by the plain and byte-swapped readers, then
// loaded: the asset is given to the batch manager (assignment, the batch
// material and the single-draw mesh) and released again; the renderer
// computes its bounds. The seeds are files the tools' writer makes of an
// asset and a renderer in both byte orders; the first byte picks the seed,
// the rest is laid over it. Whatever was read, an assigned asset's mesh
// indexes only its own vertices in whole triangles.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/BillboardAsset.h"
#include "Runtime/Renderers/BillboardBatchManager.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kBillboardFileVersion = 15;

struct BillboardSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<BillboardSeed>* g_BillboardSeeds = nullptr;
Material* g_Material = nullptr;

template <class T>
void AddBillboardSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kBillboardFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_BillboardSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_BillboardSeeds->back().bytes);
}

void CheckAsset(BillboardAsset& asset)
{
    asset.GetData().material.SetInstanceID(g_Material->GetInstanceID());
    BillboardBatchManager& manager = GetBillboardBatchManager();
    manager.AddAsset(asset.GetInstanceID());
    manager.GetRendererMaterial(asset.GetInstanceID());
    manager.GetTreeMaterial(asset.GetInstanceID());
    if (Mesh* mesh = manager.GetAssetMesh(asset.GetInstanceID()))
    {
        const DynamicArray<uint32_t> indices = mesh->GetIndices(0);
        FuzzCheck(indices.size() % 3 == 0);
        for (uint32_t index : indices)
            FuzzCheck(index < static_cast<uint32_t>(mesh->GetVertexCount()));
    }
    manager.ReleaseAsset(asset.GetInstanceID());
    FuzzCheck(manager.FindEntry(asset.GetInstanceID()) == nullptr);
}

void CheckBillboardRenderer(BillboardRenderer& renderer)
{
    renderer.UpdateLocalAABB();
    const AABB& box = renderer.GetLocalAABB();
    FuzzCheck(!(box.extents.x < 0.0f) || std::isnan(box.extents.x));
    FuzzCheck(renderer.GetMaterialCount() == 1);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<Mesh>();
    RegisterClassCallbacksOf<Material>();
    RegisterClassCallbacksOf<BillboardAsset>();
    RegisterClassCallbacksOf<BillboardRenderer>();
    Object::RunClassRegistration();
    g_Material = Material::CreateMaterial(nullptr, 0);
    g_BillboardSeeds = new std::vector<BillboardSeed>();
    for (bool bigEndian : {false, true})
    {
        BillboardAsset* asset = ProduceObject<BillboardAsset>();
        BillboardAssetData& data = asset->GetData();
        data.width = 2.0f;
        data.height = 3.0f;
        for (int i = 0; i < 4; ++i)
        {
            data.imageTexCoords.push_back(Vector4f(0.25f * static_cast<float>(i), 0.0f, 0.25f, 1.0f));
            data.rotated.push_back(static_cast<uint8_t>(i % 2));
        }
        for (const Vector2f& corner : {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)})
            data.vertices.push_back(corner);
        for (uint16_t index : {0, 1, 2, 0, 2, 3})
            data.indices.push_back(index);
        AddBillboardSeed(*asset, bigEndian);
        DestroySingleObject(asset);
        BillboardRenderer* renderer = ProduceObject<BillboardRenderer>();
        renderer->SetBillboard(12345);
        AddBillboardSeed(*renderer, bigEndian);
        DestroySingleObject(renderer);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const BillboardSeed& seed = (*g_BillboardSeeds)[input.selector % g_BillboardSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == BillboardAsset::kClassID)
    {
        BillboardAsset* asset = ProduceObject<BillboardAsset>();
        ReadStoredFileInto(bytes, *asset, [asset] { CheckAsset(*asset); });
        DestroySingleObject(asset);
        return;
    }
    BillboardRenderer* renderer = ProduceObject<BillboardRenderer>();
    ReadStoredFileInto(bytes, *renderer, [renderer] { CheckBillboardRenderer(*renderer); });
    DestroySingleObject(renderer);
}
