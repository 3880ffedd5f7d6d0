// The desk and till lines as their customers walk them: settling at the
// place of one's index, leaving, and moving up behind whoever left.
#include <algorithm>

#include "Managed/Game/Customers/NPCControl.h"

namespace bookstore
{
namespace
{
constexpr int32_t kLastPlace = 4;
constexpr float kMoveUpInterval = 0.2f;
}  // namespace

ostrac::Enumerator NPCControl::CheckNextQueue(Ref<String> state)
{
    const std::string line = state ? ostrac::Utf8(state) : std::string();
    const bool desk = line == "Ask";
    // A customer walking out has left the line: stopping it or walking it
    // back to a place would keep it in the shop. It may start leaving
    // during the stop's frame, so that is asked again after it.
    if ((!desk && line != "Buy") || !gameManager || Leaving())
        co_return;
    if (const Ref<Coroutine> stop = StopWalking())
        co_yield stop;
    if (Leaving())
        co_return;
    const int32_t place = desk ? GetIndexInAskingQueue() : GetIndexInBuyingQueue();
    Figure(&NPCCharacter::PlayWalk);
    if (place >= kLastPlace)
    {
        // The fifth place leaves the line: to the shelves from the desk,
        // out of the shop from the till.
        if (desk)
        {
            npcState = StateBehaviour::BookShelf;
            gameManager->LeaveByAsking(gameObject());
        }
        else
        {
            IDontWannaBuyAnymore();
        }
    }
    else
    {
        if (const Ref<Coroutine> walk =
                WalkTo(Place(desk ? gameManager->infoStandPoint : gameManager->counterStandPoint, place)))
            co_yield walk;
        if (place == 0)
            Play(desk ? askInfoSound : buyBookSound);
    }
    Figure(&NPCCharacter::PlayWait);
    clearable = true;
}

ostrac::Enumerator NPCControl::LeaveAskingQueue() { return LeaveQueue(true); }

ostrac::Enumerator NPCControl::LeaveBuyingQueue() { return LeaveQueue(false); }

ostrac::Enumerator NPCControl::LeaveQueue(bool desk)
{
    if (!gameManager)
        co_return;
    const GameManager::ObjectList queue = desk ? gameManager->queueAsking : gameManager->queueBuying;
    const int32_t index = desk ? GetIndexInAskingQueue() : GetIndexInBuyingQueue();
    if (desk)
        gameManager->LeaveByAsking(gameObject());
    else
        gameManager->LeaveByBuying(gameObject());
    // The length is read on every step: who joins meanwhile moves up too.
    for (int32_t i = 0; i < queue->Count(); ++i)
    {
        const Ref<GameObject> queued = (*queue)[i];
        const Ref<NPCControl> other = queued ? queued->GetComponent<NPCControl>() : nullptr;
        if (other && other->npcState != StateBehaviour::WalkOut)
            StartCoroutine(desk ? other->MoveToNextQueueAskInfo(index) : other->MoveToNextQueueBuyBook(index));
        co_yield WaitForSeconds::Create(kMoveUpInterval);
    }
}

ostrac::Enumerator NPCControl::MoveToNextQueueAskInfo(int32_t moveOutIndex)
{
    // Left alone when walking out, as in CheckNextQueue.
    if (!gameManager || Leaving())
        co_return;
    const int32_t before = GetIndexInAskingQueue();
    if (const Ref<Coroutine> stop = StopWalking())
        co_yield stop;
    if (Leaving())
        co_return;
    Figure(&NPCCharacter::PlayWalk);
    const bool behind = before > moveOutIndex;
    const int32_t place = behind ? std::min(GetIndexInAskingQueue(), kLastPlace) : 0;
    if (const Ref<Coroutine> walk = WalkTo(Place(gameManager->infoStandPoint, place)))
        co_yield walk;
    Figure(&NPCCharacter::PlayWait);
    if (behind)
        StartCoroutine(CheckNextQueue(String::Create("Ask")));
}

ostrac::Enumerator NPCControl::MoveToNextQueueBuyBook(int32_t moveOutIndex)
{
    if (!gameManager || Leaving())
        co_return;
    // Taken once, before the stop, and walked to as it was.
    const int32_t before = GetIndexInBuyingQueue();
    if (const Ref<Coroutine> stop = StopWalking())
        co_yield stop;
    if (Leaving())
        co_return;
    const bool behind = before > moveOutIndex;
    if (!behind || before <= kLastPlace)
    {
        Figure(&NPCCharacter::PlayWalk);
        if (const Ref<Coroutine> walk = WalkTo(Place(gameManager->counterStandPoint, behind ? before : 0)))
            co_yield walk;
    }
    Figure(&NPCCharacter::PlayWait);
    if (behind)
        StartCoroutine(CheckNextQueue(String::Create("Buy")));
}
}  // namespace bookstore
