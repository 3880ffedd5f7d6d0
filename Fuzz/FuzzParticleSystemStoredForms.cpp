// Fuzz target: a particle system's and a particle renderer's stored forms
// read from a serialized file by the plain and byte-swapped readers, with
// and without type trees. The seeds are files the tools' writer makes of a
// system (a box shape, world collisions, sub-emitters and a texture sheet
// on) and of a renderer, in both byte orders; the first byte picks the
// seed, the rest is laid over it. Whatever was read, the shape's and the
// sheet's settings are in their ranges, and the read system prewarms,
// emits, steps ten times against a floor plane with a death sub-emitter
// target, bounds and computes its drawing values without a fault; the
// renderer's sizes are never negative or NaN. Other inputs give raw curve
// and gradient bytes, or a duration, a lifetime and a time to plan and run
// a fast-forward with.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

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

template <class T>
void AddParticleSystemSeed(T& value, bool bigEndian, bool typeTrees)
{
    SerializedFileWriter writer(kParticleSystemFileVersion, bigEndian);
    writer.SetTypeTreesEnabled(typeTrees);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_ParticleSystemSeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_ParticleSystemSeeds->back().bytes);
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

void CheckSystem(ParticleSystem& system)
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

void CheckParticleSystemRenderer(const ParticleSystemRenderer& renderer)
{
    FuzzCheck(renderer.GetMaxParticleSize() >= 0.0f);
    FuzzCheck(renderer.GetNormalDirection() >= 0.0f && renderer.GetNormalDirection() <= 1.0f);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterClassCallbacksOf<ParticleSystem>();
    RegisterClassCallbacksOf<ParticleSystemRenderer>();
    Object::RunClassRegistration();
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
        ReadStoredFileIntoNew<ParticleSystem>(bytes, CheckSystem);
    else
        ReadStoredFileIntoNew<ParticleSystemRenderer>(bytes, CheckParticleSystemRenderer);
}
