// Fuzz target: canvas batching over arbitrary element records. The input
// gives the record count and, per record, its material, texture, owner
// index, canvas rect (NaN and infinities included), placeholder flag,
// vertex count and vertex positions; the records are sorted, batched and
// written into meshes. Whatever came in, every index of every mesh stays
// below that mesh's vertex count and every mesh has one material slot and
// one nested flag per batch.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/UI/CanvasBatching.h"

namespace
{
constexpr size_t kMaxRecords = 64;
constexpr int kMaxVerticesPerRecord = 256;
constexpr int kMaterialKinds = 4;

struct StoredRecord
{
    uint8_t material;
    uint8_t texture;
    uint8_t flags;
    uint8_t vertexCount;
    int32_t ownerIndex;
    float rect[4];
};

void CheckMeshes(const UI::CanvasBatchMeshMap& meshes)
{
    for (const auto& [index, batchMesh] : meshes)
    {
        FuzzCheck(batchMesh.materials.size() == batchMesh.nestedFlags.size());
        FuzzCheck(batchMesh.materials.size() == batchMesh.propertyBlocks.size());
        if (batchMesh.mesh == nullptr)
            continue;
        const Mesh& mesh = *batchMesh.mesh;
        FuzzCheck(mesh.GetVertexCount() <= UI::kMaxCanvasBatchMeshVertices);
        for (int sub = 0; sub < mesh.GetSubMeshCount(); ++sub)
        {
            for (uint32_t vertex : mesh.GetIndices(sub))
                FuzzCheck(vertex < static_cast<uint32_t>(mesh.GetVertexCount()));
        }
    }
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterClassCallbacksOf<Mesh>();
    Object::RunClassRegistration();
}

void FuzzOneInput(const FuzzInput& input)
{
    const size_t count = std::min(kMaxRecords, static_cast<size_t>(input.selector));
    std::vector<UI::CanvasElementRecord> records(count);
    std::vector<std::vector<UIVertex>> vertices(count);
    size_t at = 0;
    for (size_t i = 0; i < count && at + sizeof(StoredRecord) <= input.size; ++i)
    {
        const auto stored = FuzzRead<StoredRecord>(input.bytes + at);
        at += sizeof(StoredRecord);
        UI::CanvasElementRecord& record = records[i];
        record.material = stored.material % kMaterialKinds;
        record.texture = stored.texture % kMaterialKinds;
        record.nestedCanvas = stored.flags & 1;
        record.ownerIndex = stored.ownerIndex;
        record.canvasRect = Rectf{stored.rect[0], stored.rect[1], stored.rect[2], stored.rect[3]};
        const int vertexCount = stored.vertexCount % kMaxVerticesPerRecord;
        vertices[i].resize(static_cast<size_t>(vertexCount), UIVertex{});
        for (UIVertex& vertex : vertices[i])
        {
            if (at + sizeof(Vector3f) > input.size)
                break;
            vertex.position = FuzzRead<Vector3f>(input.bytes + at);
            at += sizeof(Vector3f);
        }
        record.vertices = vertices[i].empty() ? nullptr : vertices[i].data();
        record.vertexCount = vertexCount;
    }
    UI::CanvasBatchMeshMap meshes;
    UI::BuildCanvasBatches(records.data(), static_cast<int>(records.size()), meshes,
                           UI::CanvasBatchColors{1.0f, (input.selector & 0x80) != 0});
    CheckMeshes(meshes);
    for (auto& [index, batchMesh] : meshes)
        UI::ClearBatchMesh(batchMesh);
}
