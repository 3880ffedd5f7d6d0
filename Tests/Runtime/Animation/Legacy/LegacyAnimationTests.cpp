// The legacy Animation component on a game object with a script that logs
// the events it receives: states advancing by wrap mode with the events
// they cross, fades, binding by name, blending by layer and queued plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"
#include "Tests/Runtime/Animation/StoredAnimationLayout.h"
#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"
#include "Tests/Runtime/Mono/Delivery/MessageScripts.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

using legacyclips::EventAt;
using legacyclips::LoadClip;
using legacyclips::LoadRangeClip;

namespace legacyanimation
{
// A script whose field clips animate and whose event handlers change the
// state that sent them.
class Puppet : public MoxelEngine::MonoBehaviour
{
public:
    // Curves find this field by its registered name. It starts at 0, so a value written by a curve
    // can be told from the default.
    float lean = 0.0f;

    // Called by an animation event that names it. The time it sets lies before the event, so an
    // update that kept firing from the new time would meet the event again.
    void Rewind()
    {
        Handle("rewind", [](AnimationState& state) { state.SetTime(0.05f); });
    }
    // Changes the direction and leaves the time alone, which shows that a change of speed is
    // enough to stop further events.
    void Reverse()
    {
        Handle("reverse", [](AnimationState& state) { state.SetSpeed(-1.0f); });
    }

    // The state the handlers change.
    static AnimationState* s_State;

private:
    // The name is noted before the change, so the journal shows the handler ran whatever the
    // change does. The state is dereferenced unchecked: a test must set s_State before an update
    // can reach one of these events.
    template <class Change> void Handle(const char* name, Change change)
    {
        Note(name);
        change(*s_State);
    }
};

// Belongs to the test that uses it, which points it at the state under test and puts null back at
// the end, because the states go away with their component.
AnimationState* Puppet::s_State = nullptr;
}  // namespace legacyanimation

OSTRAC_GAME_CLASS(legacyanimation::Puppet, MoxelEngine::MonoBehaviour)
{
    // The names registered here are the ones clip data uses: "lean" as a curve attribute, "Rewind"
    // and "Reverse" as event functions. Renaming a member means changing the strings in the tests
    // too.
    OSTRAC_FIELDS(lean);
    OSTRAC_METHOD(Rewind);
    OSTRAC_METHOD(Reverse);
}

namespace
{
using Events = std::vector<std::string>;
using legacyanimation::Puppet;

class LegacyAnimation : public DeliveryTest
{
protected:
    // Gives every test a hero with the Animation component and an event receiver, and a child
    // "Arm" for the curves to move.
    LegacyAnimation()
    {
        // An earlier test in the same process may have registered the class already; the lookup
        // keeps it from being registered twice.
        if (Object::ClassIDToClassInfo(Animation::kClassID) == nullptr)
            RegisterClassInfoOf<Animation>();
        if (Object::ClassIDToClassInfo(AnimationClip::kClassID) == nullptr)
            RegisterClassInfoOf<AnimationClip>();
        // Runs once both classes are known and before the component is added by its class ID
        // further down.
        Object::RunClassRegistration();
        InitializeAnimationClass();
        hero = &MakeGameObject("Hero");
        arm = &MakeGameObject("Arm");
        // Clips name their targets by path from the object with the Animation component, so the
        // arm must be a child of the hero for "Arm" to be found.
        SetParent(*arm->QueryTransform(), hero->QueryTransform(), false);
        // Added ahead of the Animation component, which puts the receiver at component index 1.
        // The script field test fetches it by that index, so this order matters.
        AddScript<messages::Receiver>(*hero);
        animation = static_cast<Animation*>(AddComponent(*hero, Animation::kClassID, nullptr));
    }
    ~LegacyAnimation() override
    {
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    // The fixture becomes the owner and destroys the clip after the test. Returning the same clip
    // lets a load be wrapped in place.
    AnimationClip& Keep(AnimationClip& clip)
    {
        m_Clips.push_back(&clip);
        return clip;
    }
    // Replaces the component's whole clip list, by instance ID. States fetched for an earlier list
    // must be fetched again afterwards.
    void Use(std::initializer_list<AnimationClip*> clips)
    {
        Animation::ClipList list;
        for (AnimationClip* clip : clips)
            list.emplace_back(clip->GetInstanceID());
        animation->SetClips(list);
    }
    // A clip moving "Arm" along x from `from` at 0 to `to` at 2 seconds.
    AnimationClip& ArmClip(const char* name, float from, float to, int32_t wrapMode = kWrapModeLoop)
    {
        // With 0 to 2 over 2 seconds the x position equals the state's time, so tests can read the
        // sampled time off the arm: at 0.5 s, x is 0.5. Equal ends make a constant pose.
        StoredClip stored;
        stored.name = name;
        stored.wrapMode = wrapMode;
        stored.positionCurves.push_back(
            legacyclips::VectorTrack("Arm", {{0.0f, Vector3f(from, 0, 0)}, {2.0f, Vector3f(to, 0, 0)}}));
        return Keep(LoadClip(stored));
    }
    void Advance(double seconds)
    {
        // The update takes the absolute time and not a step, so the fixture adds the steps up. The
        // clock is set to the same value first, so that code reading the clock and code given the
        // time agree.
        m_Now += seconds;
        SetClockTime(m_Now);
        animation->UpdateAnimation(m_Now);
    }
    // Needs a living arm; a test that destroys it must not call this afterwards.
    float ArmX() const { return arm->QueryTransform()->GetLocalPosition().x; }

    Moxel::GameObject* hero = nullptr;
    Moxel::GameObject* arm = nullptr;
    Animation* animation = nullptr;
    double m_Now = 0.0;

private:
    std::vector<AnimationClip*> m_Clips;
};

// Builds the journal expected from the receiver, one entry per event: "0.5" becomes "float 0.5".
// The order counts, since whole journals are compared.
Events Floats(std::initializer_list<const char*> values)
{
    Events events;
    for (const char* value : values)
        events.push_back(std::string("float ") + value);
    return events;
}

TEST_F(LegacyAnimation, WrapModesMoveTheTimeAndFireTheEventsCrossed)
{
    struct Case
    {
        const char* what;
        int32_t wrapMode;
        std::vector<float> events;
        float start;
        float step;
        float wrapped;
        Events fired;
        // Default and Once stop at the end; their last pose is kept at the
        // time they ended.
        bool stops = false;
    };
    // The wrapped time follows from start plus step on a range of 0 to 1. Loop: 0.5 + 0.75 = 1.25
    // wraps to 0.25 and fires 0.75 and 1, then 0.25 from the new cycle. A step of 2.6 reaches 3.1
    // and wraps to 0.1; the cycles skipped in between fire nothing, and 0.25 is not reached again.
    // PingPong: 0.8 + 0.4 = 1.2 turns back to 0.8. Default keeps 1.2, past the end.
    const Case cases[] = {
        {"ClampForever clamps; events at the end fire",
         kWrapModeClampForever,
         {0.5f, 1.0f},
         0.2f,
         1.0f,
         1.0f,
         Floats({"0.5", "1"})},
        {"Once clamps and stops; events at the end fire",
         kWrapModeOnce,
         {0.5f, 1.0f},
         0.2f,
         1.0f,
         1.0f,
         Floats({"0.5", "1"}),
         true},
        {"Default runs past the end", kWrapModeDefault, {0.5f, 1.0f}, 0.2f, 1.0f, 1.2f, Floats({"0.5", "1"}), true},
        {"Loop across the end fires both pieces",
         kWrapModeLoop,
         {0.25f, 0.75f, 1.0f},
         0.5f,
         0.75f,
         0.25f,
         Floats({"0.75", "1", "0.25"})},
        {"Loop longer than a cycle fires no more",
         kWrapModeLoop,
         {0.25f, 0.75f, 1.0f},
         0.5f,
         2.6f,
         0.1f,
         Floats({"0.75", "1"})},
        {"PingPong turning at the end fires its event once",
         kWrapModePingPong,
         {0.5f, 1.0f},
         0.8f,
         0.4f,
         0.8f,
         Floats({"1"})},
        {"SetTime past the last event finds none", kWrapModeClampForever, {0.0f, 0.25f, 0.9f}, 0.95f, 0.5f, 1.0f, {}},
        {"an unknown mode advances without events", 3, {0.0f, 0.5f, 1.0f}, 0.2f, 0.5f, 0.7f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<AnimationEvent> events;
        for (float time : c.events)
            events.push_back(EventAt(time));
        AnimationClip& clip = Keep(LoadRangeClip("Talk", 0.0f, 1.0f, c.wrapMode, events));
        Use({&clip});
        ASSERT_TRUE(animation->Play("Talk", Animation::kStopSameLayer));
        AnimationState& state = *animation->GetState("Talk");
        // Setting the time moves the point from which events count as crossed: starting Loop at
        // 0.5 leaves the event at 0.25 behind until the cycle wraps.
        state.SetTime(c.start);
        // Cleared after the play and the time change, so that the comparisons below see what the
        // single update did.
        Journal().clear();
        m_Log.Clear();
        Advance(c.step);
        EXPECT_EQ(!c.stops, state.IsEnabled());
        // A stopped state keeps the time of its last pose apart from its current wrapped time. The
        // swap brings that time to where GetWrappedTime can read it.
        if (c.stops)
            state.SwapStoppedWrappedTime();
        EXPECT_NEAR(c.wrapped, state.GetWrappedTime(), 1e-5f);
        EXPECT_EQ(c.fired, Journal());
        // The unknown mode is reported once and does not stop the state; the known modes must
        // report nothing.
        EXPECT_EQ(c.wrapMode == 3 ? Events{"Unknown wrapMode"} : Events{}, Reports());
    }
}

// Clip data whose range has no length (its keys all at one time) wraps to
// the range start under Loop and PingPong and crosses no events.
TEST_F(LegacyAnimation, ARangeOfNoLengthWrapsToItsStart)
{
    for (int32_t mode : {kWrapModeLoop, kWrapModePingPong})
    {
        // There are no curves here, just one event at 0.5, so the range starts and ends there. A
        // remainder by a length of 0 is not a number, which is why the wrap has to treat this
        // range apart.
        StoredClip stored;
        stored.name = "Still";
        stored.wrapMode = mode;
        stored.events = {EventAt(0.5f)};
        AnimationClip& clip = Keep(LoadClip(stored));
        // Guards the premise: if the loader gave the clip a longer range, the checks below would
        // test ordinary wrapping.
        ASSERT_EQ(clip.GetRange().first, clip.GetRange().second);
        Use({&clip});
        animation->Play("Still", Animation::kStopSameLayer);
        Journal().clear();
        Advance(0.3);
        AnimationState& state = *animation->GetState("Still");
        EXPECT_EQ(0.5f, state.GetWrappedTime()) << mode;
        EXPECT_TRUE(state.IsEnabled());
        EXPECT_TRUE(Journal().empty());
        // Played backwards the result must be the same, since the state can leave the range on
        // either side.
        state.SetSpeed(-1.0f);
        Advance(0.3);
        EXPECT_EQ(0.5f, state.GetWrappedTime()) << mode;
    }
}

TEST_F(LegacyAnimation, FadesAdvanceWithTheFrameWhateverTheSpeed)
{
    struct Case
    {
        const char* what;
        float speed;
        float target;
        float length;
        float step;
        float weight;
    };
    // Play leaves the weight at 1, from which the fades start. In the first case half of a
    // one-second fade to 0 has passed, giving 0.5 although the state's own time stands still. In
    // the second, the fade is no longer than 0.001 and ends at its target within a step of 0.01.
    const Case cases[] = {
        {"speed 0 still fades", 0.0f, 0.0f, 1.0f, 0.5f, 0.5f},
        {"a fade of 0.001 completes at once", 1.0f, 0.5f, 0.001f, 0.01f, 0.5f},
        {"a fade to the current weight completes at once", 1.0f, 1.0f, 1.0f, 0.01f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The event at 0.005 lies inside the shortest step of 0.01, so it fires whenever the state
        // moves at all. At speed 0 it must stay silent while the weight still changes.
        AnimationClip& clip = Keep(LoadRangeClip("Wait", 0.0f, 4.0f, kWrapModeLoop, {EventAt(0.005f)}));
        Use({&clip});
        animation->Play("Wait", Animation::kStopSameLayer);
        AnimationState& state = *animation->GetState("Wait");
        state.SetSpeed(c.speed);
        state.FadeTo(false, c.target, c.length);
        Journal().clear();
        Advance(c.step);
        EXPECT_NEAR(c.weight, state.GetWeight(), 1e-5f);
        EXPECT_FALSE(state.IsFading() && c.length <= 0.001f);
        EXPECT_EQ(c.speed == 0.0f ? 0.0 : c.step, state.GetTime());
        EXPECT_EQ(c.speed == 0.0f ? Events{} : Floats({"0.005"}), Journal());
    }
    // A second fade towards about the same target keeps the faster rate.
    AnimationState& state = *animation->GetState("Wait");
    state.SetWeightImmediate(false, 1.0f);
    // From weight 1 this fade falls by 2 per second, while the one after it would fall by about
    // 0.5 per second. After 0.25 s the faster rate gives 0.5; had the second fade replaced it, the
    // weight would be about 0.875.
    state.FadeTo(false, 0.0f, 0.5f);
    state.FadeTo(false, 0.00005f, 2.0f);
    Advance(0.25);
    EXPECT_NEAR(0.5f, state.GetWeight(), 1e-4f);
}

TEST_F(LegacyAnimation, LengthIsTheRangeEnd)
{
    // The range starts at 0.5 so that the two readings differ: the length is the end, 2.0, and not
    // the distance of 1.5.
    AnimationClip& clip = Keep(LoadRangeClip("Book", 0.5f, 2.0f));
    Use({&clip});
    EXPECT_EQ(2.0f, animation->GetState("Book")->GetLength());
}

TEST_F(LegacyAnimation, MaterialAttributesNameASlotAndAComponent)
{
    struct Case
    {
        const char* attribute;
        bool binds;
        BoundCurveKind kind;
        uint32_t slot;
        uint32_t component;
    };
    // A leading "[n]." picks the material slot, and without it the slot is 0. The number must have
    // digits, no sign, a dot after the bracket, and fit a signed 32-bit integer: 2147483647 binds,
    // one more does not. Colour letters count r = 0 to a = 3. Scale and offset share one vector
    // with the scale first, so scale.x is 0 and offset.y is 3.
    const Case cases[] = {
        {"[1]._Color.a", true, kBindMaterialVectorComponent, 1, 3},
        {"_MainTex.offset.y", true, kBindMaterialScaleOffset, 0, 3},
        {"_MainTex.scale.x", true, kBindMaterialScaleOffset, 0, 0},
        {"_Color.r", true, kBindMaterialVectorComponent, 0, 0},
        {"_Color.red", false, kUnboundCurve, 0, 0},
        {"_Glossiness", true, kBindMaterialFloat, 0, 0},
        {"[2]_Color", false, kUnboundCurve, 0, 0},
        {"[-1]._Color.a", false, kUnboundCurve, 0, 0},
        {"[99999999999999999999]._Color.a", false, kUnboundCurve, 0, 0},
        {"[2147483648]._Color.a", false, kUnboundCurve, 0, 0},
        {"[2147483647]._Color.a", true, kBindMaterialVectorComponent, 2147483647u, 3},
        {"[]._Color.a", false, kUnboundCurve, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        BoundCurve bound;
        EXPECT_EQ(c.binds, LegacyCurveBinder::BindCurve(*hero, LegacyBindingClass::kMaterial, c.attribute, bound));
        // When binding fails there is nothing to check in the curve, so its kind, slot and
        // component are left unread.
        if (!c.binds)
            continue;
        EXPECT_EQ(c.kind, bound.GetKind());
        EXPECT_EQ(c.slot, bound.targetOffset);
        EXPECT_EQ(c.component, bound.GetComponent());
    }
}

TEST_F(LegacyAnimation, IdentifierHashesArePinned)
{
    // Literal values catch a change of the hash itself, which a test that hashes both sides with
    // the same function would miss. They cover an empty path, a nested path and an attribute with
    // brackets.
    EXPECT_EQ(0x5f1be8au, CurveID::ComputeHash("", "m_LocalRotation"));
    EXPECT_EQ(0x3971e5fu, CurveID::ComputeHash("Hips/Spine", "m_LocalPosition"));
    EXPECT_EQ(0xdc2d717u, CurveID::ComputeHash("Door", "[1]._Color.a"));
    // 4 for empty texts; never the lookup table's 0 or 1.
    EXPECT_EQ(4u, CurveID::ComputeHash("", ""));
}

TEST_F(LegacyAnimation, StatesAnimatingOneValueShareOneBoundCurve)
{
    // Both clips move the same position of the same object, which is what lets them share a
    // binding.
    AnimationClip& walk = ArmClip("WalkCycle", 0.0f, 2.0f);
    AnimationClip& wait = ArmClip("Wait", 10.0f, 10.0f);
    Use({&walk, &wait});
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    animation->Sample();
    // One entry although two clips animate the arm, and although Wait is not playing. What differs
    // per state is the curve evaluated for it, checked at the end.
    ASSERT_EQ(1u, animation->GetBoundCurves().size());
    EXPECT_EQ(kBindTransformPosition, animation->GetBoundCurves()[0].GetKind());
    EXPECT_EQ(std::vector<Transform*>{arm->QueryTransform()}, animation->GetAnimatedTransforms());
    EXPECT_EQ(kPositionChanged, animation->GetTransformChangeMask());
    // The curve lists of the states are indexed by bound curve, so index 0 means the arm's
    // position in both, with separate curves behind it.
    EXPECT_NE(animation->GetState("WalkCycle")->GetCurves()[0], animation->GetState("Wait")->GetCurves()[0]);
}

TEST_F(LegacyAnimation, AFloatOfTheTransformBindsAsAFieldAndMarksThePosition)
{
    StoredClip stored;
    stored.name = "Lean";
    stored.floatCurves.push_back(legacyclips::FloatTrack("Arm", LegacyBindingClass::kTransform, "m_LocalPosition.x",
                                                         {{0.0f, 3.0f}, {1.0f, 3.0f}}));
    Use({&Keep(LoadClip(stored))});
    animation->Play("Lean", Animation::kStopSameLayer);
    animation->Sample();
    ASSERT_EQ(1u, animation->GetBoundCurves().size());
    // One component bound by name is a plain float and not a position curve. The change mask must
    // still report a position, or whatever depends on the transform would not learn that it moved.
    EXPECT_EQ(kBindFloat, animation->GetBoundCurves()[0].GetKind());
    EXPECT_EQ(kPositionChanged, animation->GetTransformChangeMask());
    EXPECT_EQ(3.0f, ArmX());
}

// Curves on "blendShape.<name>" of a skinned renderer drive the weight of
// the mesh's channel of that name; a name the mesh lacks binds nothing.
TEST_F(LegacyAnimation, BlendShapeCurvesDriveTheChannelOfTheirName)
{
    // Registers just what is missing, for the same reason as in the fixture; the registration pass
    // then has to run before either class is produced.
    for (const int32_t classID : {Mesh::kClassID, SkinnedMeshRenderer::kClassID})
        if (Object::ClassIDToClassInfo(classID) == nullptr)
        {
            if (classID == Mesh::kClassID)
                RegisterClassInfoOf<Mesh>();
            else
                RegisterClassInfoOf<SkinnedMeshRenderer>();
        }
    Object::RunClassRegistration();
    Mesh* mesh = ProduceObject<Mesh>();
    // The order fixes the channel indices: Smile is 0 and Blink is 1.
    for (const char* name : {"Smile", "Blink"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponent(*arm, SkinnedMeshRenderer::kClassID, nullptr));
    ASSERT_NE(nullptr, renderer);
    // The curve's name is looked up among the mesh's channels and kept as an index, so the
    // renderer needs its mesh before the curves are bound.
    renderer->SetMesh(mesh->GetInstanceID());

    StoredClip stored;
    stored.name = "Wink";
    // Rises from 0 to 80 in a second, so halfway through the weight is 40.
    stored.floatCurves.push_back(legacyclips::FloatTrack("Arm", LegacyBindingClass::kSkinnedMeshRenderer,
                                                         "blendShape.Blink", {{0.0f, 0.0f}, {1.0f, 80.0f}}));
    stored.floatCurves.push_back(legacyclips::FloatTrack("Arm", LegacyBindingClass::kSkinnedMeshRenderer,
                                                         "blendShape.Frown", {{0.0f, 30.0f}, {1.0f, 30.0f}}));
    Use({&Keep(LoadClip(stored))});
    animation->Play("Wink", Animation::kStopSameLayer);
    Advance(0.5);
    // A curve that finds no channel still takes its place in the list, as unbound. The order of
    // the list therefore follows the clip's curves.
    ASSERT_EQ(2u, animation->GetBoundCurves().size());
    EXPECT_EQ(kBindBlendShape, animation->GetBoundCurves()[0].GetKind());
    EXPECT_EQ(1u, animation->GetBoundCurves()[0].GetIndex());
    EXPECT_EQ(kUnboundCurve, animation->GetBoundCurves()[1].GetKind()) << "the mesh has no \"Frown\"";
    EXPECT_NEAR(40.0f, renderer->GetBlendShapeWeight(1), 1e-4f);
    // Smile keeps its 0, so neither Blink's value nor the unbound Frown's 30 went to the wrong
    // channel.
    EXPECT_EQ(0.0f, renderer->GetBlendShapeWeight(0));
    // The renderer refers to the mesh, so it goes first.
    DestroyObjectWithChecks(renderer, false);
    DestroySingleObject(mesh);
}

// Weights are normalised per layer: one state writes its values unscaled,
// two of one layer blend evenly, a higher layer below 1 leaves the rest to
// the lower ones.
TEST_F(LegacyAnimation, StatesBlendByLayer)
{
    AnimationClip& walk = ArmClip("WalkCycle", 0.0f, 2.0f);
    AnimationClip& wait = ArmClip("Wait", 10.0f, 10.0f);
    Use({&walk, &wait});
    AnimationState& walking = *animation->GetState("WalkCycle");
    AnimationState& waiting = *animation->GetState("Wait");
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    walking.SetTime(1.0f);
    // A weight of 0.3 alone in its layer is normalised to 1: the arm stands at 1.0 and not at 0.3.
    walking.SetWeightImmediate(false, 0.3f);
    animation->Sample();
    EXPECT_NEAR(1.0f, ArmX(), 1e-5f);

    walking.SetWeightImmediate(false, 1.0f);
    // Enabled directly, because a play that stops the same layer would end the walking state
    // instead of blending with it.
    waiting.SetEnabled(true);
    waiting.SetWeightImmediate(false, 1.0f);
    animation->Sample();
    // Two equal weights in one layer: (1 + 10) / 2 = 5.5.
    EXPECT_NEAR(5.5f, ArmX(), 1e-5f);

    // On its own higher layer the weight of 0.25 is taken as it is, and the remaining 0.75 goes to
    // the walking state below, giving 3.25.
    waiting.SetLayer(1);
    waiting.SetWeightImmediate(false, 0.25f);
    animation->Sample();
    EXPECT_NEAR(0.25f * 10.0f + 0.75f * 1.0f, ArmX(), 1e-5f);
}

TEST_F(LegacyAnimation, OppositeRotationsDoNotCancel)
{
    const Quaternionf quarter(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    // A quaternion and its negative describe the same rotation, but adding them with equal weights
    // gives zero, which can't be normalised. The blend has to bring them to the same sign before
    // it sums.
    const Quaternionf opposite(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
    StoredClip turn;
    turn.name = "Turn";
    turn.rotationCurves.push_back(legacyclips::RotationTrack("Arm", {{0.0f, quarter}, {1.0f, quarter}}));
    StoredClip back;
    back.name = "Back";
    back.rotationCurves.push_back(legacyclips::RotationTrack("Arm", {{0.0f, opposite}, {1.0f, opposite}}));
    Use({&Keep(LoadClip(turn)), &Keep(LoadClip(back))});
    animation->Play("Turn", Animation::kStopSameLayer);
    animation->GetState("Back")->SetEnabled(true);
    animation->GetState("Back")->SetWeightImmediate(false, 1.0f);
    animation->Sample();
    const Quaternionf rotation = arm->QueryTransform()->GetLocalRotation();
    // The absolute value accepts either sign of the result, since both are the right rotation.
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, quarter)), 1e-5f);
}

// Values are written through the transform, so a hierarchy that grows or a
// bound transform that moves to another parent still gets them.
TEST_F(LegacyAnimation, BoundTransformsKeepReceivingAfterTheHierarchyChanges)
{
    Use({&ArmClip("WalkCycle", 0.0f, 2.0f)});
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    Advance(0.5);
    EXPECT_NEAR(0.5f, ArmX(), 1e-5f);
    // The hand and its eight children make the hero's hierarchy grow after the curves were bound,
    // and the arm then moves below the hand.
    Moxel::GameObject& hand = MakeGameObject("Hand");
    SetParent(*hand.QueryTransform(), hero->QueryTransform(), false);
    for (int i = 0; i < 8; ++i)
        SetParent(*MakeGameObject("Book").QueryTransform(), hand.QueryTransform(), false);
    // From here the path "Arm" no longer leads from the hero to the arm. The next update still
    // moves it, because the binding holds the transform and is not looked up by path again.
    SetParent(*arm->QueryTransform(), hand.QueryTransform(), false);
    Advance(0.5);
    EXPECT_NEAR(1.0f, ArmX(), 1e-5f);

    // A target that is gone is noticed before the next sample; rebound by
    // its path the curve stays unbound.
    DestroyObjectWithChecks(arm, false);
    // The fixture's pointer would dangle after the destruction, so it is cleared.
    arm = nullptr;
    Advance(0.5);
    ASSERT_EQ(1u, animation->GetBoundCurves().size());
    EXPECT_EQ(kUnboundCurve, animation->GetBoundCurves()[0].GetKind());
}

TEST_F(LegacyAnimation, PlayTwiceDoesNotRestartAndUnknownNamesFail)
{
    Use({&ArmClip("WalkCycle", 0.0f, 2.0f)});
    EXPECT_TRUE(animation->Play("WalkCycle", Animation::kStopSameLayer));
    Advance(0.5);
    // Playing a state that is already playing succeeds and leaves its time at 0.5.
    EXPECT_TRUE(animation->Play("WalkCycle", Animation::kStopSameLayer));
    EXPECT_EQ(0.5, animation->GetState("WalkCycle")->GetTime());
    // An unknown name returns false and leaves a single report.
    EXPECT_FALSE(animation->Play("Dance", Animation::kStopSameLayer));
    EXPECT_EQ(1u, Reports().size());
}

TEST_F(LegacyAnimation, CrossFadeFadesBothWays)
{
    Use({&ArmClip("WalkCycle", 0.0f, 2.0f), &ArmClip("Wait", 0.0f, 0.0f, kWrapModeOnce)});
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    animation->CrossFade("Wait", 0.3f, Animation::kStopSameLayer);
    // Half of the 0.3 s fade has passed, so the weights meet at 0.5, one rising and one falling.
    Advance(0.15);
    EXPECT_NEAR(0.5f, animation->GetState("Wait")->GetWeight(), 1e-4f);
    EXPECT_NEAR(0.5f, animation->GetState("WalkCycle")->GetWeight(), 1e-4f);
    // At 0.31 s in all the fade is over: the state that faded out is disabled, not merely left at
    // weight 0.
    Advance(0.16);
    EXPECT_FALSE(animation->GetState("WalkCycle")->IsEnabled());
    EXPECT_EQ(1.0f, animation->GetState("Wait")->GetWeight());
    // Wait (2 s, once) fades out by itself over its last 0.3 s.
    AnimationState& wait = *animation->GetState("Wait");
    // 1.85 is 0.15 s before the end of the clip, the middle of its closing fade. The tolerance
    // below is wide because the fade begins at a frame and not at exactly 1.7 s.
    while (wait.GetTime() < 1.85)
        Advance(0.01);
    EXPECT_NEAR(0.5f, wait.GetWeight(), 0.1f);
    // Twenty frames make 0.2 s, more than the 0.15 s that are left, so the clip passes its end.
    for (int frame = 0; frame < 20; ++frame)
        Advance(0.01);
    EXPECT_FALSE(wait.IsEnabled());
}

TEST_F(LegacyAnimation, AQueuedCloneStartsWhenTheOthersEndAndGoesWhenItStops)
{
    Use({&Keep(LoadRangeClip("Talk", 0.0f, 2.0f, kWrapModeOnce)),
         &Keep(LoadRangeClip("Cry", 0.0f, 1.0f, kWrapModeOnce))});
    animation->Play("Talk", Animation::kStopSameLayer);
    Advance(0.5);
    // The queued play works on a clone, so the component's own "Cry" state stays free to be used
    // beside it.
    AnimationState* clone = animation->PlayQueued("Cry", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("Cry - Queued Clone", clone->GetName());
    // Talk is now at 1.5 of 2 seconds, so the clone still waits, disabled. The next 0.6 s take
    // Talk past its end and start the clone.
    Advance(1.0);
    EXPECT_FALSE(clone->IsEnabled());
    Advance(0.6);
    EXPECT_FALSE(animation->GetState("Talk")->IsEnabled());
    ASSERT_EQ(clone, animation->GetState("Cry - Queued Clone"));
    EXPECT_TRUE(clone->IsEnabled());
    // Asking for "Cry" is answered by its clone, although the clone has another name and the state
    // called "Cry" is not playing.
    EXPECT_TRUE(animation->IsPlaying("Cry"));
    Advance(1.1);
    // Looked up by name because the pointer must not be used any more: the clone was removed when
    // its one second was over. The two states left belong to the two clips.
    EXPECT_EQ(nullptr, animation->GetState("Cry - Queued Clone"));
    EXPECT_EQ(2, animation->GetStateCount());
}

TEST_F(LegacyAnimation, IsPlayingBuildsNoStatesAndNonLegacyClipsGetNone)
{
    StoredClip stored;
    legacyclips::SetRange(stored, "PageTurn", 0.0f, 1.0f);
    stored.legacy = false;
    Use({&Keep(LoadClip(stored))});
    // Asked before the calls that look at the states, since its answer must not depend on their
    // having been built.
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->GetStates().empty());
    EXPECT_EQ(0, animation->GetStateCount());
    // The clip gets no state, and the report names both the clip and the object, so the user can
    // find the component to correct.
    EXPECT_EQ(Events{"The AnimationClip 'PageTurn' used by the Animation component 'Hero' must be marked as Legacy."},
              Reports());
}
// A handler that sets the time or reverses the speed stops the firing of
// that update, and its change stands.
TEST_F(LegacyAnimation, AHandlerMovingTheStateStopsFurtherFiring)
{
    // Added beside the receiver, which logs the plain events. An event that fired after the
    // handler would therefore show up in the journal as "float 0.4".
    AddScript<Puppet>(*hero);
    struct Case
    {
        const char* handler;
        double time;
        float speed;
    };
    // The update goes from 0 to 0.5 and crosses the events at 0.2 and 0.4. Rewind leaves the time
    // at 0.05 instead of 0.5; Reverse keeps the 0.5 already reached and turns the speed. In both
    // cases the event at 0.4 is not fired.
    const Case cases[] = {
        {"Rewind", 0.05, 1.0f},
        {"Reverse", 0.5, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handler);
        AnimationClip& clip = Keep(
            LoadRangeClip("Talk", 0.0f, 1.0f, kWrapModeLoop, {EventAt(0.2f, c.handler), EventAt(0.4f), EventAt(0.6f)}));
        Use({&clip});
        animation->Play("Talk", Animation::kStopSameLayer);
        // Fetched anew for each case, since the new clip list comes with new states, and before
        // the update whose event uses it.
        Puppet::s_State = animation->GetState("Talk");
        Journal().clear();
        Advance(0.5);
        EXPECT_EQ(Events{c.handler == std::string("Rewind") ? "rewind" : "reverse"}, Journal());
        EXPECT_NEAR(c.time, Puppet::s_State->GetTime(), 1e-5);
        EXPECT_EQ(c.speed, Puppet::s_State->GetSpeed());
    }
    Puppet::s_State = nullptr;
}

// A script's field is bound only on a behaviour of the curve's script; the
// value goes into the script's own object.
TEST_F(LegacyAnimation, AScriptFieldBindsOnlyOnItsScript)
{
    MonoBehaviour& puppet = AddScript<Puppet>(*hero);
    // Index 1 is the receiver that the fixture added before the Animation component.
    MonoBehaviour& receiver = *static_cast<MonoBehaviour*>(hero->GetComponentPtrAtIndex(1));
    StoredClip stored;
    stored.name = "Lean";
    // The empty path means the hero itself. Both curves have the same path, class and attribute,
    // and differ in their script and value: 0.75 for the puppet's script, 2 for the receiver's.
    stored.floatCurves.push_back(legacyclips::FloatTrack("", LegacyBindingClass::kMonoBehaviour, "lean",
                                                         {{0.0f, 0.75f}, {1.0f, 0.75f}}, puppet.GetScriptInstanceID()));
    stored.floatCurves.push_back(legacyclips::FloatTrack("", LegacyBindingClass::kMonoBehaviour, "lean",
                                                         {{0.0f, 2.0f}, {1.0f, 2.0f}}, receiver.GetScriptInstanceID()));
    Use({&Keep(LoadClip(stored))});
    animation->Play("Lean", Animation::kStopSameLayer);
    animation->Sample();
    ASSERT_EQ(2u, animation->GetBoundCurves().size());
    EXPECT_EQ(kBindFloat, animation->GetBoundCurves()[0].GetKind());
    EXPECT_EQ(kUnboundCurve, animation->GetBoundCurves()[1].GetKind());
    // A 2 here would mean that the curve for the other script was bound by its field name alone.
    EXPECT_EQ(0.75f, InstanceOf<Puppet>(puppet).lean);
    // Only transforms are told of changes.
    EXPECT_TRUE(animation->GetAnimatedTransforms().empty());
}

// Past 32 playing states every state is weighted per bound curve; the
// result follows the same rules.
TEST_F(LegacyAnimation, MoreThanThirtyTwoStatesBlendAlike)
{
    // The two counts on either side of the limit must follow the same blend, though they take
    // different ways to the weights.
    for (int count : {32, 33})
    {
        SCOPED_TRACE(count);
        std::vector<AnimationClip*> clips;
        Animation::ClipList list;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "Pose" + std::to_string(i);
            // Clip i holds the arm still at x = i, so equal weights give the mean of 0 to count -
            // 1: 15.5 for 32 states and 16 for 33.
            clips.push_back(&ArmClip(name.c_str(), static_cast<float>(i), static_cast<float>(i)));
            list.emplace_back(clips.back()->GetInstanceID());
        }
        // Set without the fixture's helper, which takes a list written out in the source and not
        // one built in a loop.
        animation->SetClips(list);
        for (int i = 0; i < count; ++i)
        {
            AnimationState& state = animation->GetStateAtIndex(i);
            state.SetEnabled(true);
            state.SetWeightImmediate(false, 1.0f);
        }
        animation->Sample();
        EXPECT_NEAR((count - 1) / 2.0f, ArmX(), 1e-4f);
        // The result tells which way was taken: true up to 32 states, false beyond. Without this
        // check the two runs could agree because neither crossed the limit.
        EXPECT_EQ(count <= 32, animation->RebuildActiveStates());
    }
}

// With culling type 1 the component animates only while a renderer of its
// hierarchy is visible, and catches up as one becomes visible.
TEST_F(LegacyAnimation, CullingFollowsTheRenderersVisibility)
{
    if (Object::ClassIDToClassInfo(MeshRenderer::kClassID) == nullptr)
    {
        RegisterClassInfoOf<MeshRenderer>();
        Object::RunClassRegistration();
    }
    // Placed on the child and not on the hero, so that the search for renderers has to go down the
    // hierarchy.
    auto* renderer = static_cast<Renderer*>(AddComponent(*arm, MeshRenderer::kClassID, nullptr));
    ASSERT_NE(nullptr, renderer);
    animation->SetCullingType(Animation::kBasedOnRenderers);
    Use({&ArmClip("WalkCycle", 0.0f, 2.0f)});
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    EXPECT_EQ(std::vector<Renderer*>{renderer}, animation->GetCullingRenderers());
    // An index of -1 means the component is not in the manager's update list, so the manager
    // passes it by.
    EXPECT_EQ(-1, animation->GetUpdateListIndex());
    SetClockTime(0.5);
    // Goes through the manager, unlike the other tests: calling the component's update directly
    // would bypass the list that culling works with.
    UpdateAnimationManager(false, 0.5);
    EXPECT_EQ(0.0, animation->GetState("WalkCycle")->GetTime());
    // Becoming visible puts the component on the list and brings it to the clock's 0.5 s at once.
    // Time and pose are right before the next update, so the object does not appear in an old
    // pose.
    renderer->BecameVisible();
    EXPECT_EQ(0, animation->GetUpdateListIndex());
    EXPECT_EQ(0.5, animation->GetState("WalkCycle")->GetTime());
    EXPECT_NEAR(0.5f, ArmX(), 1e-5f);
    renderer->BecameInvisible();
    EXPECT_EQ(-1, animation->GetUpdateListIndex());
    // A renderer that goes is dropped from the list.
    DestroyObjectWithChecks(renderer, false);
    EXPECT_TRUE(animation->GetCullingRenderers().empty());
}

TEST_F(LegacyAnimation, StoredCullingTypesReadAsTheTwoThereAre)
{
    // Pairs of stored and read values: 0 and 1 stay as they are, while 2 and 3 both become 1.
    for (const auto& [stored, read] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 1}})
    {
        SCOPED_TRACE(stored);
        StoredAnimation form;
        form.cullingType = stored;
        Animation* read1 = ProduceObject<Animation>();
        // The same form is read in two ways, straight from its bytes and through the converting
        // read, and both must map the culling type alike.
        EXPECT_FALSE(ReadFromBytes<StreamedBinaryRead<false>>(*read1, WriteToBytes(form)).outOfBounds);
        EXPECT_EQ(read, read1->GetCullingType());
        // Fields other than the culling type are checked too, so that a read that lost its place
        // in the data does not pass.
        EXPECT_EQ(kWrapModeLoop, read1->GetWrapMode());
        EXPECT_TRUE(read1->GetAnimatePhysics());
        Animation* read2 = ProduceObject<Animation>();
        ReadConverting(Store(form, false), *read2, false);
        EXPECT_EQ(read, read2->GetCullingType());
        DestroySingleObject(read1);
        DestroySingleObject(read2);
    }
}

TEST_F(LegacyAnimation, VersionTwoKeptTheCullingAsAFlagUnderOldNames)
{
    struct Case
    {
        const char* what;
        const char* flagName;
        bool flag;
        bool withCullingType;
        int32_t cullingType;
        const char* physicsName;
        int32_t culling;
    };
    // A set flag becomes culling type 1, and a clear or absent one becomes 0. Where both are
    // stored the culling type wins: flag set and type 0 give 0. The third case uses the older
    // names of both fields at once.
    const Case cases[] = {
        {"the flag set", "m_AnimateOnlyIfVisible", true, false, 0, "m_AnimatePhysics", 1},
        {"the flag clear", "m_AnimateOnlyIfVisible", false, false, 0, "m_AnimatePhysics", 0},
        {"the flag's older name", "m_AnimateIfVisible", true, false, 0, "m_PlayFixedFrameRate", 1},
        {"a stored culling type overrides it", "m_AnimateOnlyIfVisible", true, true, 0, "m_AnimatePhysics", 0},
        {"no flag", nullptr, false, false, 0, "m_AnimatePhysics", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoredAnimation form;
        form.version = 2;
        // A null name leaves the flag out of the stored form, which the last case uses.
        form.visibleFlagName = c.flagName;
        form.animateOnlyIfVisible = c.flag;
        form.withCullingType = c.withCullingType;
        form.cullingType = c.cullingType;
        form.physicsName = c.physicsName;
        Animation* read = ProduceObject<Animation>();
        // The converting read goes by the stored field names, which is what lets data with the
        // older names reach the present fields.
        EXPECT_FALSE(ReadConverting(Store(form, false), *read, false).outOfBounds);
        EXPECT_EQ(c.culling, read->GetCullingType());
        EXPECT_TRUE(read->GetAnimatePhysics());
        EXPECT_EQ(kWrapModeLoop, read->GetWrapMode());
        DestroySingleObject(read);
    }
}
}  // namespace

namespace
{
// A Once state that ends is written once more at its last pose in the
// update in which it stops.
TEST_F(LegacyAnimation, AStateThatEndsWritesItsLastPose)
{
    Use({&ArmClip("Book", 0.0f, 2.0f, kWrapModeOnce)});
    animation->Play("Book", Animation::kStopSameLayer);
    Advance(1.0);
    EXPECT_NEAR(1.0f, ArmX(), 1e-5f);
    // The time would reach 2.5 in a clip of 2 seconds. The state is disabled, yet the arm stands
    // at 2 and not at the 1 of the previous update, so the end pose was written.
    Advance(1.5);
    EXPECT_FALSE(animation->GetState("Book")->IsEnabled());
    EXPECT_NEAR(2.0f, ArmX(), 1e-5f);
    // Then it is left alone.
    arm->QueryTransform()->SetLocalPosition(Vector3f(7, 0, 0));
    // The position set by hand must stay. A component that kept writing the last pose would pull
    // the arm back to 2.
    Advance(0.5);
    EXPECT_EQ(7.0f, ArmX());
}

// A fade of 0.001 or less is a play: the others stop at once with weight 0.
TEST_F(LegacyAnimation, AnImmediateCrossFadeStopsTheOthers)
{
    Use({&ArmClip("WalkCycle", 0.0f, 2.0f), &ArmClip("Wait", 0.0f, 0.0f)});
    animation->Play("WalkCycle", Animation::kStopSameLayer);
    Advance(0.5);
    // The length is exactly the limit, so no fade starts: the effect is complete before any update
    // runs.
    animation->CrossFade("Wait", 0.001f, Animation::kStopSameLayer);
    AnimationState& walk = *animation->GetState("WalkCycle");
    EXPECT_FALSE(walk.IsEnabled());
    EXPECT_EQ(0.0f, walk.GetWeight());
    // Walk had reached 0.5. Being stopped also rewinds it, so a later play begins at its start.
    EXPECT_EQ(0.0, walk.GetTime());
    EXPECT_EQ(1.0f, animation->GetState("Wait")->GetWeight());
}

// A cross-fade queued with 0.5 s starts while the clip before it still has
// 0.5 s to go; PlayNow starts at once and clears its layer's queue.
TEST_F(LegacyAnimation, QueuedCrossFadesOverlapAndPlayNowClearsTheQueue)
{
    Use({&Keep(LoadRangeClip("Talk", 0.0f, 2.0f, kWrapModeOnce)), &Keep(LoadRangeClip("Cry", 0.0f, 1.0f, kWrapModeOnce))});
    animation->Play("Talk", Animation::kStopSameLayer);
    Advance(0.5);
    AnimationState* overlapping = animation->CrossFadeQueued("Cry", 0.5f, Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(nullptr, overlapping);
    // Talk is at 1.4 with 0.6 s to go, more than the fade of 0.5 s, so the clone waits. Another
    // 0.15 s leaves 0.45 s, and the clone starts while Talk is still playing.
    Advance(0.9);
    EXPECT_FALSE(overlapping->IsEnabled());
    Advance(0.15);
    EXPECT_TRUE(overlapping->IsEnabled());
    EXPECT_TRUE(animation->GetState("Talk")->IsEnabled());

    animation->Stop();
    // An update in which no time passes comes between the stop and the second half. The count of 3
    // at the end holds only if the overlapping clone is gone by then.
    Advance(0.0);
    animation->Play("Talk", Animation::kStopSameLayer);
    ASSERT_NE(nullptr, animation->PlayQueued("Cry", Animation::kCompleteOthers, Animation::kStopSameLayer));
    // The queue mode 1 starts the clone inside this call, which is why it is enabled before the
    // next update.
    AnimationState* now = animation->PlayQueued("Talk", 1, Animation::kStopSameLayer);
    ASSERT_NE(nullptr, now);
    EXPECT_TRUE(now->IsEnabled());
    Advance(0.1);
    // Talk, Cry and the new clone of Talk. The queued clone of Cry has gone with the queue, so
    // nothing called "Cry" starts later.
    EXPECT_EQ(3, animation->GetStateCount());
    EXPECT_FALSE(animation->IsPlaying("Cry"));
}

// Paths follow the transform path rules: ".." steps up to the parent.
TEST_F(LegacyAnimation, PathsStepUpToTheParent)
{
    Moxel::GameObject& stage = MakeGameObject("Stage");
    Moxel::GameObject& prop = MakeGameObject("Prop");
    // The hero and the prop are siblings under the stage, so the way from the hero to the prop
    // leads up once and down again.
    SetParent(*hero->QueryTransform(), stage.QueryTransform(), false);
    SetParent(*prop.QueryTransform(), stage.QueryTransform(), false);
    StoredClip stored;
    stored.name = "Reach";
    stored.positionCurves.push_back(
        legacyclips::VectorTrack("../Prop", {{0.0f, Vector3f(4, 0, 0)}, {1.0f, Vector3f(4, 0, 0)}}));
    Use({&Keep(LoadClip(stored))});
    animation->Play("Reach", Animation::kStopSameLayer);
    animation->Sample();
    EXPECT_EQ(4.0f, prop.QueryTransform()->GetLocalPosition().x);
    // Takes the hero out of the stage again before the test objects are cleaned up.
    SetParent(*hero->QueryTransform(), nullptr, false);
}

// A component whose curves bind nothing neither writes nor notifies.
TEST_F(LegacyAnimation, WithoutBoundCurvesNothingIsWritten)
{
    Use({&Keep(LoadRangeClip("Idle", 0.0f, 1.0f, kWrapModeLoop))});
    animation->Play("Idle", Animation::kStopSameLayer);
    // A position that no curve could have produced, so that any write to the arm would be seen.
    arm->QueryTransform()->SetLocalPosition(Vector3f(3, 0, 0));
    Advance(0.5);
    // The clip's curve is listed but found no target. An unbound entry must lead neither to a
    // write nor to a transform that is told of changes.
    ASSERT_EQ(1u, animation->GetBoundCurves().size());
    EXPECT_EQ(kUnboundCurve, animation->GetBoundCurves()[0].GetKind());
    EXPECT_TRUE(animation->GetAnimatedTransforms().empty());
    EXPECT_EQ(3.0f, ArmX());
}
}  // namespace
