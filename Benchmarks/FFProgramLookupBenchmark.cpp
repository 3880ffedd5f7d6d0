// The per-draw fixed-function work of the GLES device: the program key built
// from the device state and the emulation program looked up by it, over
// eight alternating states (lights, stages, fog, alpha test) whose programs
// were built before timing. The peer is the floor of any lookup: the program
// read from a flat array by the state's index, with no key at all. After the
// table the ratio of the two times is printed.
#include <benchmark/benchmark.h>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
constexpr int kStates = 8;
constexpr int kDrawsPerIteration = 1000;

// The device state of one of the eight draws.
void ApplyState(DeviceStateGLES& state, int which)
{
    state.lightingOn = (which & 1) != 0;
    state.colorMaterialMode = 0;
    state.lightCount = (which & 1) != 0 ? 1 + which / 2 : 0;
    for (int light = 0; light < state.lightCount; ++light)
        state.lightTypes[light] = light % 3;
    state.stageCount = which % 3;
    for (int stage = 0; stage < state.stageCount; ++stage)
    {
        state.units[stage].stageWord0 = 0x01010103;
        state.units[stage].stageWord1 = 0x01010103;
        state.units[stage].target = kGLTextureTarget2D;
    }
    state.vertexColorBound = (which & 2) != 0;
}

struct Scene : HeadlessGLES
{
    Scene()
    {
        if (!Start())
            return;
        DeviceStateGLES& state = device->GetDeviceState();
        for (int which = 0; which < kStates; ++which)
        {
            ApplyState(state, which);
            FFProgramKeyGLES key;
            BuildFFProgramKey(state, which % 4, key);
            programs[which] = FindOrBuildFFProgram(key);
        }
    }

    FFProgramGLES* programs[kStates] = {};
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

template <typename Lookup>
void RunDraws(benchmark::State& state, Lookup lookup)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    DeviceStateGLES& device = scene.device->GetDeviceState();
    RunFrames(state, kDrawsPerIteration, [&](int draw) {
        const int which = draw % kStates;
        ApplyState(device, which);
        benchmark::DoNotOptimize(lookup(scene, device, which));
    });
}

void BM_FFKeyBuildAndProgramLookup(benchmark::State& state)
{
    RunDraws(state, [](Scene&, DeviceStateGLES& device, int which) {
        FFProgramKeyGLES key;
        BuildFFProgramKey(device, which % 4, key);
        return FindOrBuildFFProgram(key);
    });
}

void BM_FlatArrayProgramLookup(benchmark::State& state)
{
    RunDraws(state, [](Scene& scene, DeviceStateGLES&, int which) { return scene.programs[which]; });
}

BENCHMARK(BM_FFKeyBuildAndProgramLookup);
BENCHMARK(BM_FlatArrayProgramLookup);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"fixed-function key build and lookup / flat-array lookup", "BM_FFKeyBuildAndProgramLookup",
          "BM_FlatArrayProgramLookup"}});
}
