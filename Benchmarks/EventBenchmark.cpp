// An event with 10 listeners invoked 100,000 times: listeners bound to the
// member functions, bound through registered methods, built from stored
// calls, and half stored, half added by code; the peer is a flat array of std::function callbacks calling
// the same methods, and the floor a flat array of the listeners' actions
// called directly (the delegate calls an event cannot do without). After the
// table each event row's time is printed as a ratio of the peer's and the
// member listeners' of the floor's.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "RatioReporter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace benchevents
{
// Measures what an event adds to calling ten gauges' OnValue, by binding the same method in
// different ways. Env() starts the runtime once and keeps the gauges for the whole process. Each
// event benchmark builds a fresh event, attaches every gauge to it and passes it to Run, which
// times the invocations; the two flat-array benchmarks repeat that loop over plain vectors. Sums
// are never reset between benchmarks, so they serve to keep the calls from being optimised away
// and not as a count to check.
class Gauge : public MoxelEngine::MonoBehaviour
{
public:
    void OnValue(float value) { sum += value; }
    float sum = 0.0f;
};
} // namespace benchevents

OSTRAC_CLASS(benchevents::Gauge, MoxelEngine::MonoBehaviour, "EventBenchmark.dll", "", "Gauge")
{
    // Makes OnValue findable by name, which both FindMethod in Environment and the stored calls
    // depend on. Renaming the method means changing those strings too.
    OSTRAC_METHOD(OnValue);
}

namespace
{
using MoxelEngine::Events::MoxelAction;
using MoxelEngine::Events::MoxelEvent;
using FloatEvent = MoxelEvent<float>;

constexpr int kListeners = 10;
constexpr int kInvocations = 100000;

struct Environment
{
    Environment()
    {
        // The runtime has to be up before the first ostrac::New below.
        StartRuntime();
        ostrac::InitializeRuntime("Event Benchmark");
        for (int i = 0; i < kListeners; ++i)
        {
            ostrac::Ref<benchevents::Gauge> gauge = ostrac::New<benchevents::Gauge>();
            // The gauge is made directly with New and not added to a game object, so its own
            // address is stored to give it a non-null cached pointer.
            gauge->m_CachedPtr = gauge.Get();
            gauges.push_back(gauge);
        }
        // Looked up once here, so that the registered-method benchmark binds its listeners without
        // searching by name.
        method = ostrac::ClassOf<benchevents::Gauge>()->FindMethod("OnValue", 1, 0);
    }
    // Keeps the gauges alive. The benchmarks take raw pointers from these references, so entries
    // must not be removed while an event or callback still uses them.
    std::vector<ostrac::Ref<benchevents::Gauge>> gauges;
    const ostrac::Method* method;
};

Environment& Env()
{
    // Never deleted, so the gauges' references are not released by static destruction at exit.
    static Environment* environment = new Environment();
    return *environment;
}

// One iteration is 100,000 invocations, or 1,000,000 listener calls with ten listeners. Nothing is
// invoked before the loop, so any work the first Invoke does falls inside the timing.
void Run(benchmark::State& state, FloatEvent& event)
{
    for (auto _ : state)
    {
        for (int i = 0; i < kInvocations; ++i)
            event.Invoke(1.0f);
    }
    // Gauge 0 is attached in every benchmark, so reading its sum makes the result of the calls
    // observable.
    benchmark::DoNotOptimize(Env().gauges[0]->sum);
    // Counts invocations, not listener calls, so the reported rate is events per second.
    state.SetItemsProcessed(state.iterations() * kInvocations);
}

void BM_EventMemberListeners(benchmark::State& state)
{
    Environment& env = Env();
    ostrac::Ref<FloatEvent> event = ostrac::New<FloatEvent>();
    for (const auto& gauge : env.gauges)
        event->AddListener(MoxelAction<float>::Create(gauge.Get(), &benchevents::Gauge::OnValue));
    Run(state, *event);
}

void BM_EventRegisteredMethodListeners(benchmark::State& state)
{
    Environment& env = Env();
    ostrac::Ref<FloatEvent> event = ostrac::New<FloatEvent>();
    // Binds through the runtime's method record, where the member benchmark passes a C++ member
    // pointer.
    for (const auto& gauge : env.gauges)
        event->AddListener(MoxelAction<float>::CreateDelegate(gauge.Get(), env.method));
    Run(state, *event);
}

void BM_EventStoredCalls(benchmark::State& state)
{
    Environment& env = Env();
    ostrac::Ref<FloatEvent> event = ostrac::New<FloatEvent>();
    for (const auto& gauge : env.gauges)
    {
        ostrac::Ref<MoxelEngine::Events::PersistentCall> call = ostrac::New<MoxelEngine::Events::PersistentCall>();
        // A stored call holds a target and a method name instead of a delegate, and goes straight
        // into the event's persistent list without AddListener.
        call->m_Target = gauge.Get();
        call->m_MethodName = ostrac::String::Create("OnValue");
        event->GetPersistentCalls()->m_Calls->Add(call);
    }
    Run(state, *event);
}

// The usual shape of a control's event: a few stored calls and a few
// listeners added by code, half of the gauges each.
void BM_EventStoredAndRuntimeListeners(benchmark::State& state)
{
    Environment& env = Env();
    ostrac::Ref<FloatEvent> event = ostrac::New<FloatEvent>();
    for (int i = 0; i < kListeners; ++i)
    {
        benchevents::Gauge* gauge = env.gauges[static_cast<size_t>(i)].Get();
        // Even indices 0 to 8 are added by code and odd indices 1 to 9 are stored: five of each.
        if (i % 2 == 0)
        {
            event->AddListener(MoxelAction<float>::Create(gauge, &benchevents::Gauge::OnValue));
            continue;
        }
        ostrac::Ref<MoxelEngine::Events::PersistentCall> call = ostrac::New<MoxelEngine::Events::PersistentCall>();
        call->m_Target = gauge;
        call->m_MethodName = ostrac::String::Create("OnValue");
        event->GetPersistentCalls()->m_Calls->Add(call);
    }
    Run(state, *event);
}

void BM_FlatFunctionArray(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<std::function<void(float)>> callbacks;
    for (const auto& gauge : env.gauges)
    {
        benchevents::Gauge* target = gauge.Get();
        // Captures the raw pointer by value; the gauge itself is kept alive by Env().
        callbacks.emplace_back([target](float value) { target->OnValue(value); });
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kInvocations; ++i)
        {
            float value = 1.0f;
            // Makes the compiler treat value as unknown, so the constant 1.0f cannot be folded
            // into the calls.
            benchmark::DoNotOptimize(value);
            for (const auto& callback : callbacks)
                callback(value);
        }
    }
    benchmark::DoNotOptimize(Env().gauges[0]->sum);
    state.SetItemsProcessed(state.iterations() * kInvocations);
}

// The floor: the same actions, without the event's lists around them.
void BM_FlatActionArray(benchmark::State& state)
{
    Environment& env = Env();
    // Holds references, so the actions live through the timed loop.
    std::vector<ostrac::Ref<MoxelAction<float>>> actions;
    for (const auto& gauge : env.gauges)
        actions.push_back(MoxelAction<float>::Create(gauge.Get(), &benchevents::Gauge::OnValue));
    for (auto _ : state)
    {
        for (int i = 0; i < kInvocations; ++i)
        {
            float value = 1.0f;
            benchmark::DoNotOptimize(value);
            for (const auto& action : actions)
                action->Invoke(value);
        }
    }
    benchmark::DoNotOptimize(Env().gauges[0]->sum);
    state.SetItemsProcessed(state.iterations() * kInvocations);
}

BENCHMARK(BM_EventMemberListeners)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventRegisteredMethodListeners)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventStoredCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventStoredAndRuntimeListeners)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatFunctionArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatActionArray)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The function array is the peer of the four event rows; only the last row is measured against
    // the floor.
    return RatioReporter::RunAll(
        argc, argv,
        {{"member listeners / function array", "BM_EventMemberListeners", "BM_FlatFunctionArray"},
         {"registered-method listeners / function array", "BM_EventRegisteredMethodListeners", "BM_FlatFunctionArray"},
         {"stored calls / function array", "BM_EventStoredCalls", "BM_FlatFunctionArray"},
         {"stored and runtime listeners / function array", "BM_EventStoredAndRuntimeListeners", "BM_FlatFunctionArray"},
         {"member listeners / action array (floor)", "BM_EventMemberListeners", "BM_FlatActionArray"}});
}
