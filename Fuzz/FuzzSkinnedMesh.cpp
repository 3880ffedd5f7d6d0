// Fuzz target: a skinned mesh and a skinned mesh renderer read from bytes
// (the mesh validated as loading completes), skinned on the CPU with bone
// transforms and blend weights taken from the input. The seeds are files
// of a four-vertex, two-bone mesh with a two-frame blend shape (plain and
// compressed) and of a renderer. The input lies over the mesh's file and
// over the renderer's; its last bytes give the bones' positions and scales
// and the weights. Nothing is read or written outside the record's buffers
// (the sanitizers see to it), and the output has one vertex per vertex.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/MeshSkinning.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kSkinnedMeshFileVersion = 15;
// Bones made for the renderer; bind poses beyond them resolve to nothing.
constexpr int kMaxBones = 8;
// Floats per bone taken from the input: position and scale.
constexpr int kBoneFloats = 6;

std::vector<DynamicArray<uint8_t>>* g_MeshSeeds = nullptr;
DynamicArray<uint8_t>* g_RendererSeed = nullptr;

template <class T> DynamicArray<uint8_t> Write(T& value, int classID)
{
    SerializedFileWriter writer(kSkinnedMeshFileVersion, false);
    writer.AddObject(value, static_cast<uint16_t>(classID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

void MakeSkinnedMeshSeedMesh(Mesh& mesh)
{
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Vector4f tangents[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, -1}};
    const ColorRGBA32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    const BoneWeight weights[] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                  {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                  {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 0, 1}},
                                  {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetTangents(tangents, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetTriangles(triangles, 6, 0);
    mesh.SetBoneWeights(weights, 4);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    mesh.SetBindPoses(poses, 2);
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    MeshBlendShapeChannel channel;
    channel.name = "Shape";
    channel.frameCount = 2;
    shapes.channels.push_back(channel);
    for (int frame = 0; frame < 2; ++frame)
    {
        BlendShapeVertex vertex;
        vertex.index = static_cast<uint32_t>(frame + 1);
        vertex.vertex = Vector3f(0, 0, 1);
        vertex.normal = Vector3f(0, 1, 0);
        vertex.tangent = Vector3f(0, 1, 0);
        MeshBlendShape shape;
        shape.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
        shape.vertexCount = 1;
        shape.hasNormals = shape.hasTangents = true;
        shapes.vertices.push_back(vertex);
        shapes.shapes.push_back(shape);
        shapes.fullWeights.push_back(50.0f * static_cast<float>(frame + 1));
    }
}

Moxel::GameObject& MakeObject(Transform* parent)
{
    auto* object = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    object->Reset();
    object->AwakeFromLoad(4);
    auto& transform = *static_cast<Transform*>(AddComponentToGameObject(*object, Transform::kClassID, nullptr));
    if (parent != nullptr)
        SetParent(transform, parent, false);
    object->Activate();
    return *object;
}

void Skin(Mesh& mesh, const DynamicArray<uint8_t>& rendererBytes, const uint8_t* tail, size_t tailSize)
{
    // The renderer as read, on no game object; the bones and the root are
    // objects of the run.
    SkinnedMeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(rendererBytes, renderer, [] {});
    Moxel::GameObject& owner = MakeObject(nullptr);
    renderer.SetRootBone(owner.QueryTransform()->GetInstanceID());
    std::vector<int32_t> bones;
    size_t at = 0;
    for (int b = 0; b < kMaxBones; ++b)
    {
        Moxel::GameObject& bone = MakeObject(owner.QueryTransform());
        float values[kBoneFloats] = {0, 0, 0, 1, 1, 1};
        for (float& value : values)
        {
            if (at + sizeof(float) <= tailSize)
                value = FuzzRead<float>(tail + at);
            at += sizeof(float);
        }
        bone.QueryTransform()->SetLocalPosition(Vector3f(values[0], values[1], values[2]));
        bone.QueryTransform()->SetLocalScale(Vector3f(values[3], values[4], values[5]));
        bones.push_back(bone.QueryTransform()->GetInstanceID());
    }
    renderer.SetBones(bones);
    renderer.SetMesh(mesh.GetInstanceID());
    for (int channel = 0; channel < renderer.GetBlendShapeChannelCount(); ++channel)
    {
        const float weight = at + sizeof(float) <= tailSize ? FuzzRead<float>(tail + at) : 75.0f;
        at += sizeof(float);
        renderer.SetBlendShapeWeight(channel, weight);
    }
    if (SkinMeshInfo* info = SkinnedMeshRenderer::PrepareSkin(
            renderer, SkinnedMeshRenderer::kPrepareKeepVertexBuffer | SkinnedMeshRenderer::kPrepareIntoCPUBuffer,
            nullptr))
    {
        DeformSkinnedMesh(*info);
        FuzzCheck(renderer.GetCPUOutputBuffer().size() ==
                  static_cast<size_t>(info->vertexCount) * static_cast<size_t>(info->destinationStride));
        FreeSkinInfo(info);
    }
    renderer.SetMesh(0);
    DestroyObjectWithChecks(&owner, false);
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
    RegisterClassCallbacksOf<SkinnedMeshRenderer>(&SkinnedMeshRenderer::InitializeClass, nullptr,
                                                  &SkinnedMeshRenderer::CleanupClass);
    StartObjectModel();
    CreateNullGfxDevice();
    g_MeshSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (uint8_t compression : {uint8_t{0}, uint8_t{2}})
    {
        Mesh mesh(kMemBaseObjectId, kCreateAndRegister);
        mesh.SetName("seed");
        MakeSkinnedMeshSeedMesh(mesh);
        mesh.SetMeshCompression(compression);
        g_MeshSeeds->push_back(Write(mesh, Mesh::kClassID));
    }
    SkinnedMeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    g_RendererSeed = new DynamicArray<uint8_t>(Write(renderer, SkinnedMeshRenderer::kClassID));
}

void FuzzOneInput(const FuzzInput& input)
{
    // The input's halves lie over the two files; the renderer's half ends in the bones and weights.
    const size_t half = input.size / 2;
    DynamicArray<uint8_t> meshBytes = PickSeed(*g_MeshSeeds, {input.selector, input.bytes, half});
    DynamicArray<uint8_t> rendererBytes = *g_RendererSeed;
    XorInputInto(rendererBytes, {input.selector, input.bytes + half, input.size - half});
    const size_t tailBytes = std::min<size_t>(input.size - half, (kMaxBones * kBoneFloats + 4) * sizeof(float));
    const uint8_t* tail = input.bytes + input.size - tailBytes;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    ReadStoredFileInto(meshBytes, *mesh, [mesh] { mesh->ValidateLoadedData(); });
    mesh->AwakeFromLoad(0);
    Skin(*mesh, rendererBytes, tail, tailBytes);
    DestroySingleObject(mesh);
}
