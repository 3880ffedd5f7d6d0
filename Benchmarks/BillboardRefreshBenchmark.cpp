// The billboard batch manager's work before each camera renders, with 100
// four-image tree assets of one material in use (25 batches): every entry's
// data hash and mesh hash checked against its asset, its material key
// against its material's change count, and the camera's vectors published.
// Nothing changes between cameras, so nothing is rebuilt and no material
// key is computed again.
// - peer: zlib's crc32 over the bytes those checks would hash from scratch
//   (each asset's size, image rectangles and rotation flags, its outline,
//   and its material's checksum input), gathered once into one buffer;
// - floor: the engine's own CRC-32 over the same gathered bytes.
// After the table, prints ours and the floor as time ratios of the peer.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/BillboardBatchManager.h"
#include "Runtime/Support/Crc32.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
constexpr int kAssets = 100;
constexpr int kImages = 4;
const char* const kOurs = "BM_BillboardCameraRefresh";
const char* const kPeer = "BM_ZlibCrc32OfGatheredBytes";
const char* const kFloor = "BM_EngineCrc32OfGatheredBytes";

template <class T> void Append(std::string& bytes, const T* values, size_t count)
{
    bytes.append(reinterpret_cast<const char*>(values), count * sizeof(T));
}

struct Scene
{
    Camera* camera = nullptr;
    std::string gathered;

    Scene()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<BillboardAsset>();
        StartObjectModel();
        CreateNullGfxDevice();
        Material* material = Material::CreateMaterial(nullptr, 0);
        material->SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf(0.9f, 1.0f, 0.9f, 1.0f));
        BillboardBatchManager& manager = GetBillboardBatchManager();
        for (int a = 0; a < kAssets; ++a)
        {
            auto* asset = ProduceObject<BillboardAsset>();
            BillboardAssetData& data = asset->GetData();
            data.width = 2.0f + 0.01f * static_cast<float>(a);
            data.height = 3.0f;
            for (int i = 0; i < kImages; ++i)
            {
                data.imageTexCoords.push_back(Vector4f(0.25f * static_cast<float>(i), 0.0f, 0.25f, 1.0f));
                data.rotated.push_back(0);
            }
            for (const Vector2f corner : {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)})
                data.vertices.push_back(corner);
            for (const uint16_t index : {0, 1, 2, 0, 2, 3})
                data.indices.push_back(index);
            data.material.SetInstanceID(material->GetInstanceID());
            manager.AddAsset(asset->GetInstanceID());
        }
        Moxel::GameObject& gameObject = CreateGameObject("Camera", "Transform", nullptr);
        camera = static_cast<Camera*>(AddComponent(gameObject, Camera::kClassID, nullptr));
        // The first camera assigns the batches and builds the meshes.
        manager.OnCameraPreRender(*camera);

        // What each entry's checks read, in the order they read it.
        std::string materialInput;
        material->AppendCRCInput(materialInput);
        for (int a = 0; a < kAssets; ++a)
        {
            const BillboardAssetData& data = ProduceAssetData(a);
            gathered += materialInput;
            Append(gathered, &data.width, 1);
            Append(gathered, &data.height, 1);
            Append(gathered, &data.bottom, 1);
            Append(gathered, data.imageTexCoords.data(), data.imageTexCoords.size());
            Append(gathered, data.rotated.data(), data.rotated.size());
            Append(gathered, data.vertices.data(), data.vertices.size());
            Append(gathered, data.indices.data(), data.indices.size());
        }
    }

    // The data the manager keeps of the a-th asset.
    static const BillboardAssetData& ProduceAssetData(int a)
    {
        const auto& batches = GetBillboardBatchManager().GetBatches();
        int seen = 0;
        for (const BillboardBatch* batch : batches)
            for (const BillboardEntry* entry : batch->slots)
                if (entry != nullptr && seen++ == a)
                    return entry->data;
        return (*batches.begin())->slots[0]->data;
    }
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void SetBytes(benchmark::State& state, const Scene& scene)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.gathered.size()));
}

void BM_BillboardCameraRefresh(benchmark::State& state)
{
    Scene& scene = GetScene();
    BillboardBatchManager& manager = GetBillboardBatchManager();
    for (auto _ : state)
    {
        manager.OnCameraPreRender(*scene.camera);
        benchmark::ClobberMemory();
    }
    SetBytes(state, scene);
}

void BM_ZlibCrc32OfGatheredBytes(benchmark::State& state)
{
    Scene& scene = GetScene();
    const auto* bytes = reinterpret_cast<const Bytef*>(scene.gathered.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, bytes, static_cast<uInt>(scene.gathered.size())));
    SetBytes(state, scene);
}

void BM_EngineCrc32OfGatheredBytes(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32Finish(Crc32Update(Crc32Init(), scene.gathered.data(), scene.gathered.size())));
    SetBytes(state, scene);
}

BENCHMARK(BM_BillboardCameraRefresh);
BENCHMARK(BM_ZlibCrc32OfGatheredBytes);
BENCHMARK(BM_EngineCrc32OfGatheredBytes);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"refresh of 100 assets / zlib crc32 (goal at most 1.5)", kOurs, kPeer},
                                  {"floor: engine CRC-32 / zlib crc32", kFloor, kPeer}});
}
