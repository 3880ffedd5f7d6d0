// The cost of script coroutines and of SendMessage through the engine:
// 10,000 coroutines that yield null, started and resumed by the next
// frame's delayed-call pass, against stepping the same C++ coroutines
// directly, through the runtime's call of MoveNext (a floor), and with the
// handles scripts are given and their Current read (the floor of what the
// engine cannot leave out), the last two also with each coroutine released
// as it finishes, as the engine releases it; and
// SendMessage by name with an int argument to 1,000 game objects, against
// the method resolved once and called through the engine's invocation,
// through the runtime's own call (the floor) and directly. After the table
// the rows are printed as ratios of their peers'.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "ScriptingBenchmarkStartup.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"

namespace benchdelivery
{
class Crowd : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Enumerator WaitOneFrame()
    {
        co_yield nullptr;
        ++resumed;
    }
    void Ping(int32_t value) { pinged += value; }

    int64_t resumed = 0;
    int64_t pinged = 0;
};
}  // namespace benchdelivery

OSTRAC_GAME_CLASS(benchdelivery::Crowd, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(WaitOneFrame);
    OSTRAC_METHOD(Ping);
}

namespace
{
using benchdelivery::Crowd;

constexpr int kCoroutineCount = 10000;
constexpr int kCoroutineBehaviours = 100;
constexpr int kReceiverCount = 1000;
constexpr int kTimeManagerSlot = 7;
constexpr int kDelayedCallManagerSlot = 8;

DelayedCallClocks g_Clocks;

DelayedCallClocks ReadClocks(const Object&) { return g_Clocks; }

// The engine, the script runtime and the script manager, started once for
// the program, with game objects carrying the benchmark's script.
struct Environment
{
    Environment()
    {
        RegisterClassCallbacksOf<DelayedCallManager>();
        StartScriptingForBenchmark();
        manager = new LoadedMonoManager({"MoxelEngine.dll", "Game.dll"});
        calls = ProduceObject<DelayedCallManager>();
        SetManagerPtrInContext(kTimeManagerSlot, calls);
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        SetDelayedCallClockReader(&ReadClocks);
        CreateMonoScriptForClass(ostrac::ClassOf<Crowd>());
        for (int i = 0; i < kReceiverCount; ++i)
        {
            Moxel::GameObject& gameObject = CreateGameObject("Crowd", "Transform", nullptr);
            auto* behaviour = static_cast<MonoBehaviour*>(
                AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<Crowd>(), nullptr));
            gameObjects.push_back(&gameObject);
            behaviours.push_back(behaviour);
        }
    }

    // The next frame's after-Update pass.
    void RunNextFramePass()
    {
        ++g_Clocks.frameCount;
        g_Clocks.frameTime += 0.02;
        g_Clocks.activeTime = g_Clocks.frameTime;
        calls->Update(kRunInFrame);
    }

    LoadedMonoManager* manager;
    DelayedCallManager* calls;
    std::vector<Moxel::GameObject*> gameObjects;
    std::vector<MonoBehaviour*> behaviours;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

Crowd& ScriptOf(MonoBehaviour* behaviour) { return *static_cast<Crowd*>(behaviour->GetInstance()); }

// Coroutine i of a benchmark's array, made anew on its behaviour and not
// stepped yet.
ostrac::Enumerator& MakeCoroutine(std::vector<ostrac::Enumerator>& coroutines, int i)
{
    ostrac::Enumerator& coroutine = coroutines[static_cast<size_t>(i)];
    coroutine = ScriptOf(Env().behaviours[static_cast<size_t>(i % kCoroutineBehaviours)]).WaitOneFrame();
    return coroutine;
}

void BM_CoroutinesYieldingNullThroughTheEngine(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (int i = 0; i < kCoroutineCount; ++i)
        {
            MonoBehaviour* behaviour = env.behaviours[static_cast<size_t>(i % kCoroutineBehaviours)];
            benchmark::DoNotOptimize(behaviour->StartCoroutineManaged(ScriptOf(behaviour).WaitOneFrame().GetObject()));
        }
        env.RunNextFramePass();
        // The frame's safe point, where the dropped handles are finalized.
        ostrac::RunPendingFinalizers();
    }
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
}
BENCHMARK(BM_CoroutinesYieldingNullThroughTheEngine)->Unit(benchmark::kMillisecond);

// Where finished coroutines are kept until their slot takes the next
// frame's, each new one reuses the block its predecessor just gave back;
// released as they finish, as the engine releases them, the next frame's
// are all new blocks.
enum class Finished
{
    KeptUntilReplaced,
    ReleasedAtOnce,
};

void Retire(ostrac::Enumerator& coroutine, Finished finished)
{
    if (finished == Finished::ReleasedAtOnce)
        coroutine = ostrac::Enumerator();
}

void StepCoroutinesDirectly(benchmark::State& state, Finished finished)
{
    Env();
    std::vector<ostrac::Enumerator> coroutines(kCoroutineCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kCoroutineCount; ++i)
            static_cast<ostrac::Iterator*>(MakeCoroutine(coroutines, i).GetObject())->MoveNext();
        for (ostrac::Enumerator& coroutine : coroutines)
        {
            benchmark::DoNotOptimize(static_cast<ostrac::Iterator*>(coroutine.GetObject())->MoveNext());
            Retire(coroutine, finished);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
}

void BM_CoroutinesSteppedDirectly(benchmark::State& state) { StepCoroutinesDirectly(state, Finished::KeptUntilReplaced); }
BENCHMARK(BM_CoroutinesSteppedDirectly)->Unit(benchmark::kMillisecond);

void BM_CoroutinesSteppedDirectlyAndReleasedWhenDone(benchmark::State& state)
{
    StepCoroutinesDirectly(state, Finished::ReleasedAtOnce);
}
BENCHMARK(BM_CoroutinesSteppedDirectlyAndReleasedWhenDone)->Unit(benchmark::kMillisecond);

// The floor: the same coroutines stepped through the runtime's call of
// their MoveNext, and kept for the next frame in a plain array.
void BM_CoroutinesSteppedThroughRuntimeInvoke(benchmark::State& state)
{
    Env();
    std::vector<ostrac::Enumerator> coroutines(kCoroutineCount);
    ostrac::Method* moveNext = nullptr;
    ostrac::Ref<ostrac::Exception> exception;
    for (auto _ : state)
    {
        for (int i = 0; i < kCoroutineCount; ++i)
        {
            ostrac::Enumerator& coroutine = MakeCoroutine(coroutines, i);
            if (moveNext == nullptr)
                moveNext = coroutine.GetObject()->GetClass()->FindMethod("MoveNext", 0, 0);
            bool more = false;
            benchmark::DoNotOptimize(ostrac::InvokeForValue(moveNext, coroutine.GetObject(), nullptr, 0,
                                                            ostrac::ClassOf<bool>(), &more, &exception));
        }
        for (ostrac::Enumerator& coroutine : coroutines)
        {
            bool more = false;
            benchmark::DoNotOptimize(ostrac::InvokeForValue(moveNext, coroutine.GetObject(), nullptr, 0,
                                                            ostrac::ClassOf<bool>(), &more, &exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
}
BENCHMARK(BM_CoroutinesSteppedThroughRuntimeInvoke)->Unit(benchmark::kMillisecond);

// The floor of what a coroutine scheduler cannot leave out: each coroutine
// also gets the handle scripts are given (a Coroutine object, finalized at
// the frame's safe point once dropped), each step goes through the
// runtime's resolved call with its exception boundary, the yielded value
// is read to learn what it waits for, and the coroutine waits for the next
// frame in a plain array.
void StepCoroutinesWithHandles(benchmark::State& state, Finished finished)
{
    Env();
    std::vector<ostrac::Enumerator> coroutines(kCoroutineCount);
    std::vector<ScriptingObjectRef> handles(kCoroutineCount);
    ostrac::Class* handleClass = ostrac::ClassOf<MoxelEngine::Coroutine>();
    ostrac::Method* moveNext = nullptr;
    ostrac::Method* getCurrent = nullptr;
    ostrac::Ref<ostrac::Exception> exception;
    const auto step = [&](ostrac::Enumerator& coroutine) {
        bool more = false;
        ostrac::InvokeResolvedForValue(moveNext, coroutine.GetObject(), ostrac::ClassOf<bool>(), &more, &exception);
        if (more)
            benchmark::DoNotOptimize(ostrac::InvokeResolved(getCurrent, coroutine.GetObject(), &exception));
    };
    for (auto _ : state)
    {
        for (int i = 0; i < kCoroutineCount; ++i)
        {
            ostrac::Enumerator& coroutine = MakeCoroutine(coroutines, i);
            if (moveNext == nullptr)
            {
                moveNext = coroutine.GetObject()->GetClass()->FindMethod("MoveNext", 0, 0);
                getCurrent = coroutine.GetObject()->GetClass()->FindMethod("get_Current", 0, 0);
            }
            step(coroutine);
            handles[static_cast<size_t>(i)] = handleClass->Instantiate();
        }
        for (ostrac::Enumerator& coroutine : coroutines)
        {
            step(coroutine);
            Retire(coroutine, finished);
        }
        for (ScriptingObjectRef& handle : handles)
            handle = nullptr;
        ostrac::RunPendingFinalizers();
    }
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
}

void BM_CoroutinesWithTheirHandlesInAPlainArray(benchmark::State& state)
{
    StepCoroutinesWithHandles(state, Finished::KeptUntilReplaced);
}
BENCHMARK(BM_CoroutinesWithTheirHandlesInAPlainArray)->Unit(benchmark::kMillisecond);

void BM_CoroutinesWithTheirHandlesReleasedWhenDone(benchmark::State& state)
{
    StepCoroutinesWithHandles(state, Finished::ReleasedAtOnce);
}
BENCHMARK(BM_CoroutinesWithTheirHandlesReleasedWhenDone)->Unit(benchmark::kMillisecond);

void BM_SendMessageByNameToGameObjects(benchmark::State& state)
{
    Environment& env = Env();
    const int32_t one = 1;
    ScriptingObjectRef argument = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &one);
    for (auto _ : state)
    {
        for (Moxel::GameObject* gameObject : env.gameObjects)
            benchmark::DoNotOptimize(SendScriptingMessage(*gameObject, "Ping", argument.Get()));
    }
    state.SetItemsProcessed(state.iterations() * kReceiverCount);
}
BENCHMARK(BM_SendMessageByNameToGameObjects)->Unit(benchmark::kMicrosecond);

// The method resolved once, as a cached message slot holds it, and called
// through the engine's invocation with the same int argument.
void BM_PingThroughResolvedMethod(benchmark::State& state)
{
    Environment& env = Env();
    ScriptingMethodPtr ping = ostrac::ClassOf<Crowd>()->FindMethod("Ping", 1, 0);
    for (auto _ : state)
    {
        for (MonoBehaviour* behaviour : env.behaviours)
        {
            ScriptingInvocation invocation(ping);
            invocation.target = behaviour->GetInstance();
            invocation.objectInstanceID = behaviour->GetInstanceID();
            invocation.Arguments().AddInt(1);
            benchmark::DoNotOptimize(invocation.InvokeChecked(nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * kReceiverCount);
}
BENCHMARK(BM_PingThroughResolvedMethod)->Unit(benchmark::kMicrosecond);

// The floor: the runtime's call of the resolved method, nothing around it.
void BM_PingThroughRuntimeInvoke(benchmark::State& state)
{
    Environment& env = Env();
    ScriptingMethodPtr ping = ostrac::ClassOf<Crowd>()->FindMethod("Ping", 1, 0);
    int32_t one = 1;
    void* arguments[] = {&one};
    ostrac::Ref<ostrac::Exception> exception;
    for (auto _ : state)
    {
        for (MonoBehaviour* behaviour : env.behaviours)
            benchmark::DoNotOptimize(ostrac::Invoke(ping, behaviour->GetInstance(), arguments, 1, &exception));
    }
    state.SetItemsProcessed(state.iterations() * kReceiverCount);
}
BENCHMARK(BM_PingThroughRuntimeInvoke)->Unit(benchmark::kMicrosecond);

void BM_PingCalledDirectly(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<Crowd*> scripts;
    for (MonoBehaviour* behaviour : env.behaviours)
        scripts.push_back(&ScriptOf(behaviour));
    for (auto _ : state)
    {
        for (Crowd* script : scripts)
        {
            script->Ping(1);
            benchmark::DoNotOptimize(script->pinged);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReceiverCount);
}
BENCHMARK(BM_PingCalledDirectly)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"coroutines through the engine over stepped directly", "BM_CoroutinesYieldingNullThroughTheEngine",
          "BM_CoroutinesSteppedDirectly"},
         {"coroutines through the engine over the runtime's calls (floor)", "BM_CoroutinesYieldingNullThroughTheEngine",
          "BM_CoroutinesSteppedThroughRuntimeInvoke"},
         {"coroutines through the engine over their handles and steps in a plain array (floor)",
          "BM_CoroutinesYieldingNullThroughTheEngine", "BM_CoroutinesWithTheirHandlesInAPlainArray"},
         {"coroutines through the engine over stepped directly, released when done",
          "BM_CoroutinesYieldingNullThroughTheEngine", "BM_CoroutinesSteppedDirectlyAndReleasedWhenDone"},
         {"coroutines through the engine over their handles and steps, released when done (floor)",
          "BM_CoroutinesYieldingNullThroughTheEngine", "BM_CoroutinesWithTheirHandlesReleasedWhenDone"},
         {"SendMessage by name over the resolved method's invocation", "BM_SendMessageByNameToGameObjects",
          "BM_PingThroughResolvedMethod"},
         {"SendMessage by name over the runtime's call (floor)", "BM_SendMessageByNameToGameObjects",
          "BM_PingThroughRuntimeInvoke"}});
}
