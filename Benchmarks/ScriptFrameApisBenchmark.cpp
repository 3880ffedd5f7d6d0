// What one frame of a typical game script asks of the frame APIs: the
// touch count and each touch, Time.deltaTime and a few Random.Range draws,
// through the managed classes and their internal calls, against the same
// engine calls made directly.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ScriptingBenchmarkStartup.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/Time.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Bindings/RandomBindings.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/ScriptingRandomState.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Runtime/Input/TouchTestSupport.h"

namespace
{
constexpr int64_t kFrames = 200000;
constexpr int kTimeManagerSlot = 7;
constexpr int kFloatDraws = 3;

struct Environment
{
    Environment()
    {
        InstallBindings();
        StartScriptingForBenchmark();
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->Update(60.0f);
        // Two fingers down, as when the player drags while tapping a widget.
        GetTouchBuffer().Start();
        Send(GetTouchBuffer(), {MakeTouch(1, kHostTouchBegan, 10, 20, 10, 20, 1.0),
                                MakeTouch(2, kHostTouchBegan, 30, 40, 30, 40, 1.0)});
        GetTouchBuffer().CloseFrame();
    }

    TimeManager* time;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

// The frame of a movement script: follow the touches, move by the frame's
// delta, roll for a customer's mood and money.
void BM_ScriptFrame(benchmark::State& state)
{
    Env();
    for (auto _ : state)
    {
        float moved = 0.0f;
        const int32_t count = MoxelEngine::Input::touchCount();
        for (int32_t i = 0; i < count; ++i)
            moved += MoxelEngine::Input::GetTouch(i).position().x;
        moved *= MoxelEngine::Time::deltaTime();
        for (int draw = 0; draw < kFloatDraws; ++draw)
            moved += MoxelEngine::Random::Range(0.0f, 1.0f);
        moved += static_cast<float>(MoxelEngine::Random::Range(0, 100));
        // The camera ray through a touch and one Physics.Raycast join this
        // frame once their bindings exist.
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptFrame)->Iterations(kFrames);

void BM_DirectFrame(benchmark::State& state)
{
    Env();
    ScriptingRandomState& random = *GetScriptingRandomState();
    for (auto _ : state)
    {
        float moved = 0.0f;
        const int32_t count = GetTouchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            Touch touch;
            GetTouch(i, touch);
            moved += touch.m_Position.x;
        }
        moved *= GetTimeManager().GetActiveTime().deltaTime;
        for (int draw = 0; draw < kFloatDraws; ++draw)
            moved += RandomRange(random, 0.0f, 1.0f);
        moved += static_cast<float>(RandomRangeInt(random, 0, 100));
        // The camera ray and the ray cast, called directly, join here too.
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectFrame)->Iterations(kFrames);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                                 {{"script frame, internal calls over direct", "BM_ScriptFrame/iterations:200000",
                                   "BM_DirectFrame/iterations:200000"}});
}
