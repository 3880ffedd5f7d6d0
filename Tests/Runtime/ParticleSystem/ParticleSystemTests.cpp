// The particle system component: its fresh defaults, the clamps of its
// stored settings and of the initial and emission modules, play, clear and
// deactivate against the update list, closed-form eligibility and merging
// the pending buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// gtest builds the fixture anew for each test, so play state, list membership and changed settings
// of m_System do not carry over from one test to the next.
class ParticleSystemComponent : public ParticleScene
{
protected:
    ParticleSystemComponent()
    {
        m_Object = MakeGameObject();
        m_System = AddSystem(*m_Object);
    }
    ParticleSystemManager& Manager() { return *GetParticleSystemManagerPtr(); }

    Moxel::GameObject* m_Object = nullptr;
    ParticleSystem* m_System = nullptr;
};

TEST_F(ParticleSystemComponent, AFreshSystemHasTheDefaultSettingsAndIsNotListed)
{
    // Produced directly, not through the scene's helper, so the values below are the class's own
    // defaults and nothing has been set on it since.
    ParticleSystem* fresh = static_cast<ParticleSystem*>(
        Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    const ParticleSystemConfig& config = fresh->GetConfig();
    EXPECT_EQ(5.0f, config.lengthInSec);
    EXPECT_EQ(0.0f, config.startDelay);
    EXPECT_EQ(1.0f, config.speed);
    EXPECT_EQ(0u, config.randomSeed);
    EXPECT_TRUE(config.looping);
    EXPECT_FALSE(config.prewarm);
    EXPECT_TRUE(config.playOnAwake);
    EXPECT_TRUE(config.moveWithTransform);
    // -1 means that the system is in no update list; a listed one has an index of 0 or more.
    EXPECT_EQ(-1, fresh->GetUpdateListIndex());
    EXPECT_TRUE(fresh->GetPlayback().needRestart);
    EXPECT_FALSE(fresh->GetPlayback().playing);
    EXPECT_EQ(1000, fresh->GetInitialModule().maxNumParticles);
    EXPECT_TRUE(fresh->GetEmissionModule().enabled);
    EXPECT_TRUE(fresh->GetShapeModule().enabled);
    EXPECT_FALSE(fresh->GetCollisionModule().enabled);
    // The config reference above points into this object, so the destruction comes after the last
    // check.
    DestroyObjectWithChecks(fresh, false);
}

// The timing settings as a file stores them.
struct StoredTiming
{
    // The order of these three members matters: the cases below fill them by position as length,
    // delay, speed.
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    static const char* GetTypeString() { return "ParticleSystem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(lengthInSec);
        TRANSFER(startDelay);
        TRANSFER(speed);
    }
};

TEST_F(ParticleSystemComponent, StoredTimingIsClampedAfterTheRead)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Length is held to 0.1 to 100000, delay and speed to 0 or more. The NaN row expects the lower
    // bound of each: every ordered comparison with NaN is false, so a clamp written the wrong way
    // round would let it through.
    const struct
    {
        StoredTiming stored;
        float length, delay, speed;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f}, 0.1f, 0.0f, 1.0f},
        {{1e6f, 2.0f, 3.0f}, 100000.0f, 2.0f, 3.0f},
        {{5.0f, -1.0f, -2.0f}, 5.0f, 0.0f, 0.0f},
        {{nan, nan, nan}, 0.1f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // Transfer is not a const method and the table is const, so each case works on a copy.
        StoredTiming stored = c.stored;
        Convert(stored, *m_System, false);
        // No separate consistency call stands between the read and the checks: for the system, the
        // clamping belongs to the read itself.
        EXPECT_FLOAT_EQ(c.length, m_System->GetConfig().lengthInSec) << c.stored.lengthInSec;
        EXPECT_FLOAT_EQ(c.delay, m_System->GetConfig().startDelay) << c.stored.startDelay;
        EXPECT_FLOAT_EQ(c.speed, m_System->GetConfig().speed) << c.stored.speed;
    }
}

// The initial module as a file stores it, with its own switch off.
struct StoredInitialModule
{
    // Stored as false so that the read has a wrong value to overrule.
    bool enabled = false;
    MinMaxCurve startLifetime;
    MinMaxCurve startSize;
    int32_t maxNumParticles = 1000;
    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(enabled);
        // The switch takes a single byte; the stream is brought back to its alignment before the
        // wider curve and integer fields follow.
        transfer.Align();
        TRANSFER(startLifetime);
        TRANSFER(startSize);
        TRANSFER(maxNumParticles);
    }
};

TEST(InitialModule, IsAlwaysEnabledAndClampsItsLifetimeSizeAndLimit)
{
    // The first three columns are stored, the last three expected. Lifetime is held to 0.05 to
    // 100000, size and particle limit to 0 or more; the last row lies within the ranges and must
    // come through unchanged.
    const struct
    {
        float lifetime;
        float size;
        int32_t limit;
        float readLifetime, readSize;
        int32_t readLimit;
    } cases[] = {
        {0.0f, 1.0f, 10, 0.05f, 1.0f, 10},
        {1e9f, -3.0f, -5, 100000.0f, 0.0f, 0},
        {2.0f, 0.5f, 300, 2.0f, 0.5f, 300},
    };
    for (const auto& c : cases)
    {
        StoredInitialModule stored;
        stored.startLifetime.scalar = c.lifetime;
        stored.startSize.scalar = c.size;
        stored.maxNumParticles = c.limit;
        InitialModule read;
        // The object starts disabled as well, so neither its old value nor the stored one can make
        // the check below pass: the module has to switch itself on during the read.
        read.enabled = false;
        Convert(stored, read, true);
        EXPECT_TRUE(read.enabled);
        EXPECT_FLOAT_EQ(c.readLifetime, read.startLifetime.scalar) << c.lifetime;
        EXPECT_FLOAT_EQ(c.readSize, read.startSize.scalar) << c.size;
        EXPECT_EQ(c.readLimit, read.maxNumParticles) << c.limit;
        // The scalar alone could be right while the evaluated data still held the stored value.
        // For a lifetime stored as 0, both must give 0.05, so the clamp has to come before the
        // baking.
        EXPECT_FLOAT_EQ(c.readLifetime, read.startLifetime.Evaluate(0.5f, 0.5f)) << "baked with the clamped scalar";
    }
}

struct StoredBursts
{
    bool enabled = true;
    // More than the module can hold. No burst data is stored with it, so the module's own default
    // bursts stay in place for the emission check.
    uint8_t m_BurstCount = 9;
    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(enabled);
        transfer.Align();
        TRANSFER(m_BurstCount);
        transfer.Align();
    }
};

TEST(EmissionModule, AStoredBurstCountAboveFourKeepsTheFourBursts)
{
    StoredBursts stored;
    EmissionModule read;
    // No steady rate, so whatever ComputeEmission counts comes from the bursts.
    read.rate.scalar = 0.0f;
    Convert(stored, read, false);
    EXPECT_EQ(EmissionModule::kMaxBursts, read.m_BurstCount);
    float state[2] = {0.0f, 0.0f};
    // The step runs from 0 to 0.02 seconds, and the four default bursts of 30 particles fall into
    // it: 4 × 30 = 120. This shows that the clamped count is used in emission and not merely
    // stored.
    EXPECT_EQ(4u * 30u, read.ComputeEmission(Vector3f(0, 0, 0), 0.0f, 0.02f, 0.02f, 5.0f, state).total);
}

TEST_F(ParticleSystemComponent, TheWholeSystemReadsBackAsItWasWritten)
{
    // Both byte orders go through the same write and read, since a reader that forgets to swap one
    // field would fail in just one of them.
    for (bool bigEndian : {false, true})
    {
        // Length, particle limit and shape switch are set away from the fresh defaults of 5, 1000
        // and on, so a field that the read skipped would show its default.
        m_System->GetConfig().lengthInSec = 7.0f;
        m_System->GetInitialModule().maxNumParticles = 300;
        m_System->GetEmissionModule().m_BurstCount = 2;
        m_System->GetShapeModule().enabled = false;
        const StoredForm form = Store(*m_System, bigEndian);
        // A second system takes the read; read into m_System, the checks would find the values set
        // above even if nothing had been read.
        Moxel::GameObject* other = MakeGameObject();
        ParticleSystem* read = AddSystem(*other);
        ReadConverting(form, *read, bigEndian);
        EXPECT_EQ(7.0f, read->GetConfig().lengthInSec);
        EXPECT_EQ(300, read->GetInitialModule().maxNumParticles);
        EXPECT_EQ(2, read->GetEmissionModule().m_BurstCount);
        EXPECT_FALSE(read->GetShapeModule().enabled);
        EXPECT_TRUE(read->GetPlayback().proceduralBlocked) << "closed form waits for the awake";
    }
}

TEST_F(ParticleSystemComponent, PlayOnAnInactiveObjectChangesNothing)
{
    // The object goes inactive before Play, which then must neither set the playing state nor add
    // the system to the update list.
    m_Object->Deactivate(0);
    m_System->Play();
    EXPECT_FALSE(m_System->IsPlaying());
    EXPECT_EQ(-1, m_System->GetUpdateListIndex());
}

TEST_F(ParticleSystemComponent, ClearKeepsAPlayingSystemListedAndDropsAStoppedOne)
{
    m_System->Play();
    PlaceParticles(*m_System, {Vector3f(0, 0, 0), Vector3f(1, 1, 1)});
    // The particles go, but the system still emits, so it has to stay listed to be updated and
    // make new ones.
    m_System->Clear(true);
    EXPECT_EQ(0u, m_System->GetParticles().GetCount());
    EXPECT_TRUE(m_System->IsPlaying());
    EXPECT_GE(m_System->GetUpdateListIndex(), 0);

    // Set by hand to put the system in the state where it plays on without emitting. Once its
    // particles are cleared nothing is left to update, so this Clear ends the play and takes it
    // off the list.
    m_System->GetPlayback().stopEmitting = true;
    m_System->Clear(false);
    EXPECT_FALSE(m_System->IsPlaying());
    EXPECT_EQ(-1, m_System->GetUpdateListIndex());
}

TEST_F(ParticleSystemComponent, DeactivatingStopsClearsAndUnlists)
{
    m_System->Play();
    // Placed after Play, so there is a live particle for the deactivation to remove.
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    m_System->Deactivate(0);
    EXPECT_EQ(0u, m_System->GetParticles().GetCount());
    // With needRestart set and the index at -1, the system is back to what a fresh one shows for
    // these two.
    EXPECT_TRUE(m_System->GetPlayback().needRestart);
    EXPECT_TRUE(m_System->GetPlayback().stopEmitting);
    EXPECT_EQ(-1, m_System->GetUpdateListIndex());
}

TEST_F(ParticleSystemComponent, CollisionOrWorldSpaceRuleOutClosedForm)
{
    // One condition is switched on per row, so each is shown to rule out closed form by itself;
    // the first row is the control with none. Stretched rendering counts too, which makes the
    // renderer part of the decision.
    const struct
    {
        bool collision;
        bool worldSpace;
        bool stretched;
        bool closedForm;
    } cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {false, true, false, false},
        {false, false, true, false},
    };
    for (const auto& c : cases)
    {
        // A new object for each case keeps a switch set by one row from reaching the next.
        Moxel::GameObject* object = MakeGameObject();
        ParticleSystem* system = AddSystem(*object);
        ParticleSystemRenderer* renderer = AddRenderer(*object);
        renderer->SetRenderMode(c.stretched ? kParticleRenderStretched : kParticleRenderBillboard);
        system->GetCollisionModule().enabled = c.collision;
        // World space is the opposite of moving with the transform, hence the negation.
        system->GetConfig().moveWithTransform = !c.worldSpace;
        // A read recomputes the module set's fit; the awake lifts the block.
        const StoredForm form = Store(*system, false);
        ReadConverting(form, *system, false);
        // Must follow the read, which leaves closed form blocked. Without the awake even the first
        // row would report false.
        system->AwakeFromLoad(4);
        EXPECT_EQ(c.closedForm, system->CanUseProcedural()) << c.collision << c.worldSpace << c.stretched;
    }
}

// The motion modules keep closed form while their curves integrate; a
// curve of nine segments, a force drawn anew every step or a module closed
// form cannot follow rules it out.
TEST_F(ParticleSystemComponent, MotionModulesKeepClosedFormWhileTheirCurvesIntegrate)
{
    AnimationCurve nineSegments;
    std::vector<Keyframe> keys;
    // Keys at 0.1, 0.2 and so on up to 0.9 with values alternating between 0 and 1, one long
    // zigzag that is too much for the closed form.
    for (int i = 0; i < 9; ++i)
        keys.push_back(Keyframe(0.1f + 0.1f * static_cast<float>(i), static_cast<float>(i % 2)));
    nineSegments.Assign(keys.data(), keys.data() + keys.size());
    const struct
    {
        const char* name;
        // A plain function pointer, which a lambda can become only if it captures nothing; that is
        // why the long curve is handed in as a parameter.
        void (*set)(ParticleSystem& system, const AnimationCurve& curve);
        bool closedForm;
    } cases[] = {
        {"rotation constant", [](ParticleSystem& s, const AnimationCurve&) { s.GetRotationModule().enabled = true; },
         true},
        {"rotation long curve",
         [](ParticleSystem& s, const AnimationCurve& c) {
             s.GetRotationModule().enabled = true;
             // The state has to name a curve, or the module would go on using its constant and the
             // long maxCurve would not matter.
             s.GetRotationModule().curve.minMaxState = kMinMaxCurve;
             s.GetRotationModule().curve.maxCurve = c;
         },
         false},
        {"velocity constants", [](ParticleSystem& s, const AnimationCurve&) { s.GetVelocityModule().enabled = true; },
         true},
        {"velocity long min curve",
         [](ParticleSystem& s, const AnimationCurve& c) {
             s.GetVelocityModule().enabled = true;
             // Here the long curve is the lower one of the pair while maxCurve is left alone: with
             // two curves, one that does not integrate is enough to rule out closed form.
             s.GetVelocityModule().y.minMaxState = kMinMaxTwoCurves;
             s.GetVelocityModule().y.minCurve = c;
         },
         false},
        {"force constants", [](ParticleSystem& s, const AnimationCurve&) { s.GetForceModule().enabled = true; }, true},
        {"force drawn every step",
         [](ParticleSystem& s, const AnimationCurve&) {
             s.GetForceModule().enabled = true;
             // A force drawn anew at each step makes the path depend on the steps taken, so no
             // formula over the particle's age can give it.
             s.GetForceModule().randomizePerFrame = true;
         },
         false},
        {"force long curve disabled",
         [](ParticleSystem& s, const AnimationCurve& c) {
             // The module is not switched on here, so its long curve takes no part and closed form
             // stays allowed.
             s.GetForceModule().z.minMaxState = kMinMaxCurve;
             s.GetForceModule().z.maxCurve = c;
         },
         true},
    };
    for (const auto& c : cases)
    {
        Moxel::GameObject* object = MakeGameObject();
        ParticleSystem* system = AddSystem(*object);
        // The settings go in before the store, because the fit is worked out again when the stored
        // form is read back.
        c.set(*system, nineSegments);
        const StoredForm form = Store(*system, false);
        ReadConverting(form, *system, false);
        system->AwakeFromLoad(4);
        EXPECT_EQ(c.closedForm, system->CanUseProcedural()) << c.name;
    }
}

TEST_F(ParticleSystemComponent, MergingThePendingBufferCopiesItsRotationAxes)
{
    ParticleBuffer& live = m_System->GetParticles();
    ParticleBuffer& pending = m_System->GetPendingParticles();
    PlaceParticles(*m_System, {Vector3f(0, 0, 0)});
    // The axis array is optional and is added here while a particle already exists, so that
    // particle needs a value: up, (0, 1, 0).
    ASSERT_TRUE(live.EnsureRotationAxis());
    EXPECT_EQ(Vector3f(0, 1, 0), live.rotationAxis()[0]) << "existing particles get the up axis";
    // Asked for before the resize, so the two new particles have axes to write to in the loop.
    ASSERT_TRUE(pending.EnsureRotationAxis());
    ASSERT_TRUE(pending.Resize(2));
    for (size_t i = 0; i < 2; ++i)
    {
        pending.position[i] = Vector3f(5, 5, static_cast<float>(i));
        pending.rotationAxis()[i] = Vector3f(1, 0, 0);
    }
    // Pending particles are appended behind the live ones: 1 + 2 = 3, so pending index 1 lands at
    // live index 2 and index 0 keeps its own axis. The pending buffer ends up empty, which keeps a
    // second merge from adding the same particles again.
    m_System->MergePending();
    ASSERT_EQ(3u, live.GetCount());
    EXPECT_EQ(0u, pending.GetCount());
    EXPECT_EQ(Vector3f(5, 5, 1), live.position[2]);
    EXPECT_EQ(Vector3f(1, 0, 0), live.rotationAxis()[2]);
    EXPECT_EQ(Vector3f(0, 1, 0), live.rotationAxis()[0]);
}

TEST_F(ParticleSystemComponent, AwakeningPlaysOnAwakeAndListsTheSystem)
{
    m_System->GetConfig().playOnAwake = true;
    m_System->AwakeFromLoad(4);
    EXPECT_TRUE(m_System->IsPlaying());
    EXPECT_GE(m_System->GetUpdateListIndex(), 0);

    Moxel::GameObject* quiet = MakeGameObject();
    ParticleSystem* held = AddSystem(*quiet);
    held->GetConfig().playOnAwake = true;
    // playOnAwake is set just as for the first system, so the difference comes from the mode
    // alone: 4 starts the play, 16 does not.
    held->AwakeFromLoad(16);
    EXPECT_FALSE(held->IsPlaying()) << "mode 16 asks for no play";
}

TEST_F(ParticleSystemComponent, AResetAddsARendererWithoutAMaterial)
{
    Moxel::GameObject* object = MakeGameObject();
    ParticleSystem* system = AddSystem(*object);
    system->SmartReset();
    ParticleSystemRenderer* renderer = system->QueryRenderer();
    // Has to stop the test on null: otherwise the comparison after the second reset could pass
    // with two null pointers.
    ASSERT_NE(renderer, nullptr);
    system->SmartReset();
    EXPECT_EQ(renderer, system->QueryRenderer()) << "a second reset adds no second renderer";
}
}  // namespace
