// The Animator component bound to a controller on a live game object: what
// a binding holds, what undoes it (a controller change, deactivation) and
// binding again, its visibility by the renderers under it, the stored
// layout with version 2's physics flag, its bool and trigger parameters
// with their result codes and messages, the state queries of its layers,
// its state-machine behaviours cloned unless shared and their messages,
// seeking its memory back to a recorded frame, and mapping skinned meshes'
// bones onto its avatar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Managed/Engine/Animator.h"
#include "Managed/Engine/StateMachineBehaviour.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/BuiltinNames.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/StateMachineBehaviourDispatch.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tests/Runtime/Animation/Binding/AnimatorClassRegistration.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"
#include "Tests/Runtime/Animation/StoredAvatarLayout.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace animator_component_tests
{
// A state's script behaviour that each animator runs a copy of, and one
// that all animators share.
class ServeGreeting : public MoxelEngine::StateMachineBehaviour
{
};
class SharedGreeting : public MoxelEngine::StateMachineBehaviour
{
};

// Behaviours that note their messages in the journal: one that throws on
// entering its state, and one that deactivates and reactivates the
// animator it is told of, which rebuilds the animator's behaviours.
class NotingGreeting : public MoxelEngine::StateMachineBehaviour
{
public:
    void OnStateEnter(MoxelEngine::Animator*, MoxelEngine::AnimatorStateInfo info, int32_t layer) override
    {
        // Writes the message as "enter", the state's full path hash and the layer, so entering
        // state 77 on layer 0 leaves "enter 77 0". The tests compare these strings whole, so a
        // change of the format has to be made in their expected journals too.
        Note("enter " + std::to_string(info.fullPathHash()) + " " + std::to_string(layer));
    }
    void OnStateMachineEnter(MoxelEngine::Animator*, int32_t pathHash) override
    {
        Note("machine " + std::to_string(pathHash));
    }
};
class ThrowingGreeting : public MoxelEngine::StateMachineBehaviour
{
public:
    void OnStateEnter(MoxelEngine::Animator*, MoxelEngine::AnimatorStateInfo, int32_t) override
    {
        // The note goes in before the exception is raised, so the journal shows that the behaviour
        // was reached even though its call never returns normally.
        Note("throw");
        ostrac::Raise<ostrac::ArgumentException>("no greeting");
    }
};
class ReactivatingGreeting : public MoxelEngine::StateMachineBehaviour
{
public:
    void OnStateEnter(MoxelEngine::Animator*, MoxelEngine::AnimatorStateInfo, int32_t) override
    {
        Note("reactivate");
        // Deactivation clears the evaluation data and with it the clones made for the binding,
        // this running behaviour's among them. Binding explicitly afterwards makes sure that a
        // fresh binding exists when the dispatch regains control, so a stale walk cannot be told
        // merely by missing memory.
        s_Animator->GetGameObject().SetActive(false);
        s_Animator->GetGameObject().SetActive(true);
        s_Animator->CreateEvaluationData();
    }
    // The native animator to reactivate, since the managed one passed to the message is ignored. A
    // test has to set it before the message is sent, as it is dereferenced without a check, and
    // puts it back to null when done.
    static inline Animator* s_Animator = nullptr;
};
}  // namespace animator_component_tests

OSTRAC_GAME_CLASS(animator_component_tests::ServeGreeting, MoxelEngine::StateMachineBehaviour) {}
OSTRAC_GAME_CLASS(animator_component_tests::SharedGreeting, MoxelEngine::StateMachineBehaviour)
{
    // Sharing is a matter of this attribute on the registered class, not of anything in the C++
    // type: without it a binding would clone this behaviour just as it does ServeGreeting.
    klass.Attribute<MoxelEngine::SharedBetweenAnimatorsAttribute>();
}
OSTRAC_GAME_CLASS(animator_component_tests::NotingGreeting, MoxelEngine::StateMachineBehaviour) {}
OSTRAC_GAME_CLASS(animator_component_tests::ThrowingGreeting, MoxelEngine::StateMachineBehaviour) {}
OSTRAC_GAME_CLASS(animator_component_tests::ReactivatingGreeting, MoxelEngine::StateMachineBehaviour) {}

namespace animator_component_tests
{
using controller_fixtures::OneLayerController;

// The parameter IDs, the serve state's full path ID and the state machine's path are arbitrary but
// distinct, so a lookup by the wrong kind of ID finds nothing. 78, one above the serve state's ID,
// is used as its name ID and in places as a path that has no behaviours.
constexpr uint32_t kSpeedID = 11;
constexpr uint32_t kServeID = 12;
constexpr uint32_t kOpenID = 13;
constexpr uint32_t kServeStateID = 77;
constexpr uint32_t kMachinePath = 55;

// A controller of two states whose parameters are a float (speed), two
// triggers of which the second shares the first's ID (serve), and a bool
// (open); a second layer follows the first's state machine.
struct ClerkController
{
    OneLayerController built{2};

    ClerkController()
    {
        kinetra::ControllerConstant& constant = built.constant;
        // An entry is an ID, a type and an index into the array for that type. Triggers and bools
        // share one array: the two serve triggers take m_BoolValues[0] and [1] and open takes [2],
        // while speed is m_FloatValues[0].
        constant.m_Values = valuesets::ConstantOf({{kSpeedID, kinetra::kFloatValueType, 0},
                                                   {kServeID, kinetra::kTriggerValueType, 0},
                                                   {kServeID, kinetra::kTriggerValueType, 1},
                                                   {kOpenID, kinetra::kBoolValueType, 2}},
                                                  built.arena);
        // The default array is sized from m_Values, so the parameters have to be laid out before
        // it is made. The two defaults set next differ from zero and false, which lets a test tell
        // a copied default from memory that was merely cleared.
        constant.m_DefaultValues = kinetra::MakeValueArray(*constant.m_Values, built.arena);
        constant.m_DefaultValues->m_FloatValues[0] = 0.5f;
        constant.m_DefaultValues->m_BoolValues[2] = true;
        // Makes layer 1 a valid index whose state queries nevertheless answer false, in contrast
        // to layer 2, which is out of range and reported as an error.
        built.SetLayerCount(2, NewInArena<kinetra::LayerConstant>(built.arena));
        constant.m_LayerArray[0]->m_DefaultWeight = 1.0f;
        // State 1 gets the IDs here and state 0 is left as built; the test that needs behaviours
        // on the default state moves the serve ID over to state 0 itself.
        built.State(1).m_FullPathID = kServeStateID;
        built.State(1).m_NameID = kServeStateID + 1;
        built.State(1).m_Loop = true;
    }
};

class AnimatorComponent : public DeliveryTest
{
protected:
    // The classes have to be registered before any object of theirs is produced, and the
    // controller has to exist before the animator can be given it. A test body therefore starts
    // with an active animator already bound to m_Controller, without an avatar asset.
    AnimatorComponent()
    {
        RegisterAnimatorClassesForTest();
        Animator::InitializeClass();
        m_Controller = MakeController(m_Clerk);
        m_Animator = static_cast<Animator*>(AddComponent(MakeGameObject("Clerk"), Animator::kClassID, nullptr));
        m_Animator->SetRuntimeAnimatorController(m_Controller);
        m_Animator->CreateEvaluationData();
        // Subscribed after the first binding, so nothing done while setting up is counted. The
        // function and the pointer together identify the subscription and are given again to
        // remove it.
        m_Animator->AddEvent(&CountClearedEvents, &m_ClearedEvents);
    }
    // Takes things down from the user to the used: the counter is unsubscribed first, then the
    // animator lets go of its avatar and its binding, and after that the behaviours, avatars and
    // controllers are destroyed. A binding still in place would refer to the controller's clip
    // bindings and the avatar's constant after they were gone.
    ~AnimatorComponent() override
    {
        m_Animator->RemoveEvent(&CountClearedEvents, &m_ClearedEvents);
        m_Animator->SetAvatar(nullptr);
        m_Animator->ClearEvaluationData();
        for (MonoBehaviour* behaviour : m_Behaviours)
            DestroySingleObject(behaviour);
        for (Avatar* avatar : m_Avatars)
            DestroySingleObject(avatar);
        for (AnimatorController* controller : m_Controllers)
            DestroySingleObject(controller);
        Animator::CleanupClass();
    }

    // An avatar named `name` over the constant that `build` makes in its
    // arena, destroyed with the fixture.
    template <class Build>
    Avatar* MakeAvatar(const char* name, const Build& build)
    {
        Avatar* avatar = ProduceObject<Avatar>();
        avatar->SetName(name);
        // The arguments are evaluated before the adoption, so `build` fills the arena that
        // ResetArena hands out and the same avatar then adopts the constant lying in it.
        avatar->AdoptConstant(build(avatar->ResetArena(0)), 0, {});
        m_Avatars.push_back(avatar);
        return avatar;
    }

    // A script behaviour of the class, not in any scene.
    MonoBehaviour* MakeBehaviour(ostrac::Class* klass)
    {
        MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
        behaviour->Reset();
        behaviour->SetClass(klass);
        // An EXPECT rather than an ASSERT, because a fatal assertion returns without a value and
        // so cannot stand in a function that returns one.
        EXPECT_NE(nullptr, behaviour->GetInstance());
        // Ownership passes to the fixture here: a test must not destroy a behaviour that it got
        // from this method, or the destructor would destroy it a second time.
        m_Behaviours.push_back(behaviour);
        return behaviour;
    }

    // Gives the controller the behaviours, all of them run by the serve
    // state of layer 0 and by the state machine path kMachinePath, and binds.
    void RunBehaviours(const std::vector<MonoBehaviour*>& behaviours)
    {
        // Behaviours are found in two steps: a key of path and layer gives a range, and the range
        // selects entries of an index array that point into the behaviour list. Here the indices
        // are the identity, so two behaviours give indices 0 and 1 and the range {0, 2} for both
        // keys.
        std::vector<PPtr<MonoBehaviour>> listed;
        StateMachineBehaviourVectorDescription description;
        for (MonoBehaviour* behaviour : behaviours)
        {
            // The size is taken before the behaviour is appended, so it is the index that the
            // behaviour is about to get.
            description.m_StateMachineBehaviourIndices.push_back(static_cast<uint32_t>(listed.size()));
            listed.emplace_back(behaviour->GetInstanceID());
        }
        const StateRange all{0, static_cast<uint32_t>(listed.size())};
        description.m_StateMachineBehaviourRanges.entries = {{StateKey{kMachinePath, 0}, all},
                                                             {StateKey{kServeStateID, 0}, all}};
        m_Controller->SetStateMachineBehaviours(listed);
        m_Controller->SetStateMachineBehaviourDescription(std::move(description));
        // Binding comes last because the animator's copies of unshared behaviours are made while
        // binding; a binding from before these calls would not have the new ones.
        m_Animator->CreateEvaluationData();
    }

    AnimatorController* MakeController(ClerkController& source)
    {
        AnimatorController* controller = ProduceObject<AnimatorController>();
        // The constant is in place before AwakeFromLoad is called, and the controller is recorded
        // for the destructor, so callers never destroy it themselves.
        controller->SetController(&source.built.constant, AnimationClipList(2));
        controller->AwakeFromLoad(0);
        m_Controllers.push_back(controller);
        return controller;
    }

    static void CountClearedEvents(void* userData, Object*, int eventCode)
    {
        // Other events arrive through the same callback and are ignored; the user data is the
        // address of m_ClearedEvents, passed as a plain pointer.
        if (eventCode == Animator::kEvaluationClearedEvent)
            ++*static_cast<int*>(userData);
    }

    kinetra::StateMachineMemory& Machine() const
    {
        // Looks the memory up anew on each call. Binding again and seeking both put other memory
        // in place, so a reference kept across either would point at the old one; call this again
        // instead.
        return *m_Animator->GetEvaluationData().memory->m_ControllerMemory->m_StateMachineMemory[0];
    }

    // A member rather than a local of the constructor, so the arena with the constant outlives the
    // destructor's body, in which m_Controller is still being destroyed.
    ClerkController m_Clerk;
    std::vector<Avatar*> m_Avatars;
    std::vector<MonoBehaviour*> m_Behaviours;
    std::vector<AnimatorController*> m_Controllers;
    AnimatorController* m_Controller = nullptr;
    Animator* m_Animator = nullptr;
    int m_ClearedEvents = 0;
};

TEST_F(AnimatorComponent, ABindingHoldsTheControllerMemoryWithItsParametersAtTheirDefaults)
{
    Animator& animator = *m_Animator;
    ASSERT_TRUE(animator.HasEvaluationMemory());
    EXPECT_FALSE(animator.IsHuman());
    const AnimatorEvaluationData& data = animator.GetEvaluationData();
    // No avatar was set, so the binding made an avatar constant of its own and is responsible for
    // it. With an avatar it uses that avatar's constant instead.
    EXPECT_TRUE(data.ownsAvatarConstant);
    EXPECT_EQ(animator.GetGameObject().QueryTransform(), data.root);
    // The same pointer, not an equal copy: a change to the controller's clip bindings is seen by
    // the binding at once, which the test of curve-driven parameters relies on.
    EXPECT_EQ(m_Controller->GetClipBindings(), data.clipBindings);
    const kinetra::ControllerMemory& memory = *data.memory->m_ControllerMemory;
    EXPECT_EQ(2u, memory.GetLayerCount());
    EXPECT_EQ(1.0f, memory.m_LayerWeights[0]);
    EXPECT_EQ(0.5f, memory.m_Values->m_FloatValues[0]);
    EXPECT_TRUE(memory.m_Values->m_BoolValues[2]);
    // The lookup by ID lands on the first serve entry, whose default was left false; the one true
    // default in the array belongs to open at index 2.
    EXPECT_FALSE(animator.GetTrigger(kServeID));
    // A generic avatar without root motion bone needs neither motion nor pose.
    EXPECT_TRUE(memory.m_BlendingStateArray[0].m_MotionBlending.IsNull());
    EXPECT_TRUE(memory.m_BlendingStateArray[0].m_HumanPoseBlending.IsNull());
}

// The avatar's skeleton (a root and "Hips" below it) sits two levels below
// the animator's object; once its names match nothing, the animator's own
// transform is the root.
TEST_F(AnimatorComponent, TheBindingRootIsFoundTwoLevelsDownOrIsTheAnimatorsOwn)
{
    Transform& clerk = *m_Animator->GetGameObject().QueryTransform();
    Transform* parent = &clerk;
    for (const char* name : {"Model", "Armature", "Hips"})
    {
        Transform& child = *MakeGameObject(name).QueryTransform();
        SetParent(child, parent, false);
        parent = &child;
    }
    // After the loop `parent` is the innermost object, Hips, so its parent is Armature, two levels
    // below Clerk. That is the object expected as root when the skeleton's names match.
    Transform& armature = *parent->GetParent();
    for (const auto& [hipsPath, expected] :
         {std::pair<const char*, Transform*>{"Hips", &armature}, std::pair<const char*, Transform*>{"Tail", &clerk}})
    {
        SCOPED_TRACE(hipsPath);
        // The init capture copies hipsPath into a variable of its own, since a structured binding
        // cannot be captured directly in C++17.
        Avatar* avatar = MakeAvatar("Figure", [hipsPath = hipsPath](kinetra::memory::ChainedAllocator& arena) {
            kinetra::AvatarConstant* constant = MakeTestAvatarConstant(arena, 2);
            // The skeleton's node IDs and its name IDs are separate arrays and both have to be
            // filled. In the second round "Tail" replaces "Hips" in both, and as no object has
            // that name the search fails and falls back to Clerk.
            constant->m_AvatarSkeleton->m_ID[0] = kinetra::NameID("");
            constant->m_AvatarSkeleton->m_ID[1] = kinetra::NameID(hipsPath);
            EXPECT_TRUE(constant->m_SkeletonNameIDArray.Resize(arena, 2));
            constant->m_SkeletonNameIDArray[0] = kinetra::NameID("Armature");
            constant->m_SkeletonNameIDArray[1] = kinetra::NameID(hipsPath);
            return constant;
        });
        m_Animator->SetAvatar(avatar);
        // The root is chosen while binding, so the new avatar has an effect on it only once the
        // animator is bound again.
        ASSERT_TRUE(m_Animator->EnsureEvaluationData());
        EXPECT_EQ(expected, m_Animator->GetEvaluationData().root);
    }
}

// Bones map by their IDs onto the skeleton of an optimized animator's
// avatar (nodes 100, 101, 102), which the mapping binds when unbound.
TEST_F(AnimatorComponent, BonesMapOntoTheSkeletonOfAnOptimizedAnimatorsAvatar)
{
    KinetraAnimation module;
    // A marker for slots that were not written. It has to differ from the node indices 0 to 2 and
    // from kMissingBoneIndex, or the checks below could not tell the cases apart.
    constexpr uint16_t kUntouched = 77;
    uint16_t indices[3] = {kUntouched, kUntouched, kUntouched};
    // The animator's own empty avatar has no skeleton; with its hierarchy
    // an animator maps nothing. Neither says why.
    m_Animator->SetHasTransformHierarchy(false);
    // With no bones and a count of 0 the call writes nothing and only answers whether a mapping is
    // possible at all.
    EXPECT_FALSE(module.GetSkeletonIndices(*m_Animator, nullptr, 0, indices));
    Avatar* avatar =
        MakeAvatar("Hero", [](kinetra::memory::ChainedAllocator& arena) { return MakeTestAvatarConstant(arena, 3); });
    m_Animator->SetAvatar(avatar);
    m_Animator->SetHasTransformHierarchy(true);
    EXPECT_FALSE(module.GetSkeletonIndices(*m_Animator, nullptr, 0, indices));
    EXPECT_TRUE(Reports().empty());

    m_Animator->SetHasTransformHierarchy(false);
    // Establishes that the animator is unbound at this point, so the avatar constant found after
    // the next call can only have come from the mapping itself.
    ASSERT_EQ(nullptr, m_Animator->GetEvaluationData().avatarConstant);
    EXPECT_TRUE(module.GetSkeletonIndices(*m_Animator, nullptr, 0, indices));
    EXPECT_EQ(avatar->GetAvatarConstant(), m_Animator->GetEvaluationData().avatarConstant);
    // The result is the position of each ID in the skeleton, in the order asked for: 102 is node 2
    // and 100 is node 0.
    const uint32_t known[] = {102, 100};
    EXPECT_TRUE(module.GetSkeletonIndices(*m_Animator, known, 2, indices));
    EXPECT_EQ(2, indices[0]);
    EXPECT_EQ(0, indices[1]);

    // The first missing bone ends the mapping with the avatar's name.
    const uint32_t bones[] = {101, 99, 100};
    std::fill(std::begin(indices), std::end(indices), kUntouched);
    EXPECT_FALSE(module.GetSkeletonIndices(*m_Animator, bones, 3, indices));
    EXPECT_EQ(1, indices[0]);
    EXPECT_EQ(KinetraAnimation::kMissingBoneIndex, indices[1]);
    EXPECT_EQ(kUntouched, indices[2]);
    // The message is filed under the avatar's instance ID, not the animator's, although the
    // animator was the one asked.
    EXPECT_TRUE(Reported("The input bones do not match the skeleton of the Avatar(Hero).\nPlease check if the "
                         "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                         "SkinnedMeshRenderer.",
                         avatar->GetInstanceID()));
}

TEST_F(AnimatorComponent, AMovedTransformReachesTheAvatarTransformByItsChangeBits)
{
    Transform& transform = *m_Animator->GetGameObject().QueryTransform();
    transform.SetPosition(Vector3f(1, 2, 3));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    kinetra::math::xform& avatar = m_Animator->GetEvaluationData().memory->m_AvatarX;
    // The transform has already been moved and scaled, yet the avatar's copy takes over just the
    // parts whose bits are passed. The rotation bit leaves its position at 0 and its scale at 1,
    // and the position bit then brings z to 3 while the scale still waits for its own.
    m_Animator->OnTransformChanged(kRotationChanged);
    EXPECT_EQ(0.0f, avatar.t.x);
    EXPECT_EQ(1.0f, avatar.s.x);
    m_Animator->OnTransformChanged(kPositionChanged);
    EXPECT_EQ(3.0f, avatar.t.z);
    EXPECT_EQ(1.0f, avatar.s.x);
    m_Animator->OnTransformChanged(kScaleChanged);
    EXPECT_EQ(2.0f, avatar.s.y);
    // The scale has a fourth component that the transform does not supply; it stays 1 rather than
    // taking part in the copy.
    EXPECT_EQ(1.0f, avatar.s.w);
}

TEST_F(AnimatorComponent, EachChangeUnbindsOnceAndTheNextEnsureBindsAgain)
{
    ClerkController other;
    AnimatorController* second = MakeController(other);
    struct Case
    {
        // `what` names the case in failure traces. The changes are lambdas without captures, which
        // convert to plain function pointers, so everything they act on comes in through the
        // parameters.
        const char* what;
        void (*change)(Animator&, AnimatorController& controller, AnimatorController& second);
    };
    const Case cases[] = {
        {"a controller change", [](Animator& animator, AnimatorController&,
                                   AnimatorController& next) { animator.SetRuntimeAnimatorController(&next); }},
        {"deactivation", [](Animator& animator, AnimatorController&,
                            AnimatorController&) { animator.GetGameObject().SetActive(false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Brings the animator back to a bound, active state with the first controller, because the
        // case before may have left it with the second one. Without this a change might find
        // nothing to undo and clear no binding.
        m_Animator->SetRuntimeAnimatorController(m_Controller);
        m_Animator->GetGameObject().SetActive(true);
        ASSERT_TRUE(m_Animator->EnsureEvaluationData());
        // The generation lets a holder of an old binding notice that it is stale: after the change
        // it must differ, even though the animator may be bound again later.
        const uint32_t generation = m_Animator->GetBindingGeneration();
        m_ClearedEvents = 0;
        c.change(*m_Animator, *m_Controller, *second);
        EXPECT_FALSE(m_Animator->HasEvaluationMemory());
        // At least one clearing is asked for; a change that clears more than once passes as well.
        EXPECT_LE(1, m_ClearedEvents);
        EXPECT_NE(generation, m_Animator->GetBindingGeneration());
        // Needed for the deactivation case, which left the object inactive; after a controller
        // change the object is active already.
        m_Animator->GetGameObject().SetActive(true);
        EXPECT_TRUE(m_Animator->EnsureEvaluationData());
    }
}

TEST_F(AnimatorComponent, WithoutAControllerOnlyTheAvatarHalfIsBoundAndItLeavesTheLists)
{
    m_Animator->AddToManager();
    // Index 0 shows that the animator is the first in the manager's normal list, and -1 below
    // stands for not being listed. Taking the controller away is enough to remove it, with no
    // explicit call.
    ASSERT_EQ(0, m_Animator->GetNormalListIndex());
    m_Animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(-1, m_Animator->GetNormalListIndex());
    // False here does not mean that nothing was bound: the avatar's memory exists, but there is no
    // controller memory for parameters and states. Code that needs those has to go by this answer
    // and not by the memory pointer.
    EXPECT_FALSE(m_Animator->EnsureEvaluationData());
    EXPECT_NE(nullptr, m_Animator->GetEvaluationData().memory);
    EXPECT_EQ(Animator::kParameterNoEvaluationMemory, m_Animator->SetTrigger(kServeID));
    AnimatorStateInfo info;
    EXPECT_FALSE(m_Animator->GetStateInfo(0, Animator::kCurrentState, info));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnimatorComponent, ParameterWritesAnswerTheirResultCodes)
{
    // The trigger ID that appears twice writes its first entry.
    EXPECT_EQ(Animator::kParameterOK, m_Animator->SetTrigger(kServeID));
    // This reference stays good for the whole test because nothing below binds again or seeks; the
    // later checks see writes through it directly.
    const kinetra::ValueArray& values = *m_Animator->GetEvaluationData().memory->m_ControllerMemory->m_Values;
    EXPECT_TRUE(values.m_BoolValues[0]);
    EXPECT_FALSE(values.m_BoolValues[1]);
    EXPECT_TRUE(m_Animator->GetTrigger(kServeID));
    // Open is a bool, not a trigger, and the trigger call accepts it since both kinds lie in the
    // bool array. Its default was true, so finding false proves that a write took place.
    EXPECT_EQ(Animator::kParameterOK, m_Animator->ResetTrigger(kOpenID));
    EXPECT_FALSE(values.m_BoolValues[2]);
    // A float through the trigger calls is left as it was.
    EXPECT_EQ(Animator::kParameterMismatchType, m_Animator->SetTrigger(kSpeedID));
    EXPECT_EQ(0.5f, values.m_FloatValues[0]);
    EXPECT_EQ(Animator::kParameterDoesNotExist, m_Animator->SetTrigger(99));

    // A parameter a curve drives.
    kinetra::ControllerClipBindings& clips = *m_Controller->GetClipBindings()->clipBindings;
    // Parameter 3 is open, the last of the four entries. An index of 0 marks it as driven by the
    // first curve value and -1 as driven by none. It is put back because the cases below expect
    // writes to open to succeed.
    ASSERT_EQ(4u, clips.parameterCount);
    clips.parameterFloatIndex[3] = 0;
    EXPECT_EQ(Animator::kParameterControlledByCurve, m_Animator->SetTrigger(kOpenID));
    clips.parameterFloatIndex[3] = -1;

    struct Case
    {
        Animator::RecorderMode mode;
        float speed;
        Animator::ParameterStatus status;
    };
    // Playing back refuses writes at any speed tried here, and recording does so when the speed is
    // negative, as time then runs backwards. Recording at speed 1 accepts them. The parameter and
    // call are the same in all three, so the mode and the sign of the speed alone decide.
    for (const Case c : {Case{Animator::kRecorderPlayback, 1.0f, Animator::kParameterPlayingBack},
                         Case{Animator::kRecorderRecording, -1.0f, Animator::kParameterPlayingBack},
                         Case{Animator::kRecorderRecording, 1.0f, Animator::kParameterOK}})
    {
        SCOPED_TRACE(c.mode);
        m_Animator->SetRecorderMode(c.mode);
        m_Animator->SetSpeed(c.speed);
        EXPECT_EQ(c.status, m_Animator->SetTrigger(kOpenID));
    }
}

TEST_F(AnimatorComponent, ParameterErrorsWarnWithTheirOwnTexts)
{
    struct Case
    {
        Animator::ParameterStatus status;
        const char* text;
    };
    const Case cases[] = {
        {Animator::kParameterMismatchType, "Parameter type 'Serve' does not match."},
        {Animator::kParameterDoesNotExist, "Parameter 'Serve' does not exist."},
        {Animator::kParameterControlledByCurve, "Parameter 'Serve' is controlled by a curve."},
    };
    for (const Case& c : cases)
    {
        // Cleared before each case so that a text left over from the previous one cannot satisfy
        // the check.
        m_Log.Clear();
        m_Animator->ReportParameterError(c.status, "Serve");
        EXPECT_TRUE(Reported(c.text, m_Animator->GetInstanceID())) << c.text;
    }
    m_Log.Clear();
    // These statuses are not mistakes in the name or type of the parameter, apart from OK being no
    // error at all, and they pass without a message.
    for (Animator::ParameterStatus silent :
         {Animator::kParameterOK, Animator::kParameterNoEvaluationMemory, Animator::kParameterPlayingBack})
        m_Animator->ReportParameterError(silent, "Serve");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnimatorComponent, StateQueriesReadEachSideOfTheLayersStateMachine)
{
    kinetra::StateMachineMemory& machine = Machine();
    // The memory is written by hand and no frame is evaluated, so the queries are checked against
    // exactly these values. Previous time is read back as normalized time and duration as length,
    // while IDs and looping come from the state's constant: index 1 gives 77, 78 and loop 1.
    machine.m_CurrentStateIndex = 1;
    machine.m_CurrentStatePreviousTime = 0.25f;
    machine.m_CurrentStateDuration = 2.0f;
    machine.m_ExitStateIndex = 1;
    machine.m_ExitStateDuration = 3.0f;

    AnimatorStateInfo info;
    ASSERT_TRUE(m_Animator->GetStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(int32_t(kServeStateID), info.m_FullPath);
    EXPECT_EQ(int32_t(kServeStateID + 1), info.m_Name);
    EXPECT_EQ(0.25f, info.m_NormalizedTime);
    EXPECT_EQ(2.0f, info.m_Length);
    EXPECT_EQ(1, info.m_Loop);
    // The next state exists only in a transition; the exit state is at its end.
    EXPECT_FALSE(m_Animator->GetStateInfo(0, Animator::kNextState, info));
    EXPECT_FALSE(m_Animator->IsInTransition(0));
    ASSERT_TRUE(m_Animator->GetStateInfo(0, Animator::kExitState, info));
    // No time was set for the exit state; the query supplies 1 by itself, since an exited state
    // counts as finished. Its index and length do come from the memory.
    EXPECT_EQ(1.0f, info.m_NormalizedTime);
    EXPECT_EQ(3.0f, info.m_Length);
    machine.m_InTransition = true;
    machine.m_NextStateIndex = 0;
    machine.m_NextStatePreviousTime = 0.5f;
    EXPECT_TRUE(m_Animator->IsInTransition(0));
    ASSERT_TRUE(m_Animator->GetStateInfo(0, Animator::kNextState, info));
    EXPECT_EQ(0.5f, info.m_NormalizedTime);
    // Searches by full path instead of by side: 77 is found as state 1 is current, while 5 belongs
    // to none of the states in play.
    EXPECT_TRUE(m_Animator->FindStateInfo(0, int32_t(kServeStateID), info));
    EXPECT_FALSE(m_Animator->FindStateInfo(0, 5, info));

    // A state index past the machine's states answers nothing.
    machine.m_CurrentStateIndex = 9;
    EXPECT_FALSE(m_Animator->GetStateInfo(0, Animator::kCurrentState, info));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AnimatorComponent, ALayerOutsideTheControllerIsAnErrorOneWithoutStateMachineAnswersFalse)
{
    AnimatorStateInfo info;
    // A marker to prove at the end that none of the failing queries wrote to the caller's
    // structure.
    info.m_Length = 42.0f;
    EXPECT_FALSE(m_Animator->GetStateInfo(1, Animator::kCurrentState, info));
    EXPECT_FALSE(m_Animator->IsInTransition(1));
    EXPECT_TRUE(Reports().empty());
    // With two layers, 2 is the first index past the end and -1 the nearest below the start; both
    // limits are checked.
    EXPECT_FALSE(m_Animator->GetStateInfo(2, Animator::kCurrentState, info));
    EXPECT_FALSE(m_Animator->GetStateInfo(-1, Animator::kCurrentState, info));
    EXPECT_TRUE(Reported("Invalid Layer Index", m_Animator->GetInstanceID()));
    EXPECT_EQ(42.0f, info.m_Length);
}

TEST_F(AnimatorComponent, SeekingPutsTheMemoryBackIntoARecordedFrame)
{
    AvatarPlayback& recorder = m_Animator->GetRecorder();
    // The limit of 3 leaves room for both frames recorded below, so neither pushes the other out.
    recorder.SetFrameLimit(3);
    for (uint32_t state : {0u, 1u})
    {
        // The state index serves as the frame's label: the first frame holds state 0 and the
        // second state 1. With 0.5 seconds each they cover 0 to 0.5 and 0.5 to 1.
        Machine().m_CurrentStateIndex = state;
        recorder.RecordFrame(*m_Animator->GetEvaluationData().memory, 0.5f);
    }
    EXPECT_EQ(0u, m_Animator->GetEvaluationData().memoryBlobSize);
    // 0.25 lies in the first frame, hence state 0 and a remainder of 0.25 into that frame. 0.75
    // further down falls into the second. The first seek also replaces the bound memory with one
    // flat block, which the blob size going from 0 to nonzero shows.
    m_Animator->SeekPlaybackMemory(0.25f);
    EXPECT_NE(0u, m_Animator->GetEvaluationData().memoryBlobSize);
    EXPECT_EQ(0u, Machine().m_CurrentStateIndex);
    EXPECT_EQ(0.25f, m_Animator->GetPlaybackTime());
    EXPECT_EQ(0.25f, m_Animator->GetPlaybackRemainder());
    m_Animator->SeekPlaybackMemory(0.75f);
    EXPECT_EQ(1u, Machine().m_CurrentStateIndex);
    // The flat memory still takes parameter writes.
    EXPECT_EQ(Animator::kParameterOK, m_Animator->SetTrigger(kServeID));
    EXPECT_TRUE(m_Animator->GetTrigger(kServeID));

    // Unbinding forgets the frames, which have the old binding's layout.
    m_Animator->ClearEvaluationData();
    EXPECT_TRUE(recorder.IsEmpty());
    ASSERT_TRUE(m_Animator->EnsureEvaluationData());
    // With no frames recorded, seeking has nothing to restore: the time reads 0 rather than 0.5
    // and the memory stays as the binding made it.
    m_Animator->SeekPlaybackMemory(0.5f);
    EXPECT_EQ(0.0f, m_Animator->GetPlaybackTime());
    EXPECT_EQ(0u, m_Animator->GetEvaluationData().memoryBlobSize);
}

TEST_F(AnimatorComponent, UnsharedBehavioursAreClonedForTheBindingAndSharedOnesAreNot)
{
    std::vector<MonoBehaviour*> originals;
    // Made here and not by MakeBehaviour, because this test destroys the originals itself at the
    // end.
    for (ostrac::Class* klass : {ostrac::ClassOf<ServeGreeting>(), ostrac::ClassOf<SharedGreeting>()})
    {
        MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
        behaviour->Reset();
        behaviour->SetClass(klass);
        ASSERT_NE(nullptr, behaviour->GetInstance());
        originals.push_back(behaviour);
    }
    // The third entry is a null reference. It keeps its place in the instance list as 0, so the
    // indices of a behaviour description still point at the right entries.
    m_Controller->SetStateMachineBehaviours({PPtr<MonoBehaviour>(originals[0]->GetInstanceID()),
                                             PPtr<MonoBehaviour>(originals[1]->GetInstanceID()),
                                             PPtr<MonoBehaviour>()});
    m_Animator->CreateEvaluationData();

    const std::vector<int32_t> instances = m_Animator->GetBehaviourInstances();
    ASSERT_EQ(3u, instances.size());
    auto* clone = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(instances[0]));
    ASSERT_NE(nullptr, clone);
    // The clone is a separate object of the same class with the hide flags of behaviour instances;
    // the shared behaviour appears under its original's own ID.
    EXPECT_NE(originals[0], clone);
    EXPECT_EQ(ostrac::ClassOf<ServeGreeting>(), clone->GetClass());
    EXPECT_EQ(Animator::kBehaviourInstanceHideFlags, clone->GetHideFlags());
    EXPECT_EQ(originals[1]->GetInstanceID(), instances[1]);
    EXPECT_EQ(0, instances[2]);

    // The clone goes with the binding; the controller's own behaviours stay.
    m_Animator->ClearEvaluationData();
    EXPECT_TRUE(m_Animator->GetBehaviourInstances().empty());
    // The ID no longer resolves, so the clone was destroyed and not just dropped from the list.
    EXPECT_EQ(nullptr, InstanceIDToObject(instances[0]));
    for (MonoBehaviour* original : originals)
    {
        EXPECT_EQ(original, InstanceIDToObject(original->GetInstanceID()));
        DestroySingleObject(original);
    }
}

// Each behaviour listed for a state runs its message; one that throws is
// logged and the next still runs.
TEST_F(AnimatorComponent, BehavioursOfAStateRunTheirMessageEachPastAThrowingOne)
{
    MonoBehaviour* throwing = MakeBehaviour(ostrac::ClassOf<ThrowingGreeting>());
    RunBehaviours({throwing, MakeBehaviour(ostrac::ClassOf<NotingGreeting>())});
    // Cleared after binding, so the journal holds just what the messages sent below cause.
    Journal().clear();
    BehaviourSenderContext context;
    // The context is tied to the binding that exists now, so it has to be initialized after
    // RunBehaviours has bound the animator.
    context.Init(*m_Animator);
    AnimatorStateInfo info;
    // The behaviours are looked up by full path and layer; the other fields are just passed along
    // to them, so they can keep their defaults.
    info.m_FullPath = static_cast<int32_t>(kServeStateID);
    // True says that behaviours were found and run, not that all of them succeeded: the throwing
    // one comes first and the answer is still true.
    EXPECT_TRUE(SendStateMessage(context, info, 0, kinetra::kOnStateEnter));
    EXPECT_EQ(std::vector<std::string>({"throw", "enter 77 0"}), Journal());
    // The exception is logged once.
    EXPECT_EQ(1u, m_Log.Count("no greeting"));

    // The state machine's key is its path on layer 0; a state not listed
    // and a layer not listed run nothing.
    Journal().clear();
    EXPECT_TRUE(SendStateMachineMessage(context, kMachinePath, kinetra::kOnStateMachineEnter));
    EXPECT_EQ(std::vector<std::string>({"machine 55"}), Journal());
    EXPECT_FALSE(SendStateMessage(context, info, 1, kinetra::kOnStateEnter));
    info.m_FullPath = 78;
    EXPECT_FALSE(SendStateMessage(context, info, 0, kinetra::kOnStateEnter));
    // The dispatch through the animator is the same.
    m_Animator->SendStateMachineMessage(kMachinePath, kinetra::kOnStateMachineEnter);
    // Exactly two entries, one from the direct call and one from this dispatch, so the two refused
    // messages in between ran nothing.
    EXPECT_EQ(std::vector<std::string>({"machine 55", "machine 55"}), Journal());
}

TEST_F(AnimatorComponent, TheFrameEntersTheDefaultStateAndSendsItsBehavioursTheirEnterOnce)
{
    // The default state is state 0, so it takes the ID that the behaviours are listed under, and
    // state 1 moves on to 78 to keep the two apart. This is done before RunBehaviours binds the
    // animator again.
    m_Clerk.built.State(0).m_FullPathID = kServeStateID;
    m_Clerk.built.State(1).m_FullPathID = kServeStateID + 1;
    RunBehaviours({MakeBehaviour(ostrac::ClassOf<NotingGreeting>())});
    ASSERT_TRUE(m_Animator->CanEvaluate());
    Journal().clear();
    Animator* animators[] = {m_Animator};
    for (int frame = 0; frame < 3; ++frame)
    {
        // A frame in two calls: the first runs the evaluation without writing and the second the
        // writing without evaluating. Three frames with a single "enter" show that the entry
        // belongs to the first advance and is not repeated while the state stays current.
        UpdateAnimators(animators, 1, true, false, 0.1f, 0.1f);
        UpdateAnimators(animators, 1, false, true, 0.1f, 0.1f);
    }
    EXPECT_EQ(std::vector<std::string>({"enter 77 0"}), Journal());
    // This is the controller memory's record of having advanced. The avatar memory has a field of
    // the same name, which is cleared by the first write instead.
    EXPECT_EQ(kinetra::kControllerAdvanced, m_Animator->GetEvaluationData().memory->m_ControllerMemory->m_FirstEval);
}

TEST_F(AnimatorComponent, ACompletelyCulledAnimatorEvaluatesUntilItsFirstWriteAndThenOnlyWhenSeen)
{
    m_Animator->SetCullingMode(Animator::kCullCompletely);
    m_Animator->RefreshVisibility();
    // The animator has no renderer, so with culling on nothing can make it visible until the test
    // says so.
    ASSERT_FALSE(m_Animator->IsVisible());
    Animator* animators[] = {m_Animator};
    // Returns the current state's time after a whole frame; it grows when the state machine was
    // evaluated and stands still when the animator was skipped.
    auto frame = [&] {
        UpdateAnimators(animators, 1, true, false, 0.1f, 0.1f);
        UpdateAnimators(animators, 1, false, true, 0.1f, 0.1f);
        return Machine().m_CurrentStatePreviousTime;
    };
    // Never written, it keeps evaluating.
    const float first = frame();
    const float second = frame();
    EXPECT_GT(second, first);
    EXPECT_TRUE(m_Animator->GetEvaluationData().memory->m_FirstEval);
    // Seen and written once, it stops while unseen.
    m_Animator->SetVisible(true);
    const float written = frame();
    EXPECT_GT(written, second);
    EXPECT_FALSE(m_Animator->GetEvaluationData().memory->m_FirstEval);
    m_Animator->SetVisible(false);
    // Compared for exact equality, as a skipped frame does not touch the time at all.
    EXPECT_EQ(written, frame());
}

TEST_F(AnimatorComponent, AnOptimizedAnimatorsFrameGivesTheSkinningItsSkeletonsWorldPose)
{
    KinetraAnimation module;
    // The module is a local of the test, so the one installed before is remembered and put back at
    // the end; otherwise the global interface would point at a destroyed object.
    IAnimation* installed = GetIAnimation();
    SetIAnimation(&module);
    Avatar* avatar =
        MakeAvatar("Hero", [](kinetra::memory::ChainedAllocator& arena) { return MakeTestAvatarConstant(arena, 3); });
    m_Animator->SetAvatar(avatar);
    m_Animator->SetHasTransformHierarchy(false);
    ASSERT_TRUE(m_Animator->EnsureEvaluationData());
    m_Animator->GetGameObject().QueryTransform()->SetPosition(Vector3f(1, 2, 3));
    // Moving the transform does not by itself reach the avatar's copy; this notification carries
    // the position over, and the root's pose below depends on it.
    m_Animator->OnTransformChanged(kPositionChanged);
    m_Animator->RefreshVisibility();
    Animator* animators[] = {m_Animator};
    // Evaluates and writes in one call, where other tests split the two.
    UpdateAnimators(animators, 1, true, true, 0.1f, 0.1f);
    const KinetraAnimation::Pose* pose = module.FindPose(m_Animator->GetInstanceID());
    ASSERT_NE(nullptr, pose);
    ASSERT_EQ(3u, pose->size());
    // The root stands where the animator does.
    EXPECT_EQ(1.0f, (*pose)[0].Get(0, 3));
    EXPECT_EQ(2.0f, (*pose)[0].Get(1, 3));
    EXPECT_EQ(3.0f, (*pose)[0].Get(2, 3));
    EXPECT_TRUE(m_Animator->GetEvaluationData().memory->m_SkeletonPoseOutputReady);
    // Unbinding takes the pose away with the records it came from.
    m_Animator->ClearEvaluationData();
    EXPECT_EQ(nullptr, module.FindPose(m_Animator->GetInstanceID()));
    SetIAnimation(installed);
}

TEST_F(AnimatorComponent, AFrameWithoutTimePassingKeepsTheFirstEvaluationOpen)
{
    Animator* animators[] = {m_Animator};
    // Both stages run, but with a time step of 0 the controller does not count as advanced, so the
    // next frame with time in it is still treated as the first.
    UpdateAnimators(animators, 1, true, true, 0.0f, 0.0f);
    EXPECT_EQ(kinetra::kControllerNotAdvanced, m_Animator->GetEvaluationData().memory->m_ControllerMemory->m_FirstEval);
}

TEST_F(AnimatorComponent, AnUnknownMessageWarnsOncePerBehaviourAndCallsNothing)
{
    RunBehaviours({MakeBehaviour(ostrac::ClassOf<NotingGreeting>()), MakeBehaviour(ostrac::ClassOf<NotingGreeting>())});
    Journal().clear();
    BehaviourSenderContext context;
    context.Init(*m_Animator);
    AnimatorStateInfo info;
    info.m_FullPath = static_cast<int32_t>(kServeStateID);
    // 3 is not a message that behaviours have. Both behaviours are found and both produce the
    // warning, but as none was called the answer is false.
    EXPECT_FALSE(SendStateMessage(context, info, 0, 3));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(std::vector<std::string>(2, "Unknow Message ID: 3"), Reports());
    // The warning is filed under the animator, although it is raised per behaviour.
    EXPECT_TRUE(Reported("Unknow Message ID: 3", m_Animator->GetInstanceID()));
}

// Reactivating the animator rebuilds its behaviour list under the walk;
// the walk ends there, and a context begun before it stays ended.
TEST_F(AnimatorComponent, ABehaviourThatReactivatesItsAnimatorEndsTheWalk)
{
    // Set before any message can reach the behaviour, which uses the pointer without checking it.
    ReactivatingGreeting::s_Animator = m_Animator;
    RunBehaviours(
        {MakeBehaviour(ostrac::ClassOf<ReactivatingGreeting>()), MakeBehaviour(ostrac::ClassOf<NotingGreeting>())});
    Journal().clear();
    BehaviourSenderContext context;
    context.Init(*m_Animator);
    AnimatorStateInfo info;
    info.m_FullPath = static_cast<int32_t>(kServeStateID);
    // True, since one behaviour did run before the walk ended. The noting one after it is missing
    // from the journal because its clone belonged to the list that was torn down.
    EXPECT_TRUE(SendStateMessage(context, info, 0, kinetra::kOnStateEnter));
    EXPECT_EQ(std::vector<std::string>({"reactivate"}), Journal());
    EXPECT_TRUE(m_Animator->HasEvaluationMemory());
    // The animator is bound again by now, but the context still belongs to the old binding. A
    // sender has to initialize a new context after such a change instead of going on with this
    // one.
    EXPECT_FALSE(context.IsValid());
    EXPECT_FALSE(SendStateMachineMessage(context, kMachinePath, kinetra::kOnStateMachineEnter));
    EXPECT_TRUE(Reports().empty());
    ReactivatingGreeting::s_Animator = nullptr;
}

// Indices past the behaviour list and disabled behaviours are skipped.
TEST_F(AnimatorComponent, BehavioursThatCannotRunAreSkipped)
{
    RunBehaviours({MakeBehaviour(ostrac::ClassOf<NotingGreeting>()), MakeBehaviour(ostrac::ClassOf<NotingGreeting>())});
    StateMachineBehaviourVectorDescription description = m_Controller->GetStateMachineBehaviourDescription();
    // The list has two behaviours, so 7 points past it; 0 is the one disabled below and 1 is left
    // to run. The range of three covers all of them, and the single journal entry shows that
    // skipping one does not end the walk.
    description.m_StateMachineBehaviourIndices = {7, 0, 1};
    description.m_StateMachineBehaviourRanges.entries = {{StateKey{kServeStateID, 0}, StateRange{0, 3}}};
    m_Controller->SetStateMachineBehaviourDescription(std::move(description));
    // Makes sure that the animator is bound under the new description before its instances are
    // looked up.
    ASSERT_TRUE(m_Animator->EnsureEvaluationData());
    auto* clone = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(m_Animator->GetBehaviourInstances()[0]));
    ASSERT_NE(nullptr, clone);
    // The clone is the one to disable, as it is the object that this binding runs; the second
    // clone stays enabled.
    clone->SetEnabled(false);
    Journal().clear();
    BehaviourSenderContext context;
    context.Init(*m_Animator);
    AnimatorStateInfo info;
    info.m_FullPath = static_cast<int32_t>(kServeStateID);
    EXPECT_TRUE(SendStateMessage(context, info, 0, kinetra::kOnStateEnter));
    EXPECT_EQ(std::vector<std::string>({"enter 77 0"}), Journal());
}

TEST_F(AnimatorComponent, VisibilityFollowsTheRenderersUnderTheAnimator)
{
    // Always animating is always visible.
    m_Animator->RefreshVisibility();
    EXPECT_TRUE(m_Animator->IsVisible());
    EXPECT_EQ(0u, m_Animator->GetRendererCount());

    // Culled without a renderer: never visible.
    m_Animator->SetCullingMode(Animator::kCullUpdateTransforms);
    m_Animator->RefreshVisibility();
    EXPECT_FALSE(m_Animator->IsVisible());

    // Registered here because the shared helper covers the animator's classes only; the check
    // avoids registering the renderer twice when an earlier test did so.
    if (Object::ClassIDToClassInfo(MeshRenderer::kClassID) == nullptr)
        RegisterClassInfoOf<MeshRenderer>();
    Object::RunClassRegistration();
    auto* renderer =
        static_cast<MeshRenderer*>(AddComponent(m_Animator->GetGameObject(), MeshRenderer::kClassID, nullptr));
    ASSERT_NE(nullptr, renderer);
    // The animator is told of the new component explicitly, and the renderer must then be counted
    // exactly once. It starts out unseen, so being counted does not yet make the animator visible.
    m_Animator->OnDidAddComponent(renderer);
    ASSERT_EQ(1u, m_Animator->GetRendererCount());
    EXPECT_FALSE(m_Animator->IsVisible());
    renderer->BecameVisible();
    EXPECT_TRUE(m_Animator->IsVisible());
    renderer->BecameInvisible();
    EXPECT_FALSE(m_Animator->IsVisible());
    // Made visible once more so that the invisibility checked after the destruction is due to the
    // renderer's going and not to its earlier state.
    renderer->BecameVisible();
    // A destroyed renderer leaves the list and takes its visibility along.
    DestroyObjectWithChecks(renderer, false);
    EXPECT_EQ(0u, m_Animator->GetRendererCount());
    EXPECT_FALSE(m_Animator->IsVisible());
}

// The animator's fields under its class version 2: a physics flag where
// the update mode is now.
struct StoredVersionTwoAnimator
{
    // The stored type name has to be the real class's, as this struct stands in for an old
    // Animator when the data is written.
    static const char* GetTypeString() { return "Animator"; }

    bool animatePhysics = false;
    // 1 is read back as kCullUpdateTransforms, which shows that the field beside the converted
    // flag is still read correctly.
    int32_t cullingMode = 1;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is declared before any field, so that the reader knows to expect the old
        // layout. The fields then follow in stored order, with alignment after the single-byte
        // values so that what comes next starts on its boundary.
        transfer.SetVersion(2);
        PPtr<Object> gameObject;
        uint8_t enabled = 1;
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        PPtr<Object> avatar;
        PPtr<Object> controller;
        transfer.Transfer(avatar, "m_Avatar");
        transfer.Transfer(controller, "m_Controller");
        transfer.Transfer(cullingMode, "m_CullingMode");
        transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        transfer.Align();
    }
};

TEST_F(AnimatorComponent, VersionTwoTakesItsPhysicsFlagAsTheUpdateMode)
{
    for (const bool animatePhysics : {true, false})
    {
        SCOPED_TRACE(animatePhysics);
        StoredVersionTwoAnimator stored;
        stored.animatePhysics = animatePhysics;
        Animator* read = ProduceObject<Animator>();
        // A third mode that neither case expects, so a read that left the update mode alone would
        // fail for both values of the flag.
        read->SetUpdateMode(Animator::kUpdateUnscaledTime);
        EXPECT_FALSE(ReadConverting(Store(stored, false), *read, false).outOfBounds);
        EXPECT_EQ(animatePhysics ? Animator::kUpdateAnimatePhysics : Animator::kUpdateNormal, read->GetUpdateMode());
        EXPECT_EQ(Animator::kCullUpdateTransforms, read->GetCullingMode());
        // The old layout has no such field, so the animator keeps its own default of having a
        // hierarchy.
        EXPECT_TRUE(read->GetHasTransformHierarchy());
        DestroySingleObject(read);
    }
}
}  // namespace animator_component_tests
