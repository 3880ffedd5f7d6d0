/*
 * Plays a customer's animation clips and shows or hides its props in time with them. Start sets
 * how the clips wrap and how fast the walk runs; after that each operation either stops the
 * running clips first or blends out of them. The coroutine sequences wait fixed times between
 * clips, so that a prop changes at the matching moment of the movement. The book is reached
 * through npc, while the boxes, the phone and the baby are fields of the figure itself. A missing
 * prop or Animation is skipped rather than treated as an error, except that Start logs a missing
 * Animation or npc.
 */
#include "Managed/Game/Customers/NPCCharacter.h"

#include <string>

#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Level/LevelText.h"

namespace bookstore
{
namespace
{
constexpr float kAngryMood = 15.0f;
constexpr float kWalkSpeed = 2.0f;
constexpr float kQuickFade = 0.1f;
constexpr float kPhoneEndSpeed = 2.0f;
constexpr float kPhoneSorrySpeed = 2.5f;

// Switches the children along with the object, and accepts null so that callers need not check for
// a prop the customer does not have.
void ShowWithChildren(const Ref<GameObject>& object, bool show)
{
    if (object)
        object->SetActiveRecursively(show);
}

Ref<String> Clip(const char* name) { return String::Create(name); }
}  // namespace

NPCCharacter::NPCCharacter() = default;
NPCCharacter::~NPCCharacter() = default;

// Tells whether the customer has a book object, not whether it is visible: a book hidden by an
// earlier sequence is still returned.
Ref<GameObject> NPCCharacter::Book() const { return npc ? npc->book : nullptr; }

Ref<Animation> NPCCharacter::BabyAnimation() const { return baby ? baby->GetComponent<Animation>() : nullptr; }

void NPCCharacter::SetWrap(const Ref<Animation>& animation, const char* clip, WrapMode mode)
{
    // A figure without the clip has no state for it and is left as it is.
    if (const Ref<AnimationState> state = animation ? animation->GetState(Clip(clip)) : nullptr)
        state->set_wrapMode(mode);
}

void NPCCharacter::Start()
{
    anim = GetComponent<Animation>();
    if (!anim || !npc)
    {
        Debug::LogError("NPCCharacter: a customer's figure needs its Animation and its NPCControl; it plays no clips");
        return;
    }
    SetWrap(anim, "WalkCycle", WrapMode::Loop);
    const std::string name = ostrac::Utf8(npc->npcName);
    // Children are matched by their exact names, seasonal visitors by the mark anywhere in the
    // name.
    const bool child = name == "Kid" || name == "kid_tutorial";
    const bool seasonal = LowerCase(npc->npcName).find(kSeasonalMark) != std::string::npos;
    // Children and seasonal visitors walk at the clip's own pace.
    if (!child && !seasonal)
    {
        if (const Ref<AnimationState> walk = anim->GetState(Clip("WalkCycle")))
            walk->set_speed(kWalkSpeed);
        SetWrap(anim, "Wait", WrapMode::Loop);
    }
    if (npc->npcType == NPCType::Delivery)
    {
        // The opened box stays out of sight until PlayOpenBox. ClampForever holds the last pose of
        // "PutBox" while the box stands open.
        ShowWithChildren(boxAnimation, false);
        SetWrap(anim, "PutBox", WrapMode::ClampForever);
    }
    else if (seasonal)
    {
        SetWrap(anim, "Happy", WrapMode::Loop);
    }
    else if (!child)
    {
        // These clips are started once and left running until another one replaces them, so they
        // have to repeat.
        for (const char* clip : {"Gesture", "Talk", "Angry"})
            SetWrap(anim, clip, WrapMode::Loop);
    }
    SetWrap(BabyAnimation(), "Cry", WrapMode::Loop);
}

// Used where the old clip should not blend into the new one; FadeTo leaves the running clip in
// place to blend out of it.
void NPCCharacter::SwitchTo(const char* clip)
{
    if (!anim)
        return;
    anim->Stop();
    anim->CrossFade(Clip(clip));
}

void NPCCharacter::FadeTo(const char* clip, float fadeLength)
{
    if (anim)
        anim->CrossFade(Clip(clip), fadeLength);
}

void NPCCharacter::PlayWalk() { FadeTo("WalkCycle"); }

// The comparison is strict, so a mood of exactly 15 already shows "Angry", and so does a figure
// without npc.
void NPCCharacter::PlayWait() { SwitchTo(npc && npc->characterMood > kAngryMood ? "Wait" : "Angry"); }

void NPCCharacter::PlayRead()
{
    if (Book())
        SwitchTo("Book");
}

void NPCCharacter::PlayNaugthy() { SwitchTo("Play"); }
void NPCCharacter::PlaySorry() { SwitchTo("Sorry"); }
void NPCCharacter::PlayHappy() { SwitchTo("Happy"); }

void NPCCharacter::PlayStandUp()
{
    if (!anim)
        return;
    // The same steps as SwitchTo, but with a 0.1 s fade in place of the default length.
    anim->Stop();
    anim->CrossFade(Clip("StandUp"), kQuickFade);
}

void NPCCharacter::StopCry()
{
    if (const Ref<Animation> babyAnim = BabyAnimation())
    {
        babyAnim->Stop();
        babyAnim->Play(Clip("Idle"));
    }
}

void NPCCharacter::PlayGetToy()
{
    if (const Ref<Animation> babyAnim = BabyAnimation())
    {
        babyAnim->Stop();
        babyAnim->Play(Clip("GetGift"));
        // Queued rather than played, so that "Idle" starts once "GetGift" has finished.
        babyAnim->PlayQueued(Clip("Idle"));
    }
}

ostrac::Enumerator NPCCharacter::PlayTalk()
{
    if (anim)
        anim->Stop();
    // Lets one frame pass between the stop and the fade into "Talk".
    co_yield nullptr;
    FadeTo("Talk");
}

ostrac::Enumerator NPCCharacter::PlayGesture()
{
    SwitchTo("KeepBook");
    co_yield WaitForSeconds::Create(1.0f);
    // The book vanishes one second into "KeepBook", when it is being put away. Unlike
    // PlayReturnBook, this sequence also runs for a customer without a book, since the gesture
    // follows either way.
    ShowWithChildren(Book(), false);
    if (anim)
        anim->CrossFadeQueued(Clip("Gesture"));
    co_yield nullptr;
}

ostrac::Enumerator NPCCharacter::PlayReturnBook()
{
    // Without a book the sequence ends at once, so a caller waiting for it does not lose the
    // second.
    if (!Book())
        co_return;
    SwitchTo("KeepBook");
    co_yield WaitForSeconds::Create(1.0f);
    ShowWithChildren(Book(), false);
}

ostrac::Enumerator NPCCharacter::PlayOpenBox()
{
    if (anim)
    {
        anim->Stop();
        anim->Play(Clip("PutBox"));
    }
    co_yield WaitForSeconds::Create(1.03f);
    // The closed box in the hand is swapped for the opened one. The wait and the swap do not
    // depend on anim, so the props change even when no clip can play.
    ShowWithChildren(boxInHand, false);
    ShowWithChildren(boxAnimation, true);
}

ostrac::Enumerator NPCCharacter::PlayCloseBox()
{
    if (anim)
    {
        anim->Stop();
        anim->Play(Clip("Stand"));
    }
    co_yield WaitForSeconds::Create(1.1f);
    // Reverses the swap of PlayOpenBox.
    ShowWithChildren(boxInHand, true);
    ShowWithChildren(boxAnimation, false);
}

ostrac::Enumerator NPCCharacter::PlayTalkPhone()
{
    if (!Book() || !anim)
        co_return;
    anim->Stop();
    FadeTo("KeepBook", kQuickFade);
    co_yield WaitForSeconds::Create(1.0f);
    // Counted from the start, the book goes at 1.0 s, the phone appears at 1.5 s and "TalkPhone"
    // begins at 2.0 s.
    ShowWithChildren(Book(), false);
    co_yield WaitForSeconds::Create(0.5f);
    if (phone)
        phone->SetActive(true);
    FadeTo("PickUpPhone", kQuickFade);
    co_yield WaitForSeconds::Create(0.5f);
    FadeTo("TalkPhone", kQuickFade);
}

ostrac::Enumerator NPCCharacter::PlaySorryPhone()
{
    // Still passes after PlayTalkPhone has hidden the book, because Book() ignores visibility.
    if (!Book() || !anim)
        co_return;
    anim->Stop();
    // The speeds are set before the fades that use them. At double speed the phone can go after
    // 0.3 s, where PlayEndCall, which sets no speed itself, waits 0.4 s.
    if (const Ref<AnimationState> endCall = anim->GetState(Clip("EndCall")))
        endCall->set_speed(kPhoneEndSpeed);
    FadeTo("EndCall", kQuickFade);
    co_yield WaitForSeconds::Create(0.3f);
    if (phone)
        phone->SetActive(false);
    if (const Ref<AnimationState> sorry = anim->GetState(Clip("Sorry")))
        sorry->set_speed(kPhoneSorrySpeed);
    FadeTo("Sorry", kQuickFade);
}

ostrac::Enumerator NPCCharacter::PlayEndCall()
{
    if (!Book() || !anim)
        co_return;
    anim->Stop();
    FadeTo("EndCall", kQuickFade);
    co_yield WaitForSeconds::Create(0.4f);
    if (phone)
        phone->SetActive(false);
}

ostrac::Enumerator NPCCharacter::PlaySitDown()
{
    if (anim)
        anim->Stop();
    FadeTo("Sit", kQuickFade);
    co_yield WaitForSeconds::Create(1.1f);
    // "Sit" gets 1.1 s before the seated reading clip takes over.
    FadeTo("SitRead", kQuickFade);
}

ostrac::Enumerator NPCCharacter::PlaySpoil()
{
    // The baby cries from the first moment. The customer follows in stages: the book goes at 1.0
    // s, "StartSpoil" begins at 1.5 s and "Spoil" at 1.85 s.
    if (const Ref<Animation> babyAnim = BabyAnimation())
        babyAnim->Play(Clip("Cry"));
    if (anim)
        anim->Stop();
    FadeTo("KeepBook", kQuickFade);
    co_yield WaitForSeconds::Create(1.0f);
    ShowWithChildren(Book(), false);
    co_yield WaitForSeconds::Create(0.5f);
    FadeTo("StartSpoil", kQuickFade);
    co_yield WaitForSeconds::Create(0.35f);
    FadeTo("Spoil", kQuickFade);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::NPCCharacter, MoxelEngine::MonoBehaviour)
{
    // anim is not in the list; Start fetches it from the game object. The methods listed below are
    // the timed sequences, while the immediate operations are plain calls.
    OSTRAC_FIELDS(npc, boxInHand, boxAnimation, phone, baby, endSorry);
    OSTRAC_METHOD(PlayTalk);
    OSTRAC_METHOD(PlayGesture);
    OSTRAC_METHOD(PlayReturnBook);
    OSTRAC_METHOD(PlayOpenBox);
    OSTRAC_METHOD(PlayCloseBox);
    OSTRAC_METHOD(PlayTalkPhone);
    OSTRAC_METHOD(PlaySorryPhone);
    OSTRAC_METHOD(PlayEndCall);
    OSTRAC_METHOD(PlaySitDown);
    OSTRAC_METHOD(PlaySpoil);
}
