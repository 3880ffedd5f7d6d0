// One block of the audio kit's mix through the graph the audio manager
// builds (the master DSP, the four groups) with a chain of eight
// pass-through plug-in units on "FX_UseVol", beside a plain loop that calls
// the same eight process functions on the same buffers, and a floor of eight
// memcpy calls of one block. After the table, prints the graph's time as a
// ratio of the loop's and of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
// Times the mixing of one stereo block three ways and relates the results. Graph() builds the
// engine side once and keeps it, while the two hand-written loops touch only their own pair of
// buffers. PassThrough is the shared work: the graph reaches it through a plug-in definition, the
// plain loop through a function pointer. PrintRatios looks the times up by the strings in kOurs,
// kPeer and kFloor, so these must match the names of the registered functions.
constexpr unsigned int kBlockFrames = 1024;
constexpr int kChannels = 2;
constexpr size_t kBlockSamples = kBlockFrames * kChannels;
constexpr int kChainLength = 8;
const char* const kOurs = "BM_BlockThroughTheGraph";
const char* const kPeer = "BM_PlainProcessLoop";
const char* const kFloor = "BM_MemcpyFloor";

int PassThrough(AudioEffectState*, float* in, float* out, unsigned int frames, int inChannels, int)
{
    // The input's channel count alone sets the size, so the output must have the same layout: 1024
    // frames * 2 channels * 4 bytes = 8192 bytes a call.
    std::memcpy(out, in, sizeof(float) * frames * static_cast<size_t>(inChannels));
    return 0;
}

// The audio manager's kit with the chain on "FX_UseVol"; the mix clock stands still.
struct MixGraph
{
    MixGraph()
    {
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
        FMOD_SetMixClock(+[] { return 0.0; });
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AudioManager>();
        StartObjectModel();
        manager = ProduceObject<AudioManager>();
        if (manager == nullptr)
            std::fprintf(stderr, "no audio manager\n");
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, manager);
        // The requested block length is the same kBlockFrames that MixFrames is later given, so
        // one call asks for one block. The request has to come before AwakeFromLoad, which is
        // followed by the check that the kit runs.
        manager->SetRequestedConfiguration({FMOD_SPEAKERMODE_STEREO, 48000, kBlockFrames, 512, 32});
        manager->AwakeFromLoad(0);
        if (!manager->IsKitRunning())
            std::fprintf(stderr, "the audio kit did not start: %s\n", manager->GetLastErrorString().c_str());
        // The braces zero the whole definition, so process is the only callback set.
        AudioEffectDefinition definition{};
        definition.structsize = AudioEffectDefinition::kStructureSize;
        definition.paramstructsize = AudioEffectDefinition::kParameterStructureSize;
        std::strcpy(definition.name, "PassThrough");
        definition.process = &PassThrough;
        AudioEffectPlugin plugin(definition, false);
        // One definition yields eight separate units, each added to the group in turn.
        for (int i = 0; i < kChainLength; ++i)
            manager->GetChannelGroup_FX_UseVolume()->addDSP(
                plugin.CreateDSP(manager->GetFMODSystem(), nullptr, nullptr), nullptr);
    }

    AudioManager* manager = nullptr;
};

MixGraph& Graph()
{
    // Built on the first call, which the benchmark makes before its timed loop, so start-up is not
    // measured.
    static MixGraph graph;
    return graph;
}

void BM_BlockThroughTheGraph(benchmark::State& state)
{
    FMOD::System* system = Graph().manager->GetFMODSystem();
    for (auto _ : state)
        system->MixFrames(kBlockFrames, nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainProcessLoop(benchmark::State& state)
{
    std::vector<float> first(kBlockSamples, 0.25f);
    std::vector<float> second(kBlockSamples);
    AudioEffectState effect{};
    // The volatile pointer is read again for every call, which keeps the compiler from inlining
    // PassThrough and merging the eight copies.
    int (*volatile process)(AudioEffectState*, float*, float*, unsigned int, int, int) = &PassThrough;
    for (auto _ : state)
    {
        float* in = first.data();
        float* out = second.data();
        for (int i = 0; i < kChainLength; ++i)
        {
            process(&effect, in, out, kBlockFrames, kChannels, kChannels);
            // The output just written becomes the next input. After eight swaps, an even number,
            // in points at first again.
            std::swap(in, out);
        }
        benchmark::DoNotOptimize(in);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MemcpyFloor(benchmark::State& state)
{
    std::vector<float> first(kBlockSamples, 0.25f);
    std::vector<float> second(kBlockSamples);
    for (auto _ : state)
    {
        float* in = first.data();
        float* out = second.data();
        for (int i = 0; i < kChainLength; ++i)
        {
            // The same 8192 bytes as a PassThrough call, but with a size known at compile time and
            // no indirect call.
            std::memcpy(out, in, sizeof(float) * kBlockSamples);
            std::swap(in, out);
        }
        benchmark::DoNotOptimize(in);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BlockThroughTheGraph);
BENCHMARK(BM_PlainProcessLoop);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double peer = reporter.Time(kPeer);
    const double floor = reporter.Time(kFloor);
    // Nothing is printed unless all three times are positive, which also keeps the divisors from
    // being zero. Times of 3000, 1500 and 1000 ns print 2.00 and 1.50; their product, 3.00, is the
    // graph's ratio to the floor.
    if (ours > 0 && peer > 0 && floor > 0)
        std::printf("one block through the graph %.0f ns, plain process loop %.0f ns, memcpy floor %.0f ns: "
                    "graph/loop %.2f, loop/floor %.2f\n",
                    ours, peer, floor, ours / peer, peer / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
