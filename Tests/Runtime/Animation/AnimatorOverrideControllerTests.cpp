// The override controller: its effective and watched clip lists over a base
// chain, the binding set it builds and drops, the changes it passes on and a
// base chain that returns to itself.
#include "Runtime/Animation/AnimatorOverrideController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Runtime/Animation/ClipBindingFixtures.h"
#include "Tests/Runtime/Serialize/RecordingRemap.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The controllers' and the animator's message handlers need the object
// model's message tables, which are built once, after every class's
// initialisation.
class ControllerClassesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Game objects carry the animators.
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<AnimationClip>();
        RegisterClassCallbacksOf<AnimatorController>(&AnimatorController::InitializeClass);
        RegisterClassCallbacksOf<AnimatorOverrideController>(&AnimatorOverrideController::InitializeClass);
        RegisterClassCallbacksOf<Animator>(&Animator::InitializeClass, nullptr, &Animator::CleanupClass);
        // Comes after all the registrations, because this is the step that needs the classes to be
        // known.
        StartObjectModel();
    }
    void TearDown() override { StopObjectModel(); }
};

// Runs while the program's statics are initialised, before any test starts. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ControllerClassesEnvironment);

constexpr int kClipCount = 4;
// Stands for an override reference that is empty.
constexpr int kNone = -1;

class AnimatorOverrideControllerTest : public testing::Test
{
protected:
    // Makes the clips first and the base controller after them. The destructor works backwards, so
    // users are destroyed before the clips and controllers they were built on.
    AnimatorOverrideControllerTest()
    {
        for (int i = 0; i < kClipCount; ++i)
        {
            AnimationClip* clip = Make<AnimationClip>();
            clip->SetName(("Clip" + std::to_string(i)).c_str());
            m_ClipIDs.push_back(clip->GetInstanceID());
        }
        m_Base = Make<AnimatorController>();
        m_Base->SetName("Base");
    }
    ~AnimatorOverrideControllerTest() override
    {
        // Objects are remembered by instance ID and looked up when their turn comes. The fixture's
        // members, m_Constant among them, still exist while this loop runs.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroySingleObject(Object::IDToPointer(*object));
    }

    // Whatever is made here is destroyed by the fixture, so a test must not destroy it itself.
    template <class T> T* Make()
    {
        T* object = ProduceObject<T>();
        EXPECT_NE(nullptr, object);
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // kNone becomes instance ID 0, the empty reference; other indexes pick one of the clips made
    // in the constructor and must lie below kClipCount.
    PPtr<AnimationClip> Clip(int index) const { return PPtr<AnimationClip>(index == kNone ? 0 : m_ClipIDs[index]); }
    AnimationClipList Clips(const std::vector<int>& indexes) const
    {
        AnimationClipList clips;
        for (int index : indexes)
            clips.push_back(Clip(index));
        return clips;
    }
    // Each override pair holds clip indexes, the one to replace and then its replacement. The base
    // may be null. AwakeFromLoad comes last, when the base and the entries are both in place.
    AnimatorOverrideController* MakeOverride(const char* name, RuntimeAnimatorController* base,
                                             const std::vector<std::pair<int, int>>& overrides = {})
    {
        auto* controller = Make<AnimatorOverrideController>();
        controller->SetName(name);
        controller->SetBaseController(base);
        std::vector<AnimationClipOverride> entries;
        for (const auto& [original, replacement] : overrides)
            entries.push_back({Clip(original), Clip(replacement)});
        controller->SetOverrides(entries);
        controller->AwakeFromLoad(0);
        return controller;
    }

    // Controllers are handed a pointer into this member, and a test compares that pointer, so it
    // has to live as long as they do.
    clipbindings::TestController m_Constant;
    AnimatorController* m_Base = nullptr;
    std::vector<int32_t> m_ClipIDs;

private:
    std::vector<int32_t> m_Objects;
};

// The numbers are clip indexes. Effective is the list that plays and watched the list whose
// changes matter; the two part ways when an override is empty.
struct ClipListCase
{
    const char* name;
    std::vector<int> baseClips;
    std::vector<std::pair<int, int>> overrides;
    std::vector<int> effective;
    std::vector<int> watched;
};

// Each list keeps the base's length and order. Replacing 1 by 2 in {0, 1} gives {0, 2}. With 0
// mapped to 2 and then to 3, the first entry wins and the result is {2, 1}. An empty override lets
// clip 0 play on, yet its watched slot holds an empty reference, giving {kNone, 1}.
const ClipListCase kClipListCases[] = {
    {"NoOverrides", {0, 1}, {}, {0, 1}, {0, 1}},
    {"OneReplaced", {0, 1}, {{1, 2}}, {0, 2}, {0, 2}},
    {"FirstOfTwoEntriesCounts", {0, 1}, {{0, 2}, {0, 3}}, {2, 1}, {2, 1}},
    {"EmptyOverrideKeepsBaseClip", {0, 1}, {{0, kNone}}, {0, 1}, {kNone, 1}},
    {"ClipListedTwiceReplacedTwice", {0, 1, 0}, {{0, 3}}, {3, 1, 3}, {3, 1, 3}},
    {"EntryForAClipNotInTheBaseIgnored", {0}, {{2, 3}}, {0}, {0}},
};

class OverrideClipLists : public AnimatorOverrideControllerTest, public testing::WithParamInterface<ClipListCase>
{
};
}  // namespace

TEST_P(OverrideClipLists, EffectiveAndWatchedListsFollowTheFirstEntryPerBaseClip)
{
    const ClipListCase& test = GetParam();
    m_Base->SetController(m_Constant.Get(), Clips(test.baseClips));
    AnimatorOverrideController* controller = MakeOverride("Override", m_Base, test.overrides);
    EXPECT_EQ(Clips(test.effective), controller->GetAnimationClipList());
    EXPECT_EQ(Clips(test.watched), controller->CollectWatchedClips());
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(Cases, OverrideClipLists, testing::ValuesIn(kClipListCases),
                         [](const testing::TestParamInfo<ClipListCase>& info) { return info.param.name; });

TEST_F(AnimatorOverrideControllerTest, OverrideOfAnOverrideBuildsOnTheBasesEffectiveList)
{
    m_Base->SetController(m_Constant.Get(), Clips({0, 1}));
    AnimatorOverrideController* inner = MakeOverride("Inner", m_Base, {{0, 2}});
    // The outer entry names the inner override, not the base's clip.
    AnimatorOverrideController* outer = MakeOverride("Outer", inner, {{2, 3}, {0, 1}});
    // The base's {0, 1} becomes {2, 1} through the inner override, and the outer one turns 2 into
    // 3. Its entry for clip 0 finds nothing, as 0 is already gone; working from the base's own
    // list would have given {1, 1}.
    EXPECT_EQ(Clips({3, 1}), outer->GetAnimationClipList());
    // The same pointer comes through both overrides: neither makes a constant of its own.
    EXPECT_EQ(m_Constant.Get(), outer->GetControllerConstant());
}

TEST_F(AnimatorOverrideControllerTest, WithoutBaseNothingIsBuiltAndTheOverridesAreEmptied)
{
    AnimatorOverrideController* controller = MakeOverride("Lonely", nullptr, {{0, 1}});
    EXPECT_TRUE(controller->GetAnimationClipList().empty());
    EXPECT_EQ(nullptr, controller->GetControllerConstant());
    EXPECT_EQ("", controller->GetNameFromID(7));
    EXPECT_EQ(nullptr, controller->GetClipBindings());
    // The entry for clip 0 has no base clip to stand for. A base loop, tested further down, keeps
    // its entries instead.
    EXPECT_TRUE(controller->GetOverrides().empty());
}

TEST_F(AnimatorOverrideControllerTest, BuildingLinksTheWatchedClipsAndForwardsToTheBase)
{
    // The name table goes to the base alone, so finding "Run" through the override shows that the
    // lookup is passed on.
    m_Base->SetController(m_Constant.Get(), Clips({0, 1}), {{7, "Run"}});
    AnimatorOverrideController* controller = MakeOverride("Override", m_Base, {{1, 2}});
    EXPECT_EQ("Run", controller->GetNameFromID(7));
    EXPECT_TRUE(controller->GetMultiThreadedStateMachine());
    ASSERT_NE(nullptr, controller->GetClipBindings());
    // Asking twice must give one set, not build a second.
    EXPECT_EQ(controller->GetClipBindings(), controller->GetClipBindings());
    auto clip = [&](int index) {
        return static_cast<AnimationClip*>(Object::IDToPointer(m_ClipIDs[index]));
    };
    // Links go to the watched clips {0, 2}. Clip 1 has been replaced, so its changes no longer
    // concern the override and it counts no user.
    EXPECT_EQ(1u, clip(0)->GetMotionUserCount());
    EXPECT_EQ(0u, clip(1)->GetMotionUserCount());
    EXPECT_EQ(1u, clip(2)->GetMotionUserCount());
    EXPECT_EQ(2u, controller->GetWatchedClipLinkCount());
    EXPECT_EQ(1u, controller->GetOverrides().size());
}

TEST_F(AnimatorOverrideControllerTest, AClipChangeDropsTheSetWithoutTellingUsers)
{
    m_Base->SetController(m_Constant.Get(), Clips({0}));
    AnimatorOverrideController* controller = MakeOverride("Override", m_Base);
    // A second override without entries, so both levels watch clip 0 and each has its own link to
    // it.
    AnimatorOverrideController* user = MakeOverride("User", controller);
    ASSERT_NE(nullptr, controller->GetClipBindings());
    ASSERT_NE(nullptr, user->GetClipBindings());

    static_cast<AnimationClip*>(Object::IDToPointer(m_ClipIDs[0]))->NotifyMotionUsers();
    EXPECT_FALSE(controller->HasClipBindingSet());
    // The user watches clip 0 too; it was told by the clip, not by the override.
    EXPECT_FALSE(user->HasClipBindingSet());

    // Both sets are built again before the counter-check, or the next expectation could not tell a
    // kept set from a missing one.
    ASSERT_NE(nullptr, user->GetClipBindings());
    ASSERT_NE(nullptr, controller->GetClipBindings());
    // Clip 1 is not in the list, so its change reaches nobody here and the set stays.
    static_cast<AnimationClip*>(Object::IDToPointer(m_ClipIDs[1]))->NotifyMotionUsers();
    EXPECT_TRUE(controller->HasClipBindingSet());
}

TEST_F(AnimatorOverrideControllerTest, ABaseChangeDropsTheSetAndTellsUsers)
{
    m_Base->SetController(m_Constant.Get(), Clips({0}));
    AnimatorOverrideController* controller = MakeOverride("Override", m_Base);
    AnimatorOverrideController* user = MakeOverride("User", controller);
    ASSERT_NE(nullptr, controller->GetClipBindings());
    ASSERT_NE(nullptr, user->GetClipBindings());
    // One user each: the base knows the first override, and that one knows the second. The base
    // has no direct link to the second.
    EXPECT_EQ(1u, m_Base->GetControllerUserCount());
    EXPECT_EQ(1u, controller->GetControllerUserCount());

    // The second override can hear of this only through the first, so the loss of its set shows
    // that the change was passed on.
    m_Base->NotifyControllerUsers();
    EXPECT_FALSE(controller->HasClipBindingSet());
    EXPECT_FALSE(user->HasClipBindingSet());
}

TEST_F(AnimatorOverrideControllerTest, ABaseChainBackToItselfGivesNothingOnceReported)
{
    m_Base->SetController(m_Constant.Get(), Clips({0}));
    // The loop cannot be made in one go: First starts without a base, Second is put on top of it,
    // and only then is First given Second as its base.
    AnimatorOverrideController* first = MakeOverride("First", nullptr, {{0, 1}});
    AnimatorOverrideController* second = MakeOverride("Second", first);
    first->SetBaseController(second);
    first->AwakeFromLoad(0);

    // Opened after the loop is closed, so it holds what the first query logs and nothing from the
    // setup.
    LogCapture log;
    EXPECT_TRUE(first->GetAnimationClipList().empty());
    // The walk starts at First, reaches Second and finds First again as its base. The message
    // names both ends, so a user can see which link to change.
    EXPECT_EQ(std::vector<std::string>{"The base controllers of the override controller 'First' loop at "
                                       "'Second', whose base is 'First'; it plays no clips."},
              log.Messages());
    EXPECT_EQ(nullptr, first->GetControllerConstant());
    // Every query on either controller has to end in spite of the loop, and gives the same empty
    // answers as a missing base.
    EXPECT_EQ(nullptr, second->GetControllerConstant());
    EXPECT_EQ("", second->GetNameFromID(7));
    EXPECT_EQ(nullptr, first->GetClipBindings());
    // The overrides stay for when the chain is mended.
    EXPECT_EQ(1u, first->GetOverrides().size());

    // The change goes round the chain once and stops.
    first->NotifyControllerUsers();
    first->SetBaseController(m_Base);
    // With the loop opened, First turns the base's {0} into {1} through the entry it kept. Second
    // has no entries and takes that list as it is.
    EXPECT_EQ(Clips({1}), first->GetAnimationClipList());
    EXPECT_EQ(Clips({1}), second->GetAnimationClipList());
}

TEST_F(AnimatorOverrideControllerTest, StoredFormKeepsTheBaseAndTheOverridesInOrder)
{
    // Includes a second entry for clip 0 and an empty replacement. Neither may be lost or moved in
    // storage, since the first entry for a clip is the one that counts.
    AnimatorOverrideController* source = MakeOverride("Stored", m_Base, {{0, 1}, {2, kNone}, {0, 3}});
    const DynamicArray<uint8_t> bytes = WriteToBytes(*source);
    auto* read = Make<AnimatorOverrideController>();
    const ReadResult result = ReadFromBytes<StreamedBinaryRead<false>>(*read, bytes);
    EXPECT_FALSE(result.outOfBounds);
    // All bytes must be used up: a field skipped at the end would not show as a read out of
    // bounds.
    EXPECT_EQ(bytes.size(), result.consumed);
    EXPECT_EQ(m_Base, read->GetBaseController());
    ASSERT_EQ(3u, read->GetOverrides().size());
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {2, kNone}, {0, 3}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(Clip(expected[i].first), read->GetOverrides()[i].m_OriginalClip);
        EXPECT_EQ(Clip(expected[i].second), read->GetOverrides()[i].m_OverrideClip);
    }
    EXPECT_EQ("Stored", std::string(read->GetName()));
}

TEST_F(AnimatorOverrideControllerTest, ReferenceRemapVisitsTheBaseThenBothClipsOfEachEntry)
{
    // One base and two entries of two clips make five references, visited in stored order.
    AnimatorOverrideController* controller = MakeOverride("Remapped", m_Base, {{0, 1}, {2, 3}});
    RecordingRemap remap;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, true);
    transfer.SetGenerateIDFunctor(&remap);
    controller->VirtualTransferPPtrRemap(transfer);
    EXPECT_EQ((std::vector<int32_t>{m_Base->GetInstanceID(), m_ClipIDs[0], m_ClipIDs[1], m_ClipIDs[2], m_ClipIDs[3]}),
              remap.seen);
    // The second entry's clip to replace is the fourth reference visited. Finding 1004 in it shows
    // that the new ID was put into the controller, not merely asked for.
    EXPECT_EQ(1004, controller->GetOverrides()[1].m_OriginalClip.GetInstanceID());
}
