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
#include "Runtime/Player/RuntimeStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Tests/Runtime/Animation/StoredAnimationLayout.h"

namespace
{
constexpr int kFileVersion = 15;

std::vector<DynamicArray<uint8_t>>* g_Seeds = nullptr;

template <class T> DynamicArray<uint8_t> StoredFile(T& value, bool bigEndian)
{
    SerializedFileWriter writer(kFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(Animation::kClassID));
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

void AddSeeds(StoredAnimation& stored)
{
    for (bool bigEndian : {false, true})
        g_Seeds->push_back(StoredFile(stored, bigEndian));
    Animation animation(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(g_Seeds->back(), animation, [] {});
    for (bool bigEndian : {false, true})
        g_Seeds->push_back(StoredFile(animation, bigEndian));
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
    g_Seeds = new std::vector<DynamicArray<uint8_t>>();

    StoredAnimation current;
    current.clips.resize(2);
    current.cullingType = 3;
    AddSeeds(current);

    StoredAnimation flagged;
    flagged.version = 2;
    flagged.visibleFlagName = "m_AnimateOnlyIfVisible";
    flagged.animateOnlyIfVisible = true;
    flagged.withCullingType = false;
    AddSeeds(flagged);

    StoredAnimation older;
    older.version = 2;
    older.visibleFlagName = "m_AnimateIfVisible";
    older.physicsName = "m_PlayFixedFrameRate";
    AddSeeds(older);
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = PickSeed(*g_Seeds, input);
    Animation animation(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, animation, [&animation] {
        FuzzCheck(animation.GetCullingType() != 2 && animation.GetCullingType() != 3);
        FuzzCheck(animation.GetStateCount() >= 0);
        FuzzCheck(!animation.IsPlaying());
    });
}
