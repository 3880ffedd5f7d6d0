// Animator::SetTrigger by ID over a controller of 64 trigger parameters, the
// 64 IDs set in turn on a bound animator, beside a flat linear search of the
// same IDs that writes the same bool array. Prints the animator's time as a
// ratio of the flat search's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
constexpr uint32_t kParameterCount = 64;
const char* const kOurs = "BM_AnimatorSetTrigger";
const char* const kPeer = "BM_FlatTriggerSearch";

// Adding 1 keeps index 0 from getting ID 0. The multiplier is odd, so the wrapping product is
// different for each index, and the IDs do not rise in order: index 0 gives 0x9E3779B9 and index 1
// wraps to 0x3C6EF372.
uint32_t ParameterID(uint32_t index) { return 0x9E3779B9u * (index + 1); }

// An animator bound to a controller of 64 triggers and no layers.
struct TriggerAnimator
{
    // The value arrays that the constant points to are allocated from this arena, so the two have
    // to live equally long.
    kinetra::memory::ChainedAllocator arena{1 << 14};
    kinetra::ControllerConstant constant;
    Animator* animator = nullptr;
};

TriggerAnimator& BoundAnimator()
{
    // The object is made once and not deleted, because the controller is handed the address of the
    // constant inside it.
    static TriggerAnimator* made = [] {
        // Class registration and its callbacks come before the first object is produced below.
        ExecuteStaticInitializations();
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
        auto* bound = new TriggerAnimator();
        bound->constant.m_Values =
            kinetra::MakeValueArrayConstant(kinetra::kTriggerValueType, kParameterCount, bound->arena);
        for (uint32_t i = 0; i < kParameterCount; ++i)
            bound->constant.m_Values->m_ValueArray[i].m_ID = ParameterID(i);
        // The default values are laid out from the finished value array, so this follows the loop
        // that assigns the IDs.
        bound->constant.m_DefaultValues = kinetra::MakeValueArray(*bound->constant.m_Values, bound->arena);
        auto* controller = ProduceObject<AnimatorController>();
        controller->SetController(&bound->constant, {});
        controller->AwakeFromLoad(0);
        Moxel::GameObject& owner = CreateGameObject("Clerk", "Transform", nullptr);
        bound->animator = static_cast<Animator*>(AddComponent(owner, Animator::kClassID, nullptr));
        // The controller goes in before the evaluation data is created, since that data is what
        // the benchmark checks for to tell whether the animator is bound.
        bound->animator->SetRuntimeAnimatorController(controller);
        bound->animator->CreateEvaluationData();
        return bound;
    }();
    return *made;
}

void BM_AnimatorSetTrigger(benchmark::State& state)
{
    Animator& animator = *BoundAnimator().animator;
    // Without evaluation memory the row is reported as an error, so that calls on an unbound
    // animator do not pass for a fast result.
    if (!animator.HasEvaluationMemory())
    {
        state.SkipWithError("the animator did not bind");
        return;
    }
    // One iteration sets all 64 triggers, as in the flat row, so the two times compare directly.
    // The cast to a signed ID keeps the bits: 0x9E3779B9 is passed as -1640531527.
    for (auto _ : state)
        for (uint32_t i = 0; i < kParameterCount; ++i)
            benchmark::DoNotOptimize(animator.SetTrigger(static_cast<int32_t>(ParameterID(i))));
    state.counters["parameters"] = kParameterCount;
}

void BM_FlatTriggerSearch(benchmark::State& state)
{
    std::vector<uint32_t> ids(kParameterCount);
    for (uint32_t i = 0; i < kParameterCount; ++i)
        ids[i] = ParameterID(i);
    std::vector<uint8_t> values(kParameterCount);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kParameterCount; ++i)
        {
            // The IDs are searched in the order they are stored, so finding number i takes i + 1
            // comparisons, or 64 * 65 / 2 = 2080 for a whole iteration.
            const uint32_t wanted = ParameterID(i);
            uint32_t found = 0;
            while (found < kParameterCount && ids[found] != wanted)
                ++found;
            // A search that runs off the end leaves found at 64, one past the last value, so the
            // write needs this check.
            if (found < kParameterCount)
                values[found] = 1;
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_AnimatorSetTrigger);
BENCHMARK(BM_FlatTriggerSearch);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, {{"SetTrigger by ID over 64 parameters / flat search", kOurs, kPeer}});
}
