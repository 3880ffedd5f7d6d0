// The toolkit's motion on the real-time clock, 1,000 objects a frame: running
// position tweens with EaseInOut beside a flat loop that evaluates the same
// curve and writes the same local positions through the transform setter,
// and position springs beside a flat loop of the same spring step and
// writes. The clock is the time manager's hook, a thirtieth of a second a
// frame. Floor rows: the 1,000 transform writes alone, and an empty Update
// on 1,000 behaviours through the engine's update list.
#include <benchmark/benchmark.h>

#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/SpringPosition.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptFrame.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchmotion
{
// Update has no work of its own, so ticking a thousand of these costs only what the update list
// spends on reaching each one.
class EmptyTicker : public MoxelEngine::MonoBehaviour
{
public:
    void Update() {}
};
}  // namespace benchmotion

OSTRAC_GAME_CLASS(benchmotion::EmptyTicker, MoxelEngine::MonoBehaviour) {}

namespace
{
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::SpringPosition;
using toolkit::TweenPosition;
using toolkit::UITweener;

constexpr int kObjectCount = 1000;
// The two slots are the places in the manager context where Environment installs the managers it
// creates itself.
constexpr int kTimeManagerSlot = 7;
constexpr int kDelayedCallManagerSlot = 8;
constexpr double kFrameSeconds = 1.0 / 30.0;
// A weak spring takes about 7 s to arrive; its target flips well before.
constexpr float kSpringStrength = 1.0f;
// At a thirtieth of a second a frame, 120 frames are 4 s, so a flip finds the springs still under
// way and every timed frame has motion to compute.
constexpr int kSpringFlipFrames = 120;
const Vector3 kTweenTo(100, 50, 0);
const Vector3 kSpringTargets[2] = {Vector3(1000, 0, 0), Vector3(-1000, 0, 0)};

// Initialised before main runs, so the bindings registration is in place by the time Env() starts
// scripting. The comma expression only gives the call a value to initialise with.
const bool s_BindingsInstalled = (SetBindingsRegistration(&RegisterAllBindings), true);

// Only Environment::Frame moves this on. Between frames the clock stands still, so the motion per
// frame does not depend on how fast the machine runs.
double g_Now = 0.0;
double ManualClock() { return g_Now; }

// The values index Environment::roots, so they must stay consecutive from zero, and kGroupCount
// must change with them.
enum class Group
{
    Tweens,
    Springs,
    Tickers,
    Plain,
};
constexpr int kGroupCount = 4;

// 1,000 objects of each group, made once; only one group is active at a time.
struct Environment
{
    Environment()
    {
        RegisterClassCallbacksOf<DelayedCallManager>();
        StartScriptingForBenchmark();
        // The hook goes in before the time manager is made, so that the manager has the manual
        // clock from its creation on.
        TimeManager::SetPlatformClock(&ManualClock);
        time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        calls = ProduceObject<DelayedCallManager>();
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        for (ostrac::Class* klass : {ostrac::ClassOf<TweenPosition>(), ostrac::ClassOf<SpringPosition>(),
                                     ostrac::ClassOf<benchmotion::EmptyTicker>()})
            CreateMonoScriptForClass(klass);

        // One root per group, pushed in enum order before any item is made, because Child looks
        // its parent up by the group's value.
        for (int group = 0; group < kGroupCount; ++group)
            roots.push_back(MoxelEngine::GameObject::Create(ostrac::String::Create("Group")));
        for (int i = 0; i < kObjectCount; ++i)
        {
            // Each end point is shifted along x by the object's index: object 250 heads for (350,
            // 50, 0).
            const Ref<TweenPosition> tween =
                TweenPosition::Begin(Child(Group::Tweens).Get(), 1.0f, kTweenTo + Vector3(static_cast<float>(i), 0, 0));
            tween->method = UITweener::Method::EaseInOut;
            // Never ends, so every frame moves every tween.
            tween->style = UITweener::Style::PingPong;
            springs.push_back(SpringPosition::Begin(Child(Group::Springs).Get(), kSpringTargets[0], kSpringStrength));
            springs.back()->ignoreTimeScale = true;
            Child(Group::Tickers)->AddComponent<benchmotion::EmptyTicker>();
            // These objects get no behaviour, and Show is never called for their group, so the
            // flat loops time transform writes on objects that run no scripts.
            plain.push_back(Child(Group::Plain)->transform());
        }
        // One untimed frame for each moving group lets Start run here instead of in the first
        // measured frame. The springs are left active, so a benchmark that runs frames must show
        // its own group first.
        Show(Group::Tweens);
        Frame();
        Show(Group::Springs);
        Frame();
    }

    Ref<MoxelEngine::GameObject> Child(Group group)
    {
        const Ref<MoxelEngine::GameObject> object = MoxelEngine::GameObject::Create(ostrac::String::Create("Item"));
        object->transform()->set_parent(roots[static_cast<size_t>(group)]->transform().Get());
        return object;
    }
    // Activates one root and deactivates the rest, which keeps behaviours left from an earlier
    // benchmark out of the next one's frames.
    void Show(Group shown)
    {
        for (size_t i = 0; i < roots.size(); ++i)
            roots[i]->SetActive(static_cast<Group>(i) == shown);
    }
    // The real-time clock moves a frame on; Start runs from the frame's
    // first delayed calls, then Update.
    void Frame()
    {
        // The clock must move before the script frame runs, or the frame would see no time pass
        // and nothing would move.
        g_Now += kFrameSeconds;
        RunScriptFrame(*time, *calls);
    }

    LoadedMonoManager* manager = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    std::vector<Ref<MoxelEngine::GameObject>> roots;
    std::vector<Ref<SpringPosition>> springs;
    std::vector<Ref<MoxelEngine::Transform>> plain;
};

// Built on the first call and shared from then on. Benchmarks call this ahead of their timing
// loop, so setup is not measured, but positions and spring targets carry over from one run to the
// next.
Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_TweenPositionEaseInOut(benchmark::State& state)
{
    Environment& env = Env();
    env.Show(Group::Tweens);
    for (auto _ : state)
        env.Frame();
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_TweenPositionEaseInOut)->Unit(benchmark::kMicrosecond);

void BM_FlatEaseInOutWrites(benchmark::State& state)
{
    Environment& env = Env();
    float factor = 0.0f;
    for (auto _ : state)
    {
        factor += static_cast<float>(kFrameSeconds);
        // Subtracting one keeps the remainder, so the phase does not jump back to zero: 1.02
        // becomes 0.02, and the factor stays within 0 to 1.
        if (factor > 1.0f)
            factor -= 1.0f;
        // Each object its own factor, as each tween has.
        for (int i = 0; i < kObjectCount; ++i)
        {
            // The scale only shrinks the factor, from 1 for object 0 to 0.99001 for object 999, so
            // it cannot leave the curve's range. At factor 0.5 the last object gets about 0.495.
            const float own = factor * (1.0f - static_cast<float>(i) * 1e-5f);
            const float shaped = UITweener::Shape(UITweener::Method::EaseInOut, false, own);
            const Vector3 to = kTweenTo + Vector3(static_cast<float>(i), 0, 0);
            // Scaling the end point is interpolation from the origin, so no start position is
            // read. With shaped at 0.5, object 0 is written to (50, 25, 0).
            env.plain[static_cast<size_t>(i)]->set_localPosition(to * shaped);
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_FlatEaseInOutWrites)->Unit(benchmark::kMicrosecond);

void BM_SpringPosition(benchmark::State& state)
{
    Environment& env = Env();
    env.Show(Group::Springs);
    int frame = 0;
    for (auto _ : state)
    {
        // The count starts at 1, so the first flip comes at frame 120 and picks target 1, frame
        // 240 picks target 0, and so on. Flips are timed too, their cost spread over 120 frames.
        if (++frame % kSpringFlipFrames == 0)
        {
            for (const Ref<SpringPosition>& spring : env.springs)
                SpringPosition::Begin(spring->gameObject().Get(), kSpringTargets[(frame / kSpringFlipFrames) & 1],
                                      kSpringStrength);
        }
        env.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_SpringPosition)->Unit(benchmark::kMicrosecond);

void BM_FlatSpringLerpWrites(benchmark::State& state)
{
    Environment& env = Env();
    int frame = 0;
    Vector3 target = kSpringTargets[0];
    for (auto _ : state)
    {
        // The same flip schedule as BM_SpringPosition, so both rows chase their targets over equal
        // stretches.
        if (++frame % kSpringFlipFrames == 0)
            target = kSpringTargets[(frame / kSpringFlipFrames) & 1];
        // Each object its own step, as each spring takes.
        for (const Ref<MoxelEngine::Transform>& t : env.plain)
        {
            const float blend = toolkit::WispMath::SpringLerp(kSpringStrength, static_cast<float>(kFrameSeconds));
            // Each step starts from the stored position, so this loop pays for a read as well as a
            // write per object, and it continues from wherever an earlier benchmark left the
            // transforms.
            t->set_localPosition(Vector3::Lerp(t->localPosition(), target, blend));
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_FlatSpringLerpWrites)->Unit(benchmark::kMicrosecond);

void BM_FloorTransformWrites(benchmark::State& state)
{
    Environment& env = Env();
    float x = 0.0f;
    for (auto _ : state)
    {
        // A changing x gives the setter a new position on each pass over the objects.
        x += 1.0f;
        for (const Ref<MoxelEngine::Transform>& t : env.plain)
            t->set_localPosition(Vector3(x, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_FloorTransformWrites)->Unit(benchmark::kMicrosecond);

void BM_FloorEmptyUpdateOf1000Behaviours(benchmark::State& state)
{
    Environment& env = Env();
    env.Show(Group::Tickers);
    for (auto _ : state)
        GetBehaviourManager()->Tick();
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_FloorEmptyUpdateOf1000Behaviours)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // Each row holds a label and the two benchmarks it compares, given by registered name, so
    // renaming a benchmark function means changing its string here. Three rows share
    // BM_FlatEaseInOutWrites as their second entry, which puts the tweens and both floors on one
    // scale.
    return RatioReporter::RunAll(
        argc, argv,
        {{"tweens / flat curve and writes", "BM_TweenPositionEaseInOut", "BM_FlatEaseInOutWrites"},
         {"springs / flat spring and writes", "BM_SpringPosition", "BM_FlatSpringLerpWrites"},
         {"floor writes / flat curve and writes", "BM_FloorTransformWrites", "BM_FlatEaseInOutWrites"},
         {"floor updates / flat curve and writes", "BM_FloorEmptyUpdateOf1000Behaviours", "BM_FlatEaseInOutWrites"}});
}
