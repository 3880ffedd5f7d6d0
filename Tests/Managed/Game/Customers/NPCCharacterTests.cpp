// A customer's clips on a real Animation: which clip the waiting customer
// shows by its mood, the walk speed and wrap modes each kind starts with,
// and the phone sequences of a customer without a book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCCharacter.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Runtime/Bindings/EngineClassesForScripts.h"

using bookstore::NPCCharacter;
using bookstore::NPCControl;
using ostrac::Ref;
using ScriptAnimation = MoxelEngine::Animation;

namespace
{
// Builds a customer from a real Animation, an NPCControl and an NPCCharacter, runs Start by hand
// and reads the outcome from the animation states. The fixture loads one clip for each name in
// this table and gives the whole set to every customer, so a test picks a clip by name alone. The
// tests then call PlayWait, PlayWalk or a phone sequence directly and check what is playing,
// without stepping frames between the calls.
constexpr const char* kClips[] = {"WalkCycle", "Wait",   "Angry", "Talk",    "Gesture", "KeepBook",
                                  "Book",      "PutBox", "Happy", "EndCall", "Sorry"};
constexpr float kClipLength = 1.0f;

class CustomerClips : public BindingTest
{
protected:
    CustomerClips()
    {
        ScriptFor(ostrac::ClassOf<NPCControl>());
        ScriptFor(ostrac::ClassOf<NPCCharacter>());
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Animation>, &RegisterClassInfoOf<AnimationClip>});
        InitializeAnimationClass();
        for (const char* name : kClips)
            m_Clips.push_back(&legacyclips::LoadRangeClip(name, 0.0f, kClipLength));
    }
    ~CustomerClips() override
    {
        // The animations only receive instance IDs, so the fixture itself destroys the clips it
        // loaded. This body runs before the BindingTest destructor, while the base fixture is
        // still intact.
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    // A customer of that name and kind with every clip, started.
    Ref<NPCCharacter> Customer(const char* name, bookstore::NPCType kind = bookstore::NPCType::Normal)
    {
        // The object and npcName get the same text, so name-dependent behaviour sees one name
        // whichever of the two it reads.
        const Ref<MoxelEngine::GameObject> object = Create(name);
        const Ref<ScriptAnimation> anim = object->AddComponent<ScriptAnimation>();
        ::Animation::ClipList clips;
        for (AnimationClip* clip : m_Clips)
            clips.emplace_back(clip->GetInstanceID());
        // The clips go in before Start: the speeds and wrap modes the tests read belong to the
        // states of these clips.
        NativeOf<::Animation>(anim.Get())->SetClips(clips);
        const Ref<NPCControl> control = object->AddComponent<NPCControl>();
        control->npcName = ostrac::String::Create(name);
        control->npcType = kind;
        const Ref<NPCCharacter> character = object->AddComponent<NPCCharacter>();
        // Customer and character refer to each other, and both links are set before Start runs.
        character->npc = control;
        control->npcChar = character;
        character->Start();
        return character;
    }

    static ::AnimationState* State(const Ref<NPCCharacter>& character, const char* clip)
    {
        return NativeOf<::Animation>(character->anim.Get())->GetState(clip);
    }
    static bool Playing(const Ref<NPCCharacter>& character, const char* clip)
    {
        return character->anim->IsPlaying(ostrac::String::Create(clip));
    }

private:
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(CustomerClips, AWaitingCustomerLooksAngryFromMoodFifteenDown)
{
    const Ref<NPCCharacter> customer = Customer("Boy");
    const struct
    {
        // The mood threshold is inclusive: 15.5 still shows Wait while 15.0 already shows Angry.
        float mood;
        const char* clip;
        const char* notClip;
    } kCases[] = {
        {15.5f, "Wait", "Angry"}, {15.0f, "Angry", "Wait"}, {100.0f, "Wait", "Angry"}, {0.0f, "Angry", "Wait"}};
    for (const auto& c : kCases)
    {
        // One customer goes through all rows, so the clip changes Wait, Angry, Wait, Angry.
        // Checking notClip as well proves that PlayWait ends the clip of the previous row.
        customer->npc->characterMood = c.mood;
        customer->PlayWait();
        EXPECT_TRUE(Playing(customer, c.clip)) << c.mood;
        EXPECT_FALSE(Playing(customer, c.notClip)) << c.mood;
    }
}

TEST_F(CustomerClips, OnlyGrownUpsOtherThanSeasonalVisitorsWalkAtDoubleSpeed)
{
    const struct
    {
        // All rows use the default Normal kind, so the name alone decides the speed. Mixed
        // spellings such as santamoney and SantaHeart must both give 1.
        const char* name;
        float speed;
    } kCases[] = {{"Boy", 2.0f},          {"tutorial1", 2.0f},  {"Kid", 1.0f},
                  {"kid_tutorial", 1.0f}, {"santamoney", 1.0f}, {"SantaHeart", 1.0f}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.speed, Customer(c.name)->anim->GetState(ostrac::String::Create("WalkCycle"))->speed()) << c.name;
}

TEST_F(CustomerClips, EachKindStartsWithItsOwnWrapModes)
{
    const int32_t kLoop = static_cast<int32_t>(MoxelEngine::WrapMode::Loop);
    const int32_t kClampForever = static_cast<int32_t>(MoxelEngine::WrapMode::ClampForever);
    const Ref<NPCCharacter> courier = Customer("DeliverMan", bookstore::NPCType::Delivery);
    EXPECT_EQ(kClampForever, State(courier, "PutBox")->GetWrapMode()) << "the box stays put down";
    // EXPECT_NE only rules out looping; any other wrap mode passes here.
    EXPECT_NE(kLoop, State(courier, "Gesture")->GetWrapMode());
    const Ref<NPCCharacter> visitor = Customer("santaheart");
    EXPECT_EQ(kLoop, State(visitor, "Happy")->GetWrapMode());
    // Wait is the clip that separates the kinds: it must not loop for this visitor but must loop
    // for the grown-up below.
    EXPECT_NE(kLoop, State(visitor, "Wait")->GetWrapMode());
    const Ref<NPCCharacter> grownUp = Customer("Girl");
    for (const char* clip : {"WalkCycle", "Wait", "Gesture", "Talk", "Angry"})
        EXPECT_EQ(kLoop, State(grownUp, clip)->GetWrapMode()) << clip;
    EXPECT_NE(kLoop, State(grownUp, "Happy")->GetWrapMode());
}

TEST_F(CustomerClips, PhoneSequencesOfACustomerWithoutABookDoNothing)
{
    const Ref<NPCCharacter> customer = Customer("Young");
    customer->phone = Create("Phone");
    // The walk gives the sequences something to interrupt; without it, a sequence that stopped the
    // animation would go unnoticed.
    customer->PlayWalk();
    using Sequence = ostrac::Enumerator (NPCCharacter::*)();
    for (Sequence sequence : {&NPCCharacter::PlayTalkPhone, &NPCCharacter::PlaySorryPhone, &NPCCharacter::PlayEndCall})
    {
        // Without a book a sequence ends in its first step.
        EXPECT_FALSE(customer->StartCoroutine(((*customer).*sequence)()));
        // The phone was active before the call, so this fails if a sequence gets far enough to
        // switch it off.
        EXPECT_TRUE(customer->phone->activeSelf());
        EXPECT_TRUE(Playing(customer, "WalkCycle")) << "the walk was not stopped";
        EXPECT_FALSE(Playing(customer, "EndCall"));
    }
}
}  // namespace
