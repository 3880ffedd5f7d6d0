// Fuzz target: the mesh's stored forms and its decoders. Seeds are files the
// tools' writer makes of a plain mesh (both byte orders, so the swapped and
// converting reads run), a mesh compressed at level 2, a mesh of the oldest
// per-attribute layout, and a mesh filter and renderer; the selector picks
// the seed and the rest is laid over it. Two more selector values feed the
// raw input to the packed bit vector decoders and to the compressed
// rotation curve decoder. Whatever was read, what loading completes with
// names only indices, vertices and weights that exist.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Meshes/CompressedAnimationCurve.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshSubRecordsTransfer.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Meshes/OldestMeshLayout.h"

namespace
{
constexpr int kMeshFileVersion = 15;
// Items a raw packed vector may claim before the decode is skipped.
constexpr uint32_t kMaxRawItems = 1u << 16;
// The fields of a raw packed vector: count, bit size, range and start.
constexpr size_t kRawVectorHeader = 4 + 1 + 4 + 4;

struct MeshSeed
{
    int classID;
    DynamicArray<uint8_t> bytes;
};
std::vector<MeshSeed>* g_StoredMeshSeeds = nullptr;

template <class T>
void AddMeshSeed(T& value, int classID, bool bigEndian)
{
    SerializedFileWriter writer(kMeshFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(classID));
    g_StoredMeshSeeds->push_back({classID, DynamicArray<uint8_t>()});
    writer.Write(g_StoredMeshSeeds->back().bytes);
}

void MakeMeshSeedMesh(Mesh& mesh)
{
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}};
    const float uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    const BoneWeight weights[] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                  {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                  {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}},
                                  {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUv(0, uv, 2, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetTriangles(triangles, 6, 0);
    mesh.SetBoneWeights(weights, 4);
}

void CheckMeshLoaded(Mesh& mesh)
{
    mesh.ValidateLoadedData();
    const uint64_t indexCount = mesh.GetIndexCount();
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const Mesh::SubMesh& subMesh = mesh.GetSubMesh(i);
        FuzzCheck(subMesh.firstByte % 2 == 0 && subMesh.firstByte / 2 + uint64_t{subMesh.indexCount} <= indexCount);
        FuzzCheck(uint64_t{subMesh.firstVertex} + subMesh.vertexCount <= static_cast<uint64_t>(mesh.GetVertexCount()));
    }
    FuzzCheck(mesh.GetBoneWeights().empty() ||
              mesh.GetBoneWeights().size() == static_cast<size_t>(mesh.GetVertexCount()));
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles);
}

// A packed vector whose fields are the input's first bytes and whose data
// follows; `used` is how many bytes it took.
PackedBitVector RawVector(const uint8_t* bytes, size_t size, size_t& used)
{
    PackedBitVector vector;
    used = size;
    if (size < kRawVectorHeader)
        return vector;
    vector.numItems = FuzzRead<uint32_t>(bytes) % kMaxRawItems;
    vector.bitSize = bytes[4];
    vector.range = FuzzRead<float>(bytes + 5);
    vector.start = FuzzRead<float>(bytes + 9);
    const size_t dataBytes = std::min<size_t>(size - kRawVectorHeader, bytes[4] * 16u + 64u);
    vector.data.assign(bytes + kRawVectorHeader, bytes + kRawVectorHeader + dataBytes);
    used = kRawVectorHeader + dataBytes;
    return vector;
}

void DecodeRawVector(const FuzzInput& input)
{
    size_t used = 0;
    const PackedBitVector vector = RawVector(input.bytes, input.size, used);
    if (vector.numItems == 0)
        return;
    std::vector<float> floats(vector.numItems);
    std::vector<uint32_t> ints(vector.numItems);
    std::vector<Quaternionf> quaternions(vector.numItems);
    vector.UnpackFloats(floats.data(), 1, sizeof(float), 0, -1);
    vector.UnpackInts(ints.data());
    if (vector.UnpackQuaternions(quaternions.data()))
    {
        for (const Quaternionf& q : quaternions)
            FuzzCheck(q.w == q.w && q.x == q.x && q.y == q.y && q.z == q.z);
    }
}

void DecodeRawCurve(const FuzzInput& input)
{
    CompressedAnimationCurve curve;
    const uint8_t* bytes = input.bytes;
    size_t left = input.size;
    for (PackedBitVector* vector : {&curve.m_Times, &curve.m_Values, &curve.m_Slopes})
    {
        size_t used = 0;
        *vector = RawVector(bytes, left, used);
        bytes += used;
        left -= used;
    }
    AnimationCurveQuaternion decoded;
    if (curve.DecompressQuaternionCurve(decoded))
        FuzzCheck(decoded.GetKeyCount() == static_cast<int>(curve.m_Times.numItems));
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Mesh>();
    RegisterClassCallbacksOf<Material>();
    RegisterClassCallbacksOf<Renderer>();
    RegisterClassCallbacksOf<MeshRenderer>();
    RegisterClassCallbacksOf<MeshFilter>();
    StartObjectModel();
    g_StoredMeshSeeds = new std::vector<MeshSeed>();
    for (bool bigEndian : {false, true})
    {
        Mesh mesh(kMemBaseObjectId, kCreateAndRegister);
        mesh.SetName("seed");
        MakeMeshSeedMesh(mesh);
        AddMeshSeed(mesh, Mesh::kClassID, bigEndian);
        OldestMeshLayout oldest;
        oldest.subMeshes.resize(1);
        oldest.indexBuffer = {0, 0, 1, 0, 2, 0};
        oldest.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        oldest.uv = {{0, 0}};
        oldest.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        oldest.colors = {{1, 2, 3, 4}};
        AddMeshSeed(oldest, Mesh::kClassID, bigEndian);
    }
    Mesh compressed(kMemBaseObjectId, kCreateAndRegister);
    MakeMeshSeedMesh(compressed);
    compressed.SetMeshCompression(2);
    AddMeshSeed(compressed, Mesh::kClassID, false);
    MeshFilter filter(kMemBaseObjectId, kCreateAndRegister);
    AddMeshSeed(filter, MeshFilter::kClassID, false);
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    AddMeshSeed(renderer, MeshRenderer::kClassID, false);
}

void FuzzOneInput(const FuzzInput& input)
{
    const size_t choice = input.selector % (g_StoredMeshSeeds->size() + 2);
    if (choice == g_StoredMeshSeeds->size())
        return DecodeRawVector(input);
    if (choice == g_StoredMeshSeeds->size() + 1)
        return DecodeRawCurve(input);
    const MeshSeed& seed = (*g_StoredMeshSeeds)[choice];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == Mesh::kClassID)
    {
        Mesh mesh(kMemBaseObjectId, kCreateAndRegister);
        ReadStoredFileInto(bytes, mesh, [&mesh] { CheckMeshLoaded(mesh); });
    }
    else if (seed.classID == MeshFilter::kClassID)
    {
        MeshFilter filter(kMemBaseObjectId, kCreateAndRegister);
        ReadStoredFileInto(bytes, filter, [] {});
    }
    else
    {
        MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
        ReadStoredFileInto(bytes, renderer, [] {});
    }
}
