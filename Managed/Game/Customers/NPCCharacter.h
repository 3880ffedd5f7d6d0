// NPCCharacter: a customer's clips on its Animation and the props it
// carries (the book, the delivery box, the phone, the baby). The customer's
// logic calls these operations and never plays a clip itself; the timed
// sequences are coroutines the caller starts on the customer.
#pragma once

#include "Managed/Engine/Animation.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class NPCControl;

class NPCCharacter : public MonoBehaviour
{
public:
    // Out of line: the customer's class needs this one complete.
    NPCCharacter();
    ~NPCCharacter() override;

    void Start();

    void PlayWalk();
    // "Wait" above mood 15, else "Angry".
    void PlayWait();
    // Only for a customer that carries a book.
    void PlayRead();
    void PlayNaugthy();
    void PlaySorry();
    void PlayHappy();
    void PlayStandUp();
    void StopCry();
    void PlayGetToy();

    ostrac::Enumerator PlayTalk();
    ostrac::Enumerator PlayGesture();
    ostrac::Enumerator PlayReturnBook();
    ostrac::Enumerator PlayOpenBox();
    ostrac::Enumerator PlayCloseBox();
    // The three phone sequences do nothing for a customer without a book.
    ostrac::Enumerator PlayTalkPhone();
    ostrac::Enumerator PlaySorryPhone();
    ostrac::Enumerator PlayEndCall();
    ostrac::Enumerator PlaySitDown();
    ostrac::Enumerator PlaySpoil();

    Ref<NPCControl> npc;
    Ref<GameObject> boxInHand;
    // The opened box with its own animation, shown while unpacking.
    Ref<GameObject> boxAnimation;
    Ref<GameObject> phone;
    // Has its own Animation.
    Ref<GameObject> baby;
    Ref<Animation> anim;
    bool endSorry = false;

private:
    // Stops every clip, then cross-fades to the clip.
    void SwitchTo(const char* clip);
    void FadeTo(const char* clip, float fadeLength = Animation::kDefaultFadeLength);
    void SetWrap(const Ref<Animation>& animation, const char* clip, WrapMode mode);
    // The customer's book, when it carries one.
    Ref<GameObject> Book() const;
    Ref<Animation> BabyAnimation() const;
};
}  // namespace bookstore
