// Fuzz target: a particle system's and a particle renderer's stored forms
// read from a serialized file by the plain and byte-swapped readers, with
// and without type trees, into components of a game object of their own.
// The seeds are files the tools' writer makes of a system (a box shape,
// world collisions, sub-emitters and a texture sheet on) and of a renderer,
// and of every system and renderer of the game's scenes as the data
// builder encodes them from the content text, in both byte orders; the
// first byte picks the seed, the rest is laid over it. Whatever was read,
// the shape's and the sheet's settings are in their ranges, and the read
// system wakes, prewarms, emits, steps ten times against a floor plane with
// a death sub-emitter target, bounds, computes its drawing values and is
// drawn into the null device (recording its draws) with four vertices a
// particle; the renderer's sizes are never negative or NaN, and it draws a
// few particles. Other inputs give raw curve and gradient bytes, or a
// duration, a lifetime and a time to plan and run a fast-forward with.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tools/DataBuilder/FieldEncoder.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
constexpr int kParticleSystemFileVersion = 15;
constexpr uint32_t kEmitted = 16;
constexpr int kParticleSystemSteps = 10;

constexpr float kMaxFuzzedSeconds = 200.0f;

struct ParticleSystemSeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<ParticleSystemSeed>* g_ParticleSystemSeeds = nullptr;
// The death sub-emitter every read system emits into.
ParticleSystem* g_SubEmitterTarget = nullptr;
VertexChannelMap* g_Channels = nullptr;
RecordingDevice* g_Device = nullptr;
// The game's scenes that hold particle systems, below the content folder.
const char* const kSceneParts[] = {"Scenes/Entrance.yaml", "Scenes/ServiceBell.yaml", "Scenes/Store.yaml",
                                   "Prefabs/HudEffects.yaml"};

template <class T>
void AddParticleSystemSeed(T& value, bool bigEndian, bool typeTrees)
{
    SerializedFileWriter writer(kParticleSystemFileVersion, bigEndian);
    writer.SetTypeTreesEnabled(typeTrees);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_ParticleSystemSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_ParticleSystemSeeds->back().bytes);
}

template <class T>
void AddSeedsInEveryForm(T& value)
{
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {false, true})
            AddParticleSystemSeed(value, bigEndian, typeTrees);
}

// References of a seed name nothing outside it: every one is stored null.
class NullReferences : public ReferenceResolver
{
public:
    bool Resolve(const YAML::Node&, const char*, const char*, LocalIdentifier& stored) override
    {
        stored = LocalIdentifier{};
        return true;
    }
};

// One content object's fields encoded and read into a fresh T, as the
// data builder fills its built files.
template <class T>
void AddBuiltSeeds(const std::string& part, const YAML::Node& object)
{
    T* value = ProduceObject<T>();
    TypeTree classTree;
    ObjectReadTarget(*value).GenerateTypeTree(classTree, kNoTransferInstructionFlags);
    NullReferences references;
    FieldEncoder encoder(part, references);
    TypeTree partial;
    DynamicArray<uint8_t> bytes(kMemSerializationId);
    FuzzCheck(encoder.EncodeObject(classTree, object, {"id", "class"}, partial, bytes));
    FuzzCheck(ReadObjectStoredForm(*value, partial, bytes));
    AddSeedsInEveryForm(*value);
    DestroySingleObject(value);
}

// Every particle system and renderer the text holds, at any depth (a
// game object lists its components inside it).
void AddSeedsOfNode(const std::string& part, const YAML::Node& node)
{
    if (node.IsSequence())
        for (const YAML::Node& item : node)
            AddSeedsOfNode(part, item);
    if (!node.IsMap())
        return;
    const YAML::Node className = node["class"];
    const std::string name = className.IsDefined() && className.IsScalar() ? className.Scalar() : std::string();
    if (name == "ParticleSystem")
        AddBuiltSeeds<ParticleSystem>(part, node);
    else if (name == "ParticleSystemRenderer")
        AddBuiltSeeds<ParticleSystemRenderer>(part, node);
    else
        for (const auto& entry : node)
            AddSeedsOfNode(part, entry.second);
}

void AddSeedsOfTheGamesSystems()
{
    for (const char* part : kSceneParts)
        AddSeedsOfNode(part, YAML::LoadFile(std::string(MOXEL_CONTENT_FOLDER) + "/" + part));
}

// Draws the holder's particles into the recording device; every quad mode
// writes four vertices per particle.
void DrawInto(ParticleSystemRenderer& renderer, size_t particles)
{
    g_Device->draws.clear();
    renderer.Render(0, *g_Channels);
    uint64_t vertices = 0;
    for (const RecordingDevice::Draw& draw : g_Device->draws)
        for (const DrawBuffersRange& range : draw.ranges)
            vertices += range.vertexCount;
    if (renderer.GetRenderMode() != kParticleRenderMesh)
        FuzzCheck(vertices == 4 * static_cast<uint64_t>(particles));
}

// A game object with a transform, a particle system and its renderer.
Moxel::GameObject& MakeHolder()
{
    auto* holder = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    holder->Reset();
    holder->AwakeFromLoad(4);
    AddComponentToGameObject(*holder, Transform::kClassID, nullptr);
    holder->Activate();
    AddComponentToGameObject(*holder, ParticleSystem::kClassID, nullptr);
    if (holder->QueryComponent<ParticleSystemRenderer>() == nullptr)
        AddComponentToGameObject(*holder, ParticleSystemRenderer::kClassID, nullptr);
    return *holder;
}

// Reads the seed into the holder's component of class T, which the stored
// game object reference would otherwise take off the holder, then checks it.
template <class T, class Check>
void ReadIntoHolder(const DynamicArray<uint8_t>& bytes, const Check& check)
{
    Moxel::GameObject& holder = MakeHolder();
    T& component = *holder.QueryComponent<T>();
    ReadStoredFileInto(bytes, component, [&] {
        component.SetGameObjectInternal(&holder);
        component.AwakeFromLoad(4);
        check(component, *holder.QueryComponent<ParticleSystem>(), *holder.QueryComponent<ParticleSystemRenderer>());
    });
    DestroyObjectWithChecks(&holder, false);
}

void CheckSheet(const UVModule& sheet)
{
    FuzzCheck(sheet.tilesX >= 1 && sheet.tilesX <= UVModule::kMaxTiles);
    FuzzCheck(sheet.tilesY >= 1 && sheet.tilesY <= UVModule::kMaxTiles);
    FuzzCheck(sheet.rowIndex >= 0 && sheet.rowIndex < sheet.tilesY);
    FuzzCheck(sheet.cycles >= 1.0f && sheet.cycles == std::trunc(sheet.cycles));
}

void CheckShape(const ShapeModule& shape)
{
    FuzzCheck(shape.type >= 0 && shape.type <= ShapeModule::kMaxShapeType);
    FuzzCheck(shape.placementMode >= 0 && shape.placementMode <= ShapeModule::kMaxPlacementMode);
    FuzzCheck(shape.angle >= 0.0f && shape.angle <= 90.0f);
    FuzzCheck(shape.arc >= 0.0f && shape.arc <= 360.0f);
    FuzzCheck(shape.radius >= 0.01f);
    FuzzCheck(shape.length >= 0.0f && shape.boxX >= 0.0f && shape.boxY >= 0.0f && shape.boxZ >= 0.0f);
}

void CheckSystem(ParticleSystem& system, ParticleSystem&, ParticleSystemRenderer& renderer)
{
    CheckShape(system.GetShapeModule());
    CheckSheet(system.GetUVModule());
    const CollisionModule& collision = system.GetCollisionModule();
    FuzzCheck(collision.voxelSize >= CollisionModule::kMinVoxelSize && std::isfinite(collision.voxelSize));
    // Stored references name no loaded system here: the target stands in.
    system.GetSubModule().emitters[4] = PPtr<ParticleSystem>(g_SubEmitterTarget->GetInstanceID());
    system.GetConfig().prewarm = system.GetConfig().looping = true;
    system.Prewarm();
    system.PrepareUpdate(ParticleSystem::kMaxStep, 0.0);
    ParticleSystemPlayback& playback = system.GetPlayback();
    playback.collisionPlanes[0] = Plane{Vector3f(0, 1, 0), 0.5f};
    playback.collisionPlaneCount = 1;
    EmissionCounts counts;
    counts.total = kEmitted;
    system.Emit(counts, 0.0f, ParticleSystem::kMaxStep, kParticleSystemSteps);
    for (int step = 0; step < kParticleSystemSteps; ++step)
        system.StepParticles(0, ParticleSystem::kMaxStep);
    system.UpdateBounds();
    system.FinishUpdate();
    const size_t count = system.GetParticles().GetCount();
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> sizes(count);
    std::vector<float> sheet(count);
    system.ComputeRenderData(colors.data(), sizes.data(), 0, count, sheet.data());
    for (float position : sheet)
        FuzzCheck(!std::isnan(position));
    DrawInto(renderer, count);
    system.Clear(false);
    g_SubEmitterTarget->Clear(false);
    g_SubEmitterTarget->GetPendingParticles().Clear();
}

float FloatAt(const FuzzInput& input, size_t index)
{
    float value = 0.0f;
    if (input.size >= (index + 1) * sizeof(float))
        std::memcpy(&value, input.bytes + index * sizeof(float), sizeof(float));
    return value;
}

// A fast-forward planned and run on a fresh system with the input's
// duration, start lifetime and time.
void CheckFastForward(const FuzzInput& input)
{
    ParticleSystem* system = ProduceObject<ParticleSystem>();
    ParticleSystemConfig& config = system->GetConfig();
    config.lengthInSec = FloatAt(input, 0);
    config.looping = (input.selector & 1) != 0;
    config.prewarm = (input.selector & 2) != 0;
    config.Clamp();
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.scalar = FloatAt(input, 1);
    initial.CheckConsistency();
    const float t = FloatAt(input, 2);
    const ParticleSystem::SimulationWindow plan = system->PlanSimulationWindow(t);
    if (plan.ok)
    {
        FuzzCheck(plan.window >= 0.0f);
        FuzzCheck(system->GetPlayback().time >= 0.0f && system->GetPlayback().time <= config.lengthInSec);
    }
    // The run itself only over spans a fuzz input can afford.
    if (std::fabs(t) < kMaxFuzzedSeconds && initial.startLifetime.GetRange().max < kMaxFuzzedSeconds)
        system->Simulate((input.selector & 4) != 0, t);
    FuzzCheck(!system->IsPlaying());
    DestroySingleObject(system);
}

template <class Transfer, class T>
void ReadRaw(const FuzzInput& input, T& value)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(value, "Base");
    transfer.GetCachedReader().End();
}

template <class Transfer>
void CheckRawValues(const FuzzInput& input, bool gradient)
{
    if (gradient)
    {
        MinMaxGradient read;
        ReadRaw<Transfer>(input, read);
        FuzzCheck(read.maxGradient.GetColorKeyCount() <= Gradient::kMaxKeys);
        OptimizedGradient tables[2];
        read.PrepareEvaluation(tables);
        for (uint32_t time : {0u, 30000u, 65535u})
            read.Evaluate(time, 128);
        return;
    }
    MinMaxCurve read;
    ReadRaw<Transfer>(input, read);
    FuzzCheck(std::isfinite(read.scalar));
    for (int i = 0; i < read.maxCurve.GetKeyCount(); ++i)
        FuzzCheck(std::isfinite(read.maxCurve.GetKey(i).time) && std::isfinite(read.maxCurve.GetKey(i).value));
    for (float t : {0.0f, 0.5f, 1.0f})
        read.Evaluate(t, 0.5f);
    read.GetRange();
    read.GetIntegralRange();
    read.GetDoubleIntegralRange();
    const CurveIntegral integral(read, CurveIntegral::kDouble);
    integral.Evaluate(0.7f, 0.3f);
}

void CheckParticleSystemRenderer(ParticleSystemRenderer& renderer, ParticleSystem& system, ParticleSystemRenderer&)
{
    FuzzCheck(renderer.GetMaxParticleSize() >= 0.0f);
    FuzzCheck(renderer.GetNormalDirection() >= 0.0f && renderer.GetNormalDirection() <= 1.0f);
    system.PrepareUpdate(ParticleSystem::kMaxStep, 0.0);
    EmissionCounts counts;
    counts.total = kEmitted;
    system.Emit(counts, 0.0f, ParticleSystem::kMaxStep, 0);
    system.UpdateBounds();
    system.FinishUpdate();
    DrawInto(renderer, system.GetParticles().GetCount());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                       &Renderer::CleanupClass);
    RegisterClassCallbacksOf<ParticleSystem>(&ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass);
    RegisterClassCallbacksOf<ParticleSystemRenderer>(&ParticleSystemRenderer::InitializeClass);
    StartObjectModel();
    g_Device = new RecordingDevice;
    SetGfxDevice(g_Device);
    g_Channels = new VertexChannelMap;
    g_Channels->Bind(kShaderChannelVertex, 0);
    g_Channels->Bind(kShaderChannelColor, 1);
    g_Channels->Bind(kShaderChannelTexCoord0, 2);
    g_ParticleSystemSeeds = new std::vector<ParticleSystemSeed>();
    g_SubEmitterTarget = ProduceObject<ParticleSystem>();
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {false, true})
        {
            ParticleSystem* system = ProduceObject<ParticleSystem>();
            ShapeModule& shape = system->GetShapeModule();
            shape.type = 5;
            shape.boxX = 1.0f;
            shape.boxY = 0.5f;
            shape.boxZ = 2.0f;
            shape.randomDirection = true;
            CollisionModule& collision = system->GetCollisionModule();
            collision.enabled = true;
            collision.type = CollisionModule::kPlanesType;
            collision.bounce = 0.3f;
            collision.energyLossOnCollision = 0.2f;
            collision.collisionMessages = true;
            system->GetSubModule().enabled = true;
            UVModule& sheet = system->GetUVModule();
            sheet.enabled = true;
            sheet.tilesX = 4;
            sheet.animationType = 1;
            AddParticleSystemSeed(*system, bigEndian, typeTrees);
            DestroySingleObject(system);
            ParticleSystemRenderer* renderer = ProduceObject<ParticleSystemRenderer>();
            AddParticleSystemSeed(*renderer, bigEndian, typeTrees);
            DestroySingleObject(renderer);
        }
    AddSeedsOfTheGamesSystems();
}

void FuzzOneInput(const FuzzInput& input)
{
    const int rawKind = input.selector >> 6;
    if (rawKind == 3)
    {
        CheckFastForward(input);
        return;
    }
    if (rawKind == 1 || rawKind == 2)
    {
        if (input.selector & 0x20)
            CheckRawValues<SwappedBinaryReadTransfer>(input, rawKind == 2);
        else
            CheckRawValues<BinaryReadTransfer>(input, rawKind == 2);
        return;
    }
    const ParticleSystemSeed& seed = (*g_ParticleSystemSeeds)[input.selector % g_ParticleSystemSeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == ParticleSystem::kClassID)
        ReadIntoHolder<ParticleSystem>(bytes, CheckSystem);
    else
        ReadIntoHolder<ParticleSystemRenderer>(bytes, CheckParticleSystemRenderer);
}
