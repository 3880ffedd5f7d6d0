// Fuzz target: a particle system's and a particle renderer's stored forms
// read from a serialized file by the plain and byte-swapped readers. The
// seeds are files the tools' writer makes of a system (a box shape, every
// module on) and of a renderer, in both byte orders; the first byte picks
// the seed, the rest is laid over it. Whatever was read, the shape's
// settings are in their ranges, and the read system emits, steps, bounds
// and computes its drawing values without a fault; the renderer's sizes
// are never negative or NaN.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

namespace
{
constexpr int kFileVersion = 15;
constexpr uint32_t kEmitted = 16;
constexpr int kSteps = 10;

struct Seed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<Seed>* g_Seeds = nullptr;

template <class T>
void AddSeed(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
    g_Seeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
    writer.Write(g_Seeds->back().bytes);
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
    EmissionCounts counts;
    counts.total = kEmitted;
    system.Emit(counts, 0.0f, ParticleSystem::kMaxStep, kSteps);
    for (int step = 0; step < kSteps; ++step)
        system.StepParticles(0, ParticleSystem::kMaxStep);
    system.UpdateBounds();
    const size_t count = system.GetParticles().GetCount();
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> sizes(count);
    system.ComputeRenderData(colors.data(), sizes.data(), 0, count);
    system.Clear(false);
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

void CheckRenderer(const ParticleSystemRenderer& renderer)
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
    g_Seeds = new std::vector<Seed>();
    for (bool bigEndian : {false, true})
    {
        ParticleSystem* system = ProduceObject<ParticleSystem>();
        ShapeModule& shape = system->GetShapeModule();
        shape.type = 5;
        shape.boxX = 1.0f;
        shape.boxY = 0.5f;
        shape.boxZ = 2.0f;
        shape.randomDirection = true;
        AddSeed(*system, bigEndian);
        DestroySingleObject(system);
        ParticleSystemRenderer* renderer = ProduceObject<ParticleSystemRenderer>();
        AddSeed(*renderer, bigEndian);
        DestroySingleObject(renderer);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const int rawKind = input.selector >> 6;
    if (rawKind == 1 || rawKind == 2)
    {
        if (input.selector & 0x20)
            CheckRawValues<SwappedBinaryReadTransfer>(input, rawKind == 2);
        else
            CheckRawValues<BinaryReadTransfer>(input, rawKind == 2);
        return;
    }
    const Seed& seed = (*g_Seeds)[input.selector % g_Seeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == ParticleSystem::kClassID)
        ReadStoredFileIntoNew<ParticleSystem>(bytes, CheckSystem);
    else
        ReadStoredFileIntoNew<ParticleSystemRenderer>(bytes, CheckRenderer);
}
