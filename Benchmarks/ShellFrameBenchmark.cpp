// The shell's fixed cost per frame, headless on an EGL context with the
// game's built data (whose scenes draw nothing): a frame-timer tick, the repaint with its requests, the start of the
// frame, the player loop, the end of the frame and the present, beside the
// bare player loop on the same engine. Microseconds per frame for both; the
// ratio is the whole frame's cost over the loop's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Benchmarks/RatioReporter.h"
#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
MoxelAppController* g_Controller = nullptr;

void StartShell(const std::string& bundle)
{
    char program[] = "pellmora";
    char* argv[] = {program, nullptr};
    EngineSetCommandLine(1, argv);
    SetAppBundlePath(bundle.c_str());
    InitializeScriptingRootDomain();
    g_Controller = new MoxelAppController();
    g_Controller->init();
    g_Controller->DidFinishLaunching();
    g_Controller->applicationDidBecomeActive();
    DrainMainQueue();
}

int64_t g_PlayerLoops = 0;

void ShellFrame(benchmark::State& state)
{
    FrameTimer* timer = g_Controller->GetDisplayLink();
    // Proves that every tick ran a player loop.
    SetShellCallRecorder([](const char* name) { g_PlayerLoops += std::strcmp(name, "EngineRunFrame") == 0; });
    g_PlayerLoops = 0;
    for (auto _ : state)
    {
        SetManualClockNanoseconds(timer->GetNextDeadline());
        timer->FireIfDue();
        DrainMainQueue();
    }
    SetShellCallRecorder(nullptr);
    state.counters["loops_per_tick"] = static_cast<double>(g_PlayerLoops) / static_cast<double>(state.iterations());
}
BENCHMARK(ShellFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BarePlayerLoop(benchmark::State& state)
{
    for (auto _ : state)
        PlayerLoop();
}
BENCHMARK(BarePlayerLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    StartShell(PELLMORA_BUNDLE_FOLDER);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double shell = reporter.Time("ShellFrame");
    const double loop = reporter.Time("BarePlayerLoop");
    if (loop > 0)
        std::printf("shell frame %.1f us, bare player loop %.1f us, ratio %.2f\n", shell, loop, shell / loop);
    g_Controller->applicationWillTerminate();
    delete g_Controller;
    benchmark::Shutdown();
    return 0;
}
