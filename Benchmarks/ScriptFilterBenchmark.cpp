// The cost of one script filter call: a 1024-frame stereo block through a
// script component's unit (the read callback: the block copied into a
// managed array, OnAudioFilterRead invoked on it, the array copied out),
// against calling the same C++ method directly on a managed array of the
// block, with a floor of one memcpy of the block. After the table, prints
// the call's time as a ratio of the direct call's and of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchfilter
{
class Halver : public MoxelEngine::MonoBehaviour
{
public:
    void OnAudioFilterRead(ostrac::Array<float> data, int32_t)
    {
        for (float& sample : data)
            sample *= 0.5f;
    }
};
}  // namespace benchfilter

OSTRAC_GAME_CLASS(benchfilter::Halver, MoxelEngine::MonoBehaviour) {}

namespace
{
constexpr unsigned int kBlockFrames = 1024;
constexpr int kChannels = 2;
constexpr size_t kBlockSamples = kBlockFrames * kChannels;
const char* const kOurs = "BM_ScriptFilterCall";
const char* const kPeer = "BM_SameMethodCalledDirectly";
const char* const kFloor = "BM_MemcpyFloor";

// The engine, the script runtime and the audio kit, with a game object whose
// script filter has its unit; the mix clock stands still.
struct Environment
{
    Environment()
    {
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
        FMOD_SetMixClock(+[] { return 0.0; });
        RegisterClassCallbacksOf<AudioManager>();
        StartScriptingForBenchmark();
        scripts = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        audio = ProduceObject<AudioManager>();
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, audio);
        audio->SetRequestedConfiguration({FMOD_SPEAKERMODE_STEREO, 48000, kBlockFrames, 512, 32});
        audio->AwakeFromLoad(0);
        if (!audio->IsKitRunning())
            std::fprintf(stderr, "the audio kit did not start: %s\n", audio->GetLastErrorString().c_str());
        CreateAudioModule();
        InstallAudioScriptingHooks();
        CreateMonoScriptForClass(ostrac::ClassOf<benchfilter::Halver>());
        Moxel::GameObject& gameObject = CreateGameObject("Speaker", "Transform", nullptr);
        behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<benchfilter::Halver>(), nullptr));
        AudioCustomFilter* filter = behaviour->GetOrCreateAudioCustomFilter();
        unit = filter != nullptr ? filter->GetDSP() : nullptr;
        if (unit == nullptr)
            std::fprintf(stderr, "the script filter has no unit\n");
    }

    LoadedMonoManager* scripts;
    AudioManager* audio;
    MonoBehaviour* behaviour;
    FMOD::DSP* unit;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_ScriptFilterCall(benchmark::State& state)
{
    FMOD_DSP_STATE unitState{Env().unit, nullptr, 0};
    std::vector<float> in(kBlockSamples, 0.25f);
    std::vector<float> out(kBlockSamples);
    for (auto _ : state)
    {
        AudioCustomFilter::ReadCallback(&unitState, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SameMethodCalledDirectly(benchmark::State& state)
{
    auto& script = *static_cast<benchfilter::Halver*>(Env().behaviour->GetInstance());
    ostrac::Array<float> samples = ostrac::Array<float>::Create(static_cast<int32_t>(kBlockSamples));
    std::fill(samples.begin(), samples.end(), 0.25f);
    for (auto _ : state)
    {
        script.OnAudioFilterRead(samples, kChannels);
        benchmark::DoNotOptimize(samples.begin());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MemcpyFloor(benchmark::State& state)
{
    std::vector<float> in(kBlockSamples, 0.25f);
    std::vector<float> out(kBlockSamples);
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), sizeof(float) * kBlockSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ScriptFilterCall);
BENCHMARK(BM_SameMethodCalledDirectly);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("one script filter call %.0f ns, the method called directly %.0f ns, memcpy floor %.0f ns: "
                    "call/direct %.2f, call/floor %.2f\n",
                    ours, peer, floor, ours / peer, ours / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
