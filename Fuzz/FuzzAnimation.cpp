// Fuzz target: the legacy Animation component read from a stored file.
// Seeds are files the tools' writer makes of the component's stored layout
// of class version 3 and of version 2 (its visibility flag under either
// name, the old name of the physics flag), in both byte orders and as the
// component's own layout once read. The selector picks the seed and the
// rest is laid over it. Whatever was read, the component keeps its
// promises: one of the two culling types it knows of the four stored ones,
// and the clip list resolves to states without a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredAnimationLayout.h"

namespace
{
constexpr int kAnimationFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_AnimationSeeds = nullptr;

template <class T>
DynamicArray<uint8_t> AnimationStoredFile(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kAnimationFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(Animation::kClassID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

void AddAnimationSeeds(StoredAnimation& stored)
{
    for (bool bigEndian : {false, true})
        g_AnimationSeeds->push_back(AnimationStoredFile(stored, bigEndian));
    Animation animation(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(g_AnimationSeeds->back(), animation, [] {});
    for (bool bigEndian : {false, true})
        g_AnimationSeeds->push_back(AnimationStoredFile(animation, bigEndian));
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AnimationClip>();
    RegisterClassCallbacksOf<Animation>();
    StartObjectModel();
    g_AnimationSeeds = new std::vector<DynamicArray<uint8_t>>();

    StoredAnimation current;
    current.clips.resize(2);
    current.cullingType = 3;
    AddAnimationSeeds(current);

    StoredAnimation flagged;
    flagged.version = 2;
    flagged.visibleFlagName = "m_AnimateOnlyIfVisible";
    flagged.animateOnlyIfVisible = true;
    flagged.withCullingType = false;
    AddAnimationSeeds(flagged);

    StoredAnimation older;
    older.version = 2;
    older.visibleFlagName = "m_AnimateIfVisible";
    older.physicsName = "m_PlayFixedFrameRate";
    AddAnimationSeeds(older);
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = PickSeed(*g_AnimationSeeds, input);
    Animation animation(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, animation, [&animation] {
        FuzzCheck(animation.GetCullingType() != 2 && animation.GetCullingType() != 3);
        FuzzCheck(animation.GetStateCount() >= 0);
        FuzzCheck(!animation.IsPlaying());
    });
}
