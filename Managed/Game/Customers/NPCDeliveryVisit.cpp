// A delivery man's visit: straight to the delivery point with his box, a
// wait there with his mood falling until the player unpacks it or his mood
// runs out, and away by the delivery exit. He never uses the shop door.
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Customers/NPCControl.h"

namespace bookstore
{
namespace
{
// Handles one state of a delivery visit per run: WalkIn hands over to Delivery, Delivery walks to
// the point and turns to DeliveryWaiting, and WalkOut ends with the object's destruction. A visit
// therefore needs repeated runs to advance. npcState picks the branch, while behaviour records
// that a state's entry work has begun, so a repeated run does not start it again. The waiting
// branch watches clearDelivery, isClearing and characterMood to decide how the wait ends. The
// point's collider is switched on at arrival and off when the wait is over.
constexpr const char* kDeliveryTutorial = "delivery_tutorial";
constexpr const char* kUnpacking = "delivery";
}  // namespace

ostrac::Enumerator NPCControl::NpcDeliveryMove()
{
    const Ref<String> tutorialName = String::Create(kDeliveryTutorial);
    const bool tutorial = ostrac::Utf8(npcName) == kDeliveryTutorial;
    if (!deliveryPoint || !deliverLeavePoint)
    {
        // Start said so once; he stands where he was let in.
        ChangeHeart();
        co_return;
    }

    if (npcState == StateBehaviour::WalkIn)
    {
        npcState = StateBehaviour::Delivery;
    }
    else if (npcState == StateBehaviour::Delivery)
    {
        if (!TextIs(behaviour, "Delivery"))
        {
            // Set before the walk is yielded on, so a run that starts while he is still walking
            // finds the entry done and does not send him off again.
            behaviour = String::Create("Delivery");
            EnableDeliveryTarget(false);
            Figure(&NPCCharacter::PlayWalk);
            // A null coroutine is not waited on: he then counts as arrived at once.
            if (const Ref<Coroutine> walk = WalkTo(deliveryPoint->gameObject()))
                co_yield walk;
            EnableDeliveryTarget(true);
            // Changed after the walk, because the mood timer runs in the DeliveryWaiting branch
            // and must not count the way in.
            npcState = StateBehaviour::DeliveryWaiting;
            if (gameManager)
                gameManager->queueDeliver->Add(gameObject());
            Play(disturbSound);
        }
    }
    else if (npcState == StateBehaviour::DeliveryWaiting)
    {
        if (!TextIs(behaviour, "DeliveryWaiting"))
        {
            behaviour = String::Create("DeliveryWaiting");
            Figure(&NPCCharacter::PlayWait);
            if (tutorial)
            {
                OpenTutorialDialog("DeliveryTutorial");
                SetPointer(tutorialName, true);
            }
        }
        else if (clearDelivery)
        {
            // Tested ahead of the mood, so a box finished when the mood is already 0 still counts
            // as delivered. Reset before the closing sequence yields: npcState is still
            // DeliveryWaiting then, and an overlapping run would add clearDeliveryPoint again.
            clearDelivery = false;
            Debug::Log("Clear delivery, the box is unpacked.");
            EnableDeliveryTarget(false);
            if (gameManager)
                gameManager->totalHappy += clearDeliveryPoint;
            if (const Ref<Coroutine> closing = FigureSequence(&NPCCharacter::PlayCloseBox))
                co_yield closing;
            npcState = StateBehaviour::WalkOut;
            if (gameManager)
                gameManager->LeaveByDelivery(gameObject());
            SetPointer(tutorialName, false);
            AddScoreDisturbing();
        }
        else if (isClearing && !TextIs(clearingText, kUnpacking))
        {
            // Remembers that the opening sequence was started; isClearing may hold for many runs,
            // and each would restart the figure and the sound.
            clearingText = String::Create(kUnpacking);
            FigureSequence(&NPCCharacter::PlayOpenBox);
            Play(clearingSound);
        }
        else if (characterMood <= 0)
        {
            EnableDeliveryTarget(false);
            npcState = StateBehaviour::WalkOut;
            if (gameManager)
                gameManager->LeaveByDelivery(gameObject());
            Play(dontBuySound);
            // With the mood at 0 or below this adds clearHappyPoint7, marks the level as not
            // perfect and pays no money.
            AddPointAndMoney();
        }
        else
        {
            AdvanceMoodTimer(Time::deltaTime());
        }
    }
    else if (npcState == StateBehaviour::WalkOut && !TextIs(behaviour, "WalkOut"))
    {
        behaviour = String::Create("WalkOut");
        Figure(&NPCCharacter::PlayWalk);
        EnableDeliveryTarget(false);
        if (const Ref<Coroutine> stop = StopWalking())
            co_yield stop;
        if (const Ref<Coroutine> walk = WalkTo(deliverLeavePoint->gameObject()))
            co_yield walk;
        // Counted off once the exit walk is over, so a man on his way out still belongs to the
        // scene.
        if (gameManager)
            gameManager->countNPCInScene -= 1;
        Object::Destroy(gameObject());
    }

    ChangeHeart();
}

// Does nothing when the delivery point is unset or carries no Collider, so callers need no check
// of their own.
void NPCControl::EnableDeliveryTarget(bool enabled)
{
    if (const Ref<Collider> tapTarget = deliveryPoint ? deliveryPoint->GetComponent<Collider>() : nullptr)
        tapTarget->set_enabled(enabled);
}
}  // namespace bookstore
