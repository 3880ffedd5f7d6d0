// Fuzz target: a LightProbes asset read from a serialized file by the plain
// and byte-swapped readers, woken as a loaded asset, then asked for the
// lighting at positions taken from the input's tail, each search starting
// where the last one ended. The seeds are files the tools' writer makes of a
// small valid probe asset; the first byte picks the seed, the rest is laid
// over it. Whatever was read, an asset that fails its check answers as one
// without tetrahedra (zero lighting), and a query never leaves its cached
// index outside the tetrahedra.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Lighting/LightProbeTestData.h"

namespace
{
constexpr int kLightProbesFileVersion = 15;
constexpr size_t kLightProbesQueryCount = 8;

std::vector<DynamicArray<uint8_t>>* g_LightProbesSeeds = nullptr;

LightProbeData MakeSeedData(int outerKind)
{
    LightProbeData data = MakeProbeCorner(outerKind, 0.5f, -1.0f, 0.25f);
    data.probeSets = {{Hash128(1, 2), 0, 4}};
    data.nonTetrahedralizedProbeSetIndexMap = {{Hash128(1, 2), 0}};
    return data;
}

void AddLightProbesSeed(int outerKind, bool bigEndian)
{
    LightProbes probes(kMemDefaultId, kCreateAndRegister);
    probes.SetName("seed");
    probes.SetData(MakeSeedData(outerKind));
    for (int i = 0; i < 4; ++i)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.At(0, 0) = 0.25f * static_cast<float>(i + 1);
        probes.GetBakedCoefficients().push_back(sh);
    }
    SerializedFileWriter writer(kLightProbesFileVersion, bigEndian);
    writer.AddObject(probes, static_cast<uint16_t>(LightProbes::kClassID));
    g_LightProbesSeeds->emplace_back();
    writer.Write(g_LightProbesSeeds->back());
}

void QueryPositions(LightProbes& probes, const FuzzInput& input)
{
    probes.AwakeFromLoad(0);
    const int32_t cells = probes.GetTetrahedronCount();
    const bool valid = IsLightProbeDataValid(probes.GetData());
    FuzzCheck(valid || cells == 0);
    int cached = static_cast<int>(input.selector) - 128;
    const size_t floats = kLightProbesQueryCount * 3;
    const size_t tail = input.size >= floats * sizeof(float) ? input.size - floats * sizeof(float) : input.size;
    for (size_t query = 0; query < kLightProbesQueryCount; ++query)
    {
        float coordinates[3] = {};
        for (size_t axis = 0; axis < 3; ++axis)
        {
            const size_t at = tail + (query * 3 + axis) * sizeof(float);
            if (at + sizeof(float) <= input.size)
                coordinates[axis] = FuzzRead<float>(input.bytes + at);
        }
        SphericalHarmonicsL2 out;
        probes.GetInterpolatedLightProbe(Vector3f(coordinates[0], coordinates[1], coordinates[2]), cached, out, 1.0f);
        FuzzCheck(cached == -1 || (cached >= 0 && cached < cells));
        if (cells == 0)
            for (float value : out.coefficients)
                FuzzCheck(value == 0.0f);
        SphericalHarmonicsL2 single;
        probes.GetLightProbe(static_cast<uint32_t>(query), single, 1.0f);
    }
    probes.RebuildProbeSetMap();
    for (const ProbeSetIndex& set : probes.GetProbeSets())
        FuzzCheck(probes.FindProbeSetOffset(set.m_Hash) != -1);
    probes.FindNonTetrahedralizedProbeSet(Hash128(1, 2));
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    g_LightProbesSeeds = new std::vector<DynamicArray<uint8_t>>();
    for (bool bigEndian : {false, true})
    {
        AddLightProbesSeed(-1, bigEndian);
        AddLightProbesSeed(-2, bigEndian);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    const DynamicArray<uint8_t> bytes = PickSeed(*g_LightProbesSeeds, input);
    LightProbes probes(kMemDefaultId, kCreateAndRegister);
    ReadStoredFileInto(bytes, probes, [&] { QueryPositions(probes, input); });
}
