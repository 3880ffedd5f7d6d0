// Fuzz target: the legacy Animation component binding the curves of a clip
// by their names over a fixed hierarchy: a root with the component, a child
// with a mesh renderer and a grandchild with a skinned mesh renderer. The
// selector picks the curve's class (the classes the binder treats apart,
// others, unknown ones); the bytes up to the first newline are the curve's
// path, the rest its attribute. The clip plays and is sampled twice; every
// bound curve names a kind the binder makes and its target is alive.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredClipLayout.h"

namespace
{
constexpr int32_t kClasses[] = {1, 4, 21, 23, 25, 111, 114, 137, 0, -1, 2, 8, 999, 0x7FFFFFFF};

Animation* g_Animation = nullptr;

template <class Curve, class Value> Curve TwoKeys(const Value& first, const Value& second)
{
    std::vector<typename Curve::Key> keys(2);
    keys[0].time = 0.0f;
    keys[0].value = first;
    keys[1].time = 1.0f;
    keys[1].value = second;
    Curve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

AnimationClip* LoadClip(StoredClip& stored)
{
    DynamicArray<uint8_t> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
        transfer.GetCachedWriter().InitWrite(writer);
        transfer.Transfer(stored, "Base");
        transfer.GetCachedWriter().CompleteWriting();
    }
    AnimationClip* clip = ProduceObject<AnimationClip>();
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(*clip, "Base");
    transfer.GetCachedReader().End();
    clip->AwakeFromLoad(0);
    return clip;
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllClasses();
    Object::RunClassRegistration();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    InitializeAnimationClass();
    Moxel::GameObject& root = CreateGameObject("Root", "Transform", nullptr);
    Moxel::GameObject& body = CreateGameObject("Body", "Transform", "MeshRenderer", nullptr);
    Moxel::GameObject& skin = CreateGameObject("Skin", "Transform", "SkinnedMeshRenderer", nullptr);
    SetParent(*body.QueryTransform(), root.QueryTransform(), false);
    SetParent(*skin.QueryTransform(), body.QueryTransform(), false);
    g_Animation = static_cast<Animation*>(AddComponent(root, Animation::kClassID, nullptr));
    FuzzCheck(g_Animation != nullptr);
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    const size_t newline = text.find('\n');
    StoredClip stored;
    stored.name = "Fuzzed";
    stored.floatCurves.resize(1);
    stored.floatCurves[0].path = text.substr(0, newline);
    stored.floatCurves[0].attribute = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    stored.floatCurves[0].classID = kClasses[input.selector % std::size(kClasses)];
    stored.floatCurves[0].curve = TwoKeys<AnimationCurve>(0.0f, 2.0f);
    stored.positionCurves.resize(1);
    stored.positionCurves[0].path = stored.floatCurves[0].path;
    stored.positionCurves[0].curve = TwoKeys<AnimationCurveVec3>(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    AnimationClip* clip = LoadClip(stored);
    g_Animation->SetClips({PPtr<AnimationClip>(clip->GetInstanceID())});
    g_Animation->Play("Fuzzed", Animation::kStopSameLayer);
    g_Animation->Sample();
    g_Animation->GetState("Fuzzed")->SetTime(0.5f);
    g_Animation->Sample();
    for (const BoundCurve& bound : g_Animation->GetBoundCurves())
    {
        FuzzCheck(bound.GetKind() <= kBindMaterialScaleOffset && bound.GetKind() != 4);
        FuzzCheck(bound.GetKind() == kUnboundCurve ||
                  Object::IDToPointer(bound.targetInstanceID) == bound.targetObject);
    }
    g_Animation->SetClips({});
    DestroySingleObject(clip);
}
