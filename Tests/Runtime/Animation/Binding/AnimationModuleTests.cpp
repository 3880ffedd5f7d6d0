// The animation module through the engine's module registry: its create and
// release callbacks with what they install, the engine's binders
// registering through it, skin matrices from an animator's pose, and the
// legacy states as the network exchanges them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BlendShapeAnimationBinding.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"

namespace
{
using Registration = KinetraAnimation::Registration;

using AnimationModule = DeliveryTest;

TEST_F(AnimationModule, CreateInstallsTheModuleAndTheBindersRegisterThroughIt)
{
    // The test starts from an empty slot, so the module found after the create callbacks is the
    // one they installed.
    ASSERT_EQ(nullptr, GetIAnimation());
    RuntimeCallbackRegistry registry{};
    RegisterAnimationModule(registry);
    registry.CallCreateCallbacks();
    auto* module = static_cast<KinetraAnimation*>(GetIAnimation());
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(&KinetraAnimation::RunSkinPoseJob, GetSkinningPoseHook());
    EXPECT_EQ(GetSkinningPoseHook(), module->GetSkinPoseJobFunction());
    PropertyBindingCache* cache = GetPropertyBindingCache();
    ASSERT_NE(nullptr, cache);

    // As the class initialisation of the renderer, skinned mesh and script classes does at start-up.
    InitializeRendererAnimationBindings();
    InitializeBlendShapeAnimationBinding();
    InitializeMonoBehaviourAnimationBindingInterface();
    // Pairs of class ID and binding type in the order the three initialisers above register them,
    // so reordering those calls changes this list.
    const std::vector<std::pair<int, int>> expected = {{25, 21}, {25, 22}, {137, 20}, {114, 24}};
    ASSERT_EQ(expected.size(), module->GetRegistrations().size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const Registration& made = module->GetRegistrations()[i];
        EXPECT_EQ(expected[i], std::make_pair(made.classID, made.bindingType)) << i;
        // The binder recorded by the module must also be the one the cache returns for its binding
        // type, so registering has to reach both places.
        EXPECT_EQ(made.binding, cache->GetCustomBinding(made.bindingType)) << i;
    }
    // The binders are taken down in the reverse of the order they were set up, and while the
    // module they registered with is still installed; the release callbacks come after.
    CleanupMonoBehaviourAnimationBindingInterface();
    CleanupBlendShapeAnimationBinding();
    CleanupRendererAnimationBindings();

    registry.CallReleaseCallbacks();
    // Release must clear the module, the pose hook and the binding cache alike, since a hook left
    // behind would point into a module that is gone. The local module pointer is not used from
    // here on.
    EXPECT_EQ(nullptr, GetIAnimation());
    EXPECT_EQ(nullptr, GetSkinningPoseHook());
    EXPECT_EQ(nullptr, GetPropertyBindingCache());
}

TEST_F(AnimationModule, SkinMatricesOfBonesOutsideThePoseAreTheIdentity)
{
    KinetraAnimation module;
    // The installed module is a local of this test, so the slot is cleared again at the end,
    // before the object goes out of scope.
    SetIAnimation(&module);
    Moxel::GameObject& animator = MakeGameObject("Animator");
    auto moved = [](float y) {
        Matrix4x4f m;
        m.SetTR(Vector3f(0, y, 0), Quaternionf(0, 0, 0, 1));
        return m;
    };
    // A bone left unmapped, one mapped against a larger skeleton since
    // replaced, and one in the pose.
    const uint16_t indices[] = {KinetraAnimation::kMissingBoneIndex, 3, 1};
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f bindPoses[] = {identity, identity, moved(10)};
    // lastY is the height of the third bone, which uses pose matrix 1 at height 2. Without bind
    // poses it stays 2. With them, its bind pose adds 10 and a root in the pose takes off its own
    // height of 1, giving 11. A root index of 9 or -1 lies outside the pose, so nothing is taken
    // off and the result is 12.
    struct RootCase
    {
        const char* label;
        int32_t rootIndex;
        const Matrix4x4f* bindPoses;
        float lastY;
        bool posed = true;
    };
    const RootCase cases[] = {
        {"without bind poses", 0, nullptr, 2.0f},
        {"root in the pose", 0, bindPoses, 11.0f},
        {"root outside the pose", 9, bindPoses, 12.0f},
        {"negative root", -1, bindPoses, 12.0f},
        // The last one is the identity too, and the job says why.
        {"without a pose", 0, bindPoses, 0.0f, false},
    };
    for (const RootCase& rootCase : cases)
    {
        SCOPED_TRACE(rootCase.label);
        m_Log.Clear();
        // The pose is stored under the animator's instance ID and lasts from case to case, so the
        // case without a pose has to remove it explicitly.
        if (rootCase.posed)
            module.SetPose(animator.GetInstanceID(), {moved(1), moved(2), moved(3)});
        else
            module.RemovePose(animator.GetInstanceID());
        Matrix4x4f output[3];
        // Starts every matrix at height 99, so one that the job fails to write cannot pass for the
        // identity.
        for (Matrix4x4f& m : output)
            m = moved(99);
        SkinPoseJobRecord job;
        job.animator = &animator;
        job.skeletonIndices = indices;
        job.rootIndex = rootCase.rootIndex;
        job.matrixCount = 3;
        job.bindPoses = rootCase.bindPoses;
        job.output = output;
        KinetraAnimation::RunSkinPoseJob(&job);
        // The first two bones are compared exactly, since the identity is expected there in every
        // case, whatever the root index and the bind poses.
        for (int i = 0; i < 2; ++i)
            for (int element = 0; element < 16; ++element)
                EXPECT_EQ(identity.m_Data[element], output[i].m_Data[element]) << i << " " << element;
        EXPECT_NEAR(rootCase.lastY, output[2].Get(1, 3), 1e-5f);
        EXPECT_EQ(rootCase.posed ? std::vector<std::string>{}
                                 : std::vector<std::string>{"no animated pose. thread failure."},
                  Reports());
    }
    SetIAnimation(nullptr);
}

// Sets up a game object with an Animation that has two legacy clips, "Walk" and "Wave", but no
// states yet; the tests have them built by asking for their count.
class NetworkStates : public DeliveryTest
{
protected:
    NetworkStates()
    {
        if (Object::ClassIDToClassInfo(Animation::kClassID) == nullptr)
            RegisterClassInfoOf<Animation>();
        if (Object::ClassIDToClassInfo(AnimationClip::kClassID) == nullptr)
            RegisterClassInfoOf<AnimationClip>();
        Object::RunClassRegistration();
        // Has to follow the class registration and come before any call of Provider(), which
        // dereferences the registered provider without a check.
        InitializeAnimationClass();
        Moxel::GameObject& hero = MakeGameObject("Hero");
        animation = static_cast<Animation*>(AddComponent(hero, Animation::kClassID, nullptr));
        Animation::ClipList clips;
        for (const char* name : {"Walk", "Wave"})
        {
            m_Clips.push_back(&legacyclips::LoadRangeClip(name, 0.0f, 2.0f));
            // The clip list is made from instance IDs, while the fixture keeps the pointers and
            // destroys the clips itself.
            clips.emplace_back(m_Clips.back()->GetInstanceID());
        }
        animation->SetClips(clips);
    }
    ~NetworkStates() override
    {
        // This body runs before the base fixture's destructor, so the clips go first, then the
        // class cleanup, and the base's own teardown last.
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
        CleanupAnimationClass();
    }

    IAnimationStateNetworkProvider& Provider() { return *GetIAnimationStateNetworkProvider(); }

    Animation* animation = nullptr;

private:
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(NetworkStates, TheCountBuildsTheStatesAndCountsQueuedClones)
{
    ASSERT_NE(nullptr, GetIAnimationStateNetworkProvider());
    EXPECT_TRUE(animation->GetStates().empty());
    // Asking for the count is what builds the states, one for each clip. A peer can therefore ask
    // before anything has been played and still get 2.
    EXPECT_EQ(2, Provider().GetNetworkAnimationStateCount(*animation));
    EXPECT_EQ(2u, animation->GetStates().size());
    animation->Play("Walk", Animation::kStopSameLayer);
    ASSERT_NE(nullptr, animation->PlayQueued("Wave", Animation::kCompleteOthers, Animation::kStopSameLayer));
    // PlayQueued adds a state of its own for the queued "Wave", which makes three. The original
    // "Wave" state stays disabled, as records[1] shows below.
    EXPECT_EQ(3, Provider().GetNetworkAnimationStateCount(*animation));

    AnimationStateNetworkRecord records[3];
    Provider().GetNetworkAnimationStates(*animation, records, 3);
    EXPECT_EQ(1, records[0].enabled);
    EXPECT_EQ(animation->GetStateAtIndex(0).GetWeight(), records[0].weight);
    EXPECT_EQ(0, records[1].enabled);
}

TEST_F(NetworkStates, APeersRecordsAreAppliedOnlyWhenFiniteWithWeightsHeldToOne)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // This call is needed for its effect too: it builds the states that GetStateAtIndex(0) uses in
    // the loop.
    ASSERT_EQ(2, Provider().GetNetworkAnimationStateCount(*animation));
    struct Case
    {
        AnimationStateNetworkRecord record;
        bool applied;
        float weight;
    };
    // A finite weight is held between 0 and 1, so 3 becomes 1 and -2 becomes 0. One value that is
    // not finite, weight or time, rejects the whole record, so a sound weight of 0.5 is dropped
    // along with an infinite time.
    const Case cases[] = {
        {{1, 0.5f, 1.25f}, true, 0.5f},
        {{1, 3.0f, 0.5f}, true, 1.0f},
        {{1, -2.0f, 0.5f}, true, 0.0f},
        {{1, kNaN, 0.5f}, false, 0.0f},
        {{1, 0.5f, kInfinity}, false, 0.0f},
        {{1, 0.5f, -kInfinity}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        AnimationState& state = animation->GetStateAtIndex(0);
        // Each case starts from a disabled state at weight 0 and time 0. A rejected record must
        // leave exactly that, and the enabled flag tells it apart from a weight held to 0.
        state.SetEnabled(false);
        state.SetWeight(0.0f);
        state.SetTime(0.0f);
        Provider().SetNetworkAnimationStates(*animation, &c.record, 1);
        EXPECT_EQ(c.applied, state.IsEnabled()) << c.record.weight << " " << c.record.time;
        EXPECT_EQ(c.weight, state.GetWeight()) << c.record.weight << " " << c.record.time;
        EXPECT_TRUE(std::isfinite(state.GetTime()));
        if (c.applied)
        {
            EXPECT_FLOAT_EQ(c.record.time, static_cast<float>(state.GetTime()));
        }
    }
    // Counts past the states are held to the state count.
    const AnimationStateNetworkRecord many[4] = {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    Provider().SetNetworkAnimationStates(*animation, many, 4);
    EXPECT_EQ(2, animation->GetStateCount());
}

// A network view may observe anything; only an Animation has states.
TEST_F(NetworkStates, AnObjectThatIsNotAnAnimationHasNoStates)
{
    Object& transform = *animation->GetGameObject().QueryTransform();
    EXPECT_EQ(0, Provider().GetNetworkAnimationStateCount(transform));
    // The 7 is a marker: the provider must leave the record untouched for an object without
    // states, and 7 differs from the 0 and 1 it writes for real ones.
    AnimationStateNetworkRecord record{7, 0.5f, 0.5f};
    Provider().GetNetworkAnimationStates(transform, &record, 1);
    EXPECT_EQ(7, record.enabled);
    Provider().SetNetworkAnimationStates(transform, &record, 1);
}
}  // namespace
