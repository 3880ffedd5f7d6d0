// A normal customer's visit: in through the door, perhaps to the desk, to a
// shelf to read, perhaps a question to the player, then to the till or out
// again, and away down the street; out at once when the mood runs out.
#include <algorithm>

#include "Managed/Engine/Random.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Customers/NPCControl.h"

namespace bookstore
{
namespace
{
// Carries a customer through the shop with a coroutine that is run repeatedly and checks the
// states in visit order, so a state set by one block can be taken up by a later block of the same
// run. npcState tells where the visit stands; behaviour marks a state's entry work as begun, so a
// run during a walk does not begin it again. The shelf steps are coroutines of their own:
// MoveToShelf or StayOnShelf brings the customer to a reading place, and CallPlayer turns reading
// into AskBook. Queues, free shelf points and the head count are shared through gameManager.
constexpr int32_t kQueuePlaces = 5;
constexpr int32_t kDrawRange = 100;
constexpr float kClearAskBookSeconds = 2.0f;
constexpr float kReturnBookSeconds = 1.0f;
constexpr float kWaveSeconds = 1.2f;
constexpr float kLookUpSeconds = 0.4f;
constexpr float kNoShelfRetrySeconds = 1.0f;
constexpr float kNeckBend = -40.0f;
constexpr float kFacePlayer = 180.0f;
constexpr const char* kPlayTalk = "playTalk";
constexpr const char* kTutorialName = "tutorial1";

Ref<GameObject> Tagged(const char* tag) { return GameObject::FindGameObjectWithTag(String::Create(tag)); }
}  // namespace

ostrac::Enumerator NPCControl::NpcNormalMove()
{
    const bool tutorial = IsTutorialBoy();
    // Made only where a pointer is set: most runs set none.
    const auto tutorialName = [] { return String::Create(kTutorialName); };
    // Service and the mood timer wait until the customer stands still, so the way to a queue costs
    // no mood.
    const bool waitingForService =
        !Walking() && (npcState == StateBehaviour::AskInfo || npcState == StateBehaviour::AskBook ||
                       npcState == StateBehaviour::BuyBook);
    if (waitingForService)
    {
        if (npcState == StateBehaviour::AskInfo)
        {
            if (clearAskInfo)
            {
                Debug::Log("Clear ask info, customer have got a info.");
                // The shelf block further down sees this state in the same run and starts the walk
                // at once.
                npcState = StateBehaviour::BookShelf;
                StartCoroutine(LeaveAskingQueue());
                if (tutorial)
                    OpenTutorialDialog("tutorial1-3-");
                SetPointer(tutorialName(), String::Create("Ask"), false);
                clearingText = String::Create("");
            }
            if (isClearing && !TextIs(clearingText, kPlayTalk))
            {
                clearingText = String::Create(kPlayTalk);
                FigureSequence(&NPCCharacter::PlayTalk);
            }
        }
        if (npcState == StateBehaviour::AskBook)
        {
            if (clearAskBook && !TextIs(behaviour, "ClearAskBook"))
            {
                BendNeck(0.0f);
                // Holds through the wait below, so an overlapping run neither shows the book again
                // nor advances the mood timer.
                behaviour = String::Create("ClearAskBook");
                Debug::Log("Clear ask book, customer have got a book's info.");
                if (tutorial)
                    OpenTutorialDialog("tutorial1-5-");
                SetPointer(tutorialName(), false);
                FaceModel(originEuler);
                Figure(&NPCCharacter::PlayRead);
                StartCoroutine(ShowBook());
                co_yield WaitForSeconds::Create(kClearAskBookSeconds);
                clearingText = String::Create("");
                HideBook();
                // behaviour still reads ClearAskBook, so the BuyBook block below takes this as a
                // fresh entry and sends the customer to the till in the same run.
                npcState = StateBehaviour::BuyBook;
                onShelf = false;
                FreeShelfPoint();
            }
            else if (!clearAskBook)
            {
                // The reading step cleared this before it started CallPlayer; it is set again
                // while the customer stands at the shelf waiting for an answer.
                onShelf = true;
                if (isClearing && !TextIs(clearingText, kPlayTalk))
                {
                    clearingText = String::Create(kPlayTalk);
                    BendNeck(0.0f);
                    // originEuler is the facing stored on arrival at the shelf, so this turns the
                    // model right round: 90 becomes 270.
                    FaceModel(originEuler + kFacePlayer);
                    FigureSequence(&NPCCharacter::PlayTalk);
                }
            }
        }
        if (npcState == StateBehaviour::BuyBook && clearBuyBook)
        {
            Debug::Log("Clear buy book, customer have bought a book.");
            // Set before the mood check below, which skips customers already walking out; one who
            // has just bought is therefore not also treated as giving up.
            npcState = StateBehaviour::WalkOut;
            AddPointAndMoney();
            StartCoroutine(LeaveBuyingQueue());
            clearingText = String::Create("");
            SetPointer(tutorialName(), String::Create("Buy"), false);
        }
        if (npcState == StateBehaviour::BuyBook && isClearing && !TextIs(clearingText, kPlayTalk))
        {
            clearingText = String::Create(kPlayTalk);
            FigureSequence(&NPCCharacter::PlayTalk);
        }
        // The tutorial customer loses no mood here and does not give up, so the lesson can wait
        // for the player as long as it takes.
        if (!tutorial)
        {
            if (characterMood <= 0 && npcState != StateBehaviour::WalkOut)
            {
                // The place is given back while npcState still tells which one the customer holds;
                // after the change to WalkOut that would be lost.
                if (npcState == StateBehaviour::AskInfo)
                    StartCoroutine(LeaveAskingQueue());
                else if (npcState == StateBehaviour::AskBook)
                    FreeShelfPoint();
                else if (npcState == StateBehaviour::BuyBook)
                    StartCoroutine(LeaveBuyingQueue());
                co_yield nullptr;
                FaceModel(originEuler);
                BendNeck(0.0f);
                npcState = StateBehaviour::WalkOut;
                Play(dontBuySound);
                // The mood is 0 or below here, so this settles the visit without paying money.
                AddPointAndMoney();
            }
            else if (!TextIs(behaviour, "ClearAskBook"))
            {
                AdvanceMoodTimer(Time::deltaTime());
            }
        }
    }

    if (npcState == StateBehaviour::WalkIn)
    {
        if (!TextIs(behaviour, "WalkIn"))
        {
            // Entry takes more than one run: this one walks to the door and lets the customer in,
            // and a later one, with the walk over, chooses where to go.
            behaviour = String::Create("WalkIn");
            Figure(&NPCCharacter::PlayWalk);
            if (tutorial)
                OpenTutorialDialog("tutorial1-1-");
            if (const Ref<Coroutine> walk = WalkTo(Tagged("ShopDoor")))
                co_yield walk;
            ShowHeart();
            OpenTheDoor();
            Play(getInShopSound);
            // StartDisturbing looks customers up by this tag.
            gameObject()->set_tag(String::Create("NPC"));
        }
        else if (!Walking())
        {
            if (tutorial)
            {
                npcState = StateBehaviour::AskInfo;
            }
            else
            {
                const int32_t draw = Random::Range(0, kDrawRange);
                const bool deskHasRoom = gameManager && gameManager->queueAsking->Count() < kQueuePlaces;
                // With askInfoPercentage at 30, draws of 0 to 30 go to the desk and 31 or more to
                // a shelf. A desk queue of five, or no manager, sends the customer to a shelf
                // whatever the draw.
                npcState =
                    askInfoPercentage < draw || !deskHasRoom ? StateBehaviour::BookShelf : StateBehaviour::AskInfo;
            }
        }
    }

    if (npcState == StateBehaviour::AskInfo && !TextIs(behaviour, "AskInfo") && gameManager)
    {
        behaviour = String::Create("AskInfo");
        if (const Ref<Coroutine> stop = StopWalking())
            co_yield stop;
        // Room was checked when the destination was chosen, but others may have joined since. The
        // cap keeps the index on the last place: a count of 3 gives place 3, a count of 5 gives
        // place 4.
        const int32_t place = std::min(gameManager->queueAsking->Count(), kQueuePlaces - 1);
        if (const Ref<Coroutine> walk = WalkTo(Place(gameManager->infoStandPoint, place)))
            co_yield walk;
        // Given up on the way (its mood ran out while it stood between two
        // walks): it is walking out, not joining the line.
        if (npcState == StateBehaviour::AskInfo)
        {
            Figure(&NPCCharacter::PlayWait);
            // Started before the customer joins the line: it reads the index
            // only after its first wait, by when the customer is in the line.
            StartCoroutine(CheckNextQueue(String::Create("Ask")));
            gameManager->queueAsking->Add(gameObject());
            if (tutorial)
                OpenTutorialDialog("tutorial1-2-");
            SetPointer(tutorialName(), String::Create("Ask"), true);
        }
    }

    if (npcState == StateBehaviour::BookShelf)
    {
        if (!TextIs(behaviour, "BookShelf"))
        {
            behaviour = String::Create("BookShelf");
            // With onShelf set, the customer returns to the reading point it already has;
            // otherwise it has to claim a free one.
            StartCoroutine(onShelf ? StayOnShelf() : MoveToShelf());
        }
        else if (!Walking() && onShelf)
        {
            if (startReadingTime < readingTime)
                startReadingTime += Time::deltaTime();
            if (startReadingTime >= readingTime)
            {
                // Cleared first so the choice is made once: later runs fail the onShelf test while
                // CallPlayer or the return of the book is still waiting.
                onShelf = false;
                const int32_t draw = tutorial ? 0 : Random::Range(0, kDrawRange);
                const int32_t buyChance = gameManager ? gameManager->IncreaseBuyChance : 0;
                if (tutorial || draw < askBookPercentage)
                {
                    StartCoroutine(CallPlayer());
                }
                else if (draw < askBookPercentage + leaveBookPercentage - buyChance)
                {
                    FigureSequence(&NPCCharacter::PlayReturnBook);
                    co_yield WaitForSeconds::Create(kReturnBookSeconds);
                    // Changed after the wait, so the book is put back before the walk out begins
                    // and before the point is free for someone else.
                    npcState = StateBehaviour::WalkOut;
                    FreeShelfPoint();
                }
                else
                {
                    HideBook();
                    npcState = StateBehaviour::BuyBook;
                    FreeShelfPoint();
                }
            }
        }
    }

    if (npcState == StateBehaviour::BuyBook && !TextIs(behaviour, "BuyBook") && gameManager)
    {
        behaviour = String::Create("BuyBook");
        if (const Ref<Coroutine> stop = StopWalking())
            co_yield stop;
        if (gameManager->queueBuying->Count() > kQueuePlaces - 1)
        {
            // Five are waiting already. The call sets WalkOut, which the block for that state
            // below picks up in this run.
            IDontWannaBuyAnymore();
        }
        else
        {
            Figure(&NPCCharacter::PlayWalk);
            if (const Ref<Coroutine> walk =
                    WalkTo(Place(gameManager->counterStandPoint, gameManager->queueBuying->Count())))
                co_yield walk;
            // As at the desk: one who gave up on the way walks out.
            if (npcState == StateBehaviour::BuyBook)
            {
                Figure(&NPCCharacter::PlayWait);
                StartCoroutine(CheckNextQueue(String::Create("Buy")));
                // Keeps the customer from standing in the list twice, which would take up two of
                // the five places.
                if (!onBuyQueued)
                {
                    onBuyQueued = true;
                    gameManager->queueBuying->Add(gameObject());
                }
                if (tutorial)
                    OpenTutorialDialog("tutorial1-6-");
                SetPointer(tutorialName(), String::Create("Buy"), true);
            }
        }
    }

    // Placed after the blocks that can set WalkOut, so a customer who has paid or given up sets
    // off without waiting for another run.
    if (npcState == StateBehaviour::WalkOut && !TextIs(behaviour, "WalkOut"))
    {
        behaviour = String::Create("WalkOut");
        BendNeck(0.0f);
        if (const Ref<Coroutine> stop = StopWalking())
            co_yield stop;
        Figure(&NPCCharacter::PlayWalk);
        if (const Ref<Coroutine> walk = WalkTo(Tagged("ShopDoorOut")))
            co_yield walk;
        OpenTheDoor();
        HideHeart();
        // Set once the door is reached; the next block then starts the walk down the street in the
        // same run.
        npcState = StateBehaviour::QuitShop;
        // The boy's last dialog ends the tutorial opening of the day.
        if (tutorial && OpenTutorialDialog("tutorial1-7-") && gameManager)
            gameManager->haveTutorial = false;
    }

    if (npcState == StateBehaviour::QuitShop && !TextIs(behaviour, "QuitShop"))
    {
        behaviour = String::Create("QuitShop");
        if (const Ref<Coroutine> stop = StopWalking())
            co_yield stop;
        if (const Ref<Coroutine> walk = WalkTo(GameObject::Find(String::Create("ShopEnd"))))
            co_yield walk;
        // Counted off at the end of the street, so customers who have left the shop but are still
        // walking away stay in the count.
        if (gameManager)
            gameManager->countNPCInScene -= 1;
        HideBook();
        // The balloon and emoticon were detached from the customer, so destroying the customer
        // alone would leave them behind.
        if (emo)
            emo->DisableEmotion();
        Object::Destroy(gameObject());
    }

    ChangeHeart();
}

ostrac::Enumerator NPCControl::MoveToShelf()
{
    const GameManager::ObjectList freePoints = gameManager ? gameManager->iShelfStandPoint : nullptr;
    if (!freePoints || freePoints->Count() == 0)
    {
        // Every point is taken: look again once others may have left theirs.
        co_yield WaitForSeconds::Create(kNoShelfRetrySeconds);
        // The search is not repeated in here; the flag records that another one is needed.
        reFindShelf = true;
        co_return;
    }
    const int32_t index = Random::Range(0, kDrawRange) % freePoints->Count();
    // The point leaves the free list before the walk starts, so nobody else can draw it on the
    // way. A draw of 57 with 8 free points gives 57 % 8 = 1.
    readingPoint = (*freePoints)[index];
    freePoints->RemoveAt(index);
    if (const Ref<Coroutine> stop = StopWalking())
        co_yield stop;
    Figure(&NPCCharacter::PlayWalk);
    if (const Ref<Coroutine> walk = WalkTo(readingPoint))
        co_yield walk;
    shelfStandPoint = readingPoint ? readingPoint->GetComponent<NpcStandPoint>() : nullptr;
    // Checked on arrival: a point without an NpcStandPoint, or one that already holds a customer,
    // is refused and another search asked for.
    if (!shelfStandPoint || shelfStandPoint->GetNPC())
    {
        reFindShelf = true;
        co_return;
    }
    shelfStandPoint->AddNPC(gameObject());
    if (const Ref<Collider> tapTarget = readingPoint->GetComponent<Collider>())
        tapTarget->set_enabled(true);
    // The model's local facing at the shelf, to which it is turned back after talking to the
    // player.
    originEuler = character ? character->localEulerAngles().y : 0.0f;
    if (book && !book->activeSelf())
    {
        Figure(&NPCCharacter::PlayRead);
        StartCoroutine(ShowBook());
    }
    // Set last, because NpcNormalMove starts counting reading time once it sees this flag.
    onShelf = true;
}

// Unlike MoveToShelf this claims nothing: readingPoint is already the customer's, and onShelf was
// set when this was chosen.
ostrac::Enumerator NPCControl::StayOnShelf()
{
    if (const Ref<Coroutine> stop = StopWalking())
        co_yield stop;
    if (const Ref<Coroutine> walk = WalkTo(readingPoint))
        co_yield walk;
    originEuler = character ? character->localEulerAngles().y : 0.0f;
    if (book && !book->activeSelf())
    {
        Figure(&NPCCharacter::PlayRead);
        StartCoroutine(ShowBook());
    }
}

ostrac::Enumerator NPCControl::CallPlayer()
{
    FigureSequence(&NPCCharacter::PlayGesture);
    co_yield WaitForSeconds::Create(kWaveSeconds);
    // FaceModel is given local angles elsewhere, so the customer's own turn is taken off: a camera
    // angle of 270 on a customer turned by 90 gives 180.
    FaceModel(LookCamera() - transform()->eulerAngles().y);
    BendNeck(kNeckBend);
    if (IsTutorialBoy())
    {
        OpenTutorialDialog("tutorial1-4-");
        SetPointer(String::Create(kTutorialName), true);
    }
    co_yield WaitForSeconds::Create(kLookUpSeconds);
    // Until here the state stays BookShelf with onShelf cleared, so runs during the 1.2 + 0.4 =
    // 1.6 seconds of waving and looking up take no new shelf decision. From now on the service
    // block takes over.
    npcState = StateBehaviour::AskBook;
    Play(askBookSound);
}

void NPCControl::IDontWannaBuyAnymore()
{
    if (emo)
        emo->StartCoroutine(emo->ShowEmoticon(String::Create("TooLongQueue")));
    npcState = StateBehaviour::WalkOut;
    // Has to come before AddPointAndMoney, which would otherwise pay for the mood that was left;
    // at 0 it adds clearHappyPoint7 and no money.
    characterMood = 0.0f;
    if (gameManager)
        gameManager->LeaveByBuying(gameObject());
    Play(dontBuySound);
    AddPointAndMoney();
}
}  // namespace bookstore
