// Fuzz target: the animator override controller read from a stored file.
// Seeds are files of a controller with overrides, in both byte orders; the
// selector picks the seed and the rest is laid over it. Whatever was read,
// the controller plays over a real base: its effective and watched lists
// are as long as the base's clip list, it builds a binding set, and without
// a base it builds none and drops its overrides.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/ClipBindingFixtures.h"

namespace
{
constexpr int kAnimatorOverrideControllerFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_AnimatorOverrideControllerSeeds = nullptr;
clipbindings::TestController* g_Constant = nullptr;
AnimatorController* g_Base = nullptr;

DynamicArray<uint8_t> AnimatorOverrideControllerStoredFile(AnimatorOverrideController& controller, bool bigEndian)
{
    SerializedFileWriter writer(kAnimatorOverrideControllerFileVersion, bigEndian);
    writer.AddObject(controller, static_cast<uint16_t>(AnimatorOverrideController::kClassID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AnimationClip>();
    RegisterClassCallbacksOf<AnimatorController>(&AnimatorController::InitializeClass);
    RegisterClassCallbacksOf<AnimatorOverrideController>(&AnimatorOverrideController::InitializeClass);
    StartObjectModel();
    g_AnimatorOverrideControllerSeeds = new std::vector<DynamicArray<uint8_t>>();

    AnimationClipList clips;
    for (int i = 0; i < 3; ++i)
        clips.push_back(PPtr<AnimationClip>(ProduceObject<AnimationClip>()->GetInstanceID()));
    g_Constant = new clipbindings::TestController();
    g_Base = ProduceObject<AnimatorController>();
    g_Base->SetController(g_Constant->Get(), clips);

    AnimatorOverrideController seed(kMemBaseObjectId, kCreateAndRegister);
    seed.SetBaseController(g_Base);
    seed.SetOverrides({{clips[0], clips[2]}, {clips[1], PPtr<AnimationClip>()}, {clips[0], clips[1]}});
    for (bool bigEndian : {false, true})
        g_AnimatorOverrideControllerSeeds->push_back(AnimatorOverrideControllerStoredFile(seed, bigEndian));
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = PickSeed(*g_AnimatorOverrideControllerSeeds, input);
    AnimatorOverrideController controller(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, controller, [&controller] {
        controller.SetBaseController(g_Base);
        const size_t baseClips = g_Base->GetAnimationClipList().size();
        FuzzCheck(controller.GetAnimationClipList().size() == baseClips);
        FuzzCheck(controller.CollectWatchedClips().size() == baseClips);
        FuzzCheck(controller.GetClipBindings() != nullptr);
        controller.SetBaseController(nullptr);
        controller.BuildClipBindingSet();
        FuzzCheck(!controller.HasClipBindingSet());
        FuzzCheck(controller.GetOverrides().empty());
    });
}
