/*
 * Drives the player character: a tap becomes a walk, and the walk can end in a service to a
 * customer. LateUpdate takes the tap, isCanWalk filters it, and PlayerMove walks and then starts
 * the service that fits the station. Two strings steer all this: playerState names what the
 * character is doing, clearState the service under way. A till or desk service ends in a waiting
 * state, which LateUpdate turns into another look at the line. A finished service is reported to
 * its customer by setting one of the customer's flags.
 */
#include "Managed/Game/Player/PlayerControl.h"

#include <iterator>

#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Customers/StateBehaviour.h"
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/NewTouch.h"
#include "Managed/Game/Player/ActiveTouchScreen.h"
#include "Managed/Game/Player/PlayerServices.h"
#include "Managed/Game/SoundManager.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
constexpr float kClipFadeSeconds = 0.1f;

constexpr const char* kFloorTag = "Floor";
constexpr const char* kCounterTag = "Counter";
constexpr const char* kAskInfoTag = "AskInfo";
constexpr const char* kDeliveryTag = "DeliveryPoint";
constexpr const char* kStandPointTag = "StandPoint";
constexpr const char* kPlayingPointTag = "PlayingPoint";
// Stations take a tap only in these service states.
constexpr const char* kStationTags[] = {kCounterTag, kAskInfoTag, kDeliveryTag, kStandPointTag, kPlayingPointTag};
// A till or desk service can thus be left for another station, while "clear_shelf",
// "clear_playing" or "delivery" refuse station taps.
constexpr const char* kStationTapStates[] = {"none", "clear_buybook", "clear_askinfo"};

constexpr const char* kServingAtDesk = "clear_askinfo";
constexpr const char* kServingAtTill = "clear_buybook";

// After a service its customer is left a moment before the next one.
constexpr float kAfterServiceSeconds = 0.1f;
constexpr float kDeliveryLiftSeconds = 1.5f;
// A seated reader or a phone talker is poked before the service starts.
constexpr float kPokeSeconds = 0.3f;
constexpr float kAfterShelfServiceSeconds = 0.2f;

// An unset text matches no name, so callers can pass tags and states without a null test.
bool Is(const Ref<String>& text, const char* expected) { return text && text->Equals(expected); }

template <size_t N>
bool IsOneOf(const Ref<String>& text, const char* const (&names)[N])
{
    for (const char* name : names)
        if (Is(text, name))
            return true;
    return false;
}

// Needs a hit that CastPlayerTap has filled in: the collider is used unchecked.
Ref<String> TagOf(const RaycastHit& hit) { return hit.collider()->gameObject()->tag(); }
}  // namespace

void PlayerControl::Start()
{
    source = GetComponent<AudioSource>();
    anim = GetComponent<Animation>();
    if (anim)
    {
        for (const char* looping : {"stand2", "RunEdit", "RunCatch"})
            if (const Ref<AnimationState> state = anim->GetState(String::Create(looping)))
                state->set_wrapMode(WrapMode::Loop);
        // Holds the last pose of "openBox1" for as long as the delivery takes, until ServeDelivery
        // fades to "openBox2".
        if (const Ref<AnimationState> opening = anim->GetState(String::Create("openBox1")))
            opening->set_wrapMode(WrapMode::ClampForever);
    }
    if (const Ref<GameObject> manager = GameObject::Find(String::Create("GameManager")))
        gameManager = manager->GetComponent<GameManager>();
    if (!gameManager)
        Debug::LogError("The player character finds no level manager \"GameManager\": it takes no taps");
    cashier = GameObject::Find(String::Create("Cashier"));
    if (const Ref<GameObject> sensor = GameObject::Find(String::Create("Sensor")))
        door = sensor->transform();
    trans = transform();
    GetPlayerStat();
    // The plain skin, until a worn body item asks for the other.
    if (zidiMat && zidiTex && zidiTex.Length() > 1)
        zidiMat->set_mainTexture(zidiTex[1].Get());
    ApplyStoreAccessories();
    WearEquipment();
}

void PlayerControl::LateUpdate()
{
    NewTouch touch;
    const bool dayRuns = gameManager && !gameManager->isPause && !gameManager->isTimeUp;
    // FindNewTouch has to stand before isCanWalk, as it fills in the point that isCanWalk casts
    // through.
    if (FindNewTouch(touch) && playerCanControl && dayRuns && isCanWalk(touch.point))
    {
        if (Is(clearState, kServingAtDesk) || Is(clearState, kServingAtTill))
            PlayerMoveWhileClearing(touch.point);
        else
        {
            // The earlier walk or service is stopped first; otherwise two coroutines would steer
            // the character at once.
            StopAllCoroutines();
            StartCoroutine(PlayerMove(touch.point));
        }
    }
    HoldDoorNear(door, trans);
    // Waiting at the till or the desk, the line is looked at once a frame.
    if (gameManager && Is(playerState, "on_askinfo"))
    {
        // Renamed before the coroutine starts, because that runs at once up to its first wait and
        // may set the state itself. With an empty line ServeLine puts "on_askinfo" back, and the
        // next frame looks again; with a customer the state becomes "clearing" and this test stays
        // quiet.
        playerState = String::Create("_on_askinfo");
        StartCoroutine(ClearAskInfo());
    }
    else if (gameManager && Is(playerState, "on_counter"))
    {
        playerState = String::Create("_on_counter");
        StartCoroutine(ClearBuyBook());
    }
    if (!isGameEnd && gameManager && gameManager->isTimeUp)
    {
        // Makes this happen once, so the character is not switched off again if something
        // reactivates it.
        isGameEnd = true;
        gameObject()->SetActive(false);
    }
}

// Tells whether a tap leads to a walk. The floor passes whatever clearState says; what bars it
// during a shelf service is playerCanControl, which LateUpdate tests. Stations also need a fitting
// clearState, and any other tag is refused.
bool PlayerControl::isCanWalk(Vector2 fingerPos)
{
    RaycastHit hit{};
    if (!CastPlayerTap(fingerPos, hit))
        return false;
    const Ref<String> tag = TagOf(hit);
    if (Is(tag, kFloorTag))
        return true;
    return IsOneOf(tag, kStationTags) && IsOneOf(clearState, kStationTapStates);
}

// Handles a tap during a till or desk service: on the station being served it is ignored, so that
// the service runs on instead of starting over. Elsewhere it breaks the service off and walks.
void PlayerControl::PlayerMoveWhileClearing(Vector2 inputPosition)
{
    RaycastHit hit{};
    if (!CastPlayerTap(inputPosition, hit))
        return;
    const Ref<String> tag = TagOf(hit);
    if ((Is(clearState, kServingAtDesk) && Is(tag, kAskInfoTag)) ||
        (Is(clearState, kServingAtTill) && Is(tag, kCounterTag)))
        return;
    // clearState is left as it is here, because CancelClear, called when PlayerMove heads for the
    // floor, reads it to find out whether a customer must be released.
    StopAllCoroutines();
    StartCoroutine(PlayerMove(inputPosition));
}

// Breaks off a till or desk service. The customer loses isClearing but does not get the flag of a
// finished service, so it still counts as unserved. The state is reset last, since the steps
// before it depend on it.
void PlayerControl::CancelClear()
{
    const bool serving = Is(clearState, kServingAtDesk) || Is(clearState, kServingAtTill);
    if (serving && npcCon)
        npcCon->isClearing = false;
    if (Is(clearState, kServingAtDesk))
        StopCoroutine(String::Create("ClearAskInfo"));
    else if (Is(clearState, kServingAtTill))
        StopCoroutine(String::Create("ClearBuyBook"));
    clearState = String::Create("none");
}

// What tells the till's service from the desk's.
struct PlayerControl::CounterService
{
    GameManager::ObjectList line;
    // This one goes into playerState, where LateUpdate looks for it; servingState goes into
    // clearState, where the tap tests look.
    const char* waitingState;
    const char* servingState;
    const char* clip;
    float seconds;
    // Which of the customer's flags reports the service as done; a member pointer lets ServeLine
    // set clearBuyBook or clearAskInfo with the same statement.
    bool NPCControl::*flag;
    Ref<AudioClip> sound;
    // The till's drawer opens with each sale.
    Ref<GameObject> drawer;
};

ostrac::Enumerator PlayerControl::ClearBuyBook()
{
    MOXEL_ASSERT(gameManager);
    return ServeLine(CounterService{gameManager->queueBuying, "on_counter", kServingAtTill, "thinkMoney",
                                    timeClearCounter, &NPCControl::clearBuyBook, cashierSound, cashier});
}

ostrac::Enumerator PlayerControl::ClearAskInfo()
{
    MOXEL_ASSERT(gameManager);
    return ServeLine(CounterService{gameManager->queueAsking, "on_askinfo", kServingAtDesk, "talk", timeClearAskInfo,
                                    &NPCControl::clearAskInfo, solveSound, nullptr});
}

// Serves the front of the line until the line is empty, then goes back to waiting. It takes nobody
// out of the line itself: a customer still in front after the short pause is served again. The
// settings come by value so that they live on in the coroutine across its waits.
ostrac::Enumerator PlayerControl::ServeLine(CounterService own)
{
    const Ref<String> waiting = String::Create(own.waitingState);
    const Ref<String> standClip = String::Create("stand2");
    while (own.line && own.line->Count() > 0)
    {
        const Ref<GameObject> front = (*own.line)[0];
        npcCon = front ? front->GetComponent<NPCControl>() : nullptr;
        if (!npcCon)
        {
            Debug::LogError("The front of the line is no customer: the character waits");
            // Leaves the loop for the waiting state below, so LateUpdate looks at the line again
            // in the next frame rather than this loop spinning without a wait.
            break;
        }
        PlayAnimation(String::Create("clearing"), String::Create(own.clip));
        clearState = String::Create(own.servingState);
        if (own.drawer)
            if (const Ref<Animation> drawer = own.drawer->GetComponent<Animation>())
                drawer->CrossFade(String::Create("Cashier"), kClipFadeSeconds);
        npcCon->isClearing = true;
        // A tap that breaks the service off stops the coroutine at this wait, before the flag is
        // set.
        co_yield WaitForSeconds::Create(own.seconds);
        (*npcCon).*own.flag = true;
        SoundManager::PlaySound(source, own.sound, false);
        npcCon->isClearing = false;
        co_yield WaitForSeconds::Create(kAfterServiceSeconds);
        clearState = String::Create("none");
        if (anim)
            anim->Stop();
        // There is no wait between this and the next test of the line. With another customer
        // there, the state is back at "clearing" before LateUpdate can see the waiting state and
        // start a second service.
        PlayAnimation(waiting, standClip);
    }
    // Needed when nobody was served: playerState is then still "walking" or the underscored name.
    // After a served customer the state is already set and this call does nothing.
    PlayAnimation(waiting, standClip);
}

namespace
{
// The shelf services, by the state of the customer served.
struct ShelfService
{
    StateBehaviour state;
    const char* clip;
    bool pokeFirst;
    const char* servingState;
    float PlayerControl::*seconds;
    // Set when the service is done, and also read by FindShelfService: a sitting customer with
    // clearSitting already true gets no second service.
    bool NPCControl::*flag;
};

const ShelfService kShelfServices[] = {
    {StateBehaviour::AskBook, "talk", false, "clear_shelf", &PlayerControl::timeClearShelf, &NPCControl::clearAskBook},
    {StateBehaviour::Crying, "Comfort", false, "clear_crying", &PlayerControl::timeClearCrying,
     &NPCControl::clearCrying},
    {StateBehaviour::Sitting, "Poke", true, "clear_sitting", &PlayerControl::timeClearSitting,
     &NPCControl::clearSitting},
    {StateBehaviour::Talking, "Poke", true, "clear_talking", &PlayerControl::timeClearTalking,
     &NPCControl::clearTalking},
};

// The service the customer waits for; null when it is in no such state or
// already got that service's flag.
const ShelfService* FindShelfService(const NPCControl& customer)
{
    for (const ShelfService& service : kShelfServices)
        if (customer.npcState == service.state && !(customer.*service.flag))
            return &service;
    return nullptr;
}
}  // namespace

// Serves the customer that PlayerMove left in npc and npcCon. Taps are off until the service is
// over, so none can stop the coroutine halfway and leave playerCanControl false. When no service
// is due, the steps after the block still run and give control back.
ostrac::Enumerator PlayerControl::SetClearStateNpcOnShelf()
{
    playerCanControl = false;
    const ShelfService* service = npc && npcCon ? FindShelfService(*npcCon) : nullptr;
    if (service != nullptr)
    {
        PlayAnimation(String::Create("clearing"), String::Create(service->clip));
        // The poke comes on top of the service time: with timeClearSitting at 2 the customer is
        // done after 2.3 s.
        if (service->pokeFirst)
            co_yield WaitForSeconds::Create(kPokeSeconds);
        npcCon->isClearing = true;
        clearState = String::Create(service->servingState);
        co_yield WaitForSeconds::Create(this->*service->seconds);
        (*npcCon).*service->flag = true;
        SoundManager::PlaySound(source, solveSound, false);
    }
    playerCanControl = true;
    if (npcCon)
        npcCon->isClearing = false;
    PlayAnimation(String::Create("idle"), String::Create("stand2"));
    // Control is already back, but clearState still names the service, so for these 0.2 s a tap on
    // the floor works and one on a station does not.
    co_yield WaitForSeconds::Create(kAfterShelfServiceSeconds);
    clearState = String::Create("none");
}

ostrac::Enumerator PlayerControl::CatchPlayingChild()
{
    // The play point is asked again because the child may have left or stopped playing while the
    // character ran. In that case nothing has been changed yet, so there is nothing to restore.
    const Ref<GameObject> child = getNPCStand ? getNPCStand->GetNPC() : nullptr;
    const Ref<NPCControl> control = child ? child->GetComponent<NPCControl>() : nullptr;
    if (!control || !control->isPlaying)
        co_return;
    npc = child;
    npcCon = control;
    PlayAnimation(String::Create("clearing"), String::Create("Poke"));
    clearState = String::Create("clear_playing");
    npcCon->isClearing = true;
    playerCanControl = false;
    co_yield WaitForSeconds::Create(timeClearRunning);
    npcCon->clearKidPlaying = true;
    SoundManager::PlaySound(source, solveSound, false);
    npcCon->isClearing = false;
    co_yield WaitForSeconds::Create(kAfterServiceSeconds);
    playerCanControl = true;
    PlayAnimation(String::Create("idle"), String::Create("stand2"));
    clearState = String::Create("none");
}

// Serves only the front of the delivery line, once per walk to the station. The customer gets its
// flag after the fixed 1.5 s and timeClearDelivery have both passed.
ostrac::Enumerator PlayerControl::ServeDelivery()
{
    const Ref<String> standClip = String::Create("stand2");
    const GameManager::ObjectList line = gameManager ? gameManager->queueDeliver : nullptr;
    const Ref<GameObject> front = line && line->Count() > 0 ? (*line)[0] : nullptr;
    npcCon = front ? front->GetComponent<NPCControl>() : nullptr;
    if (!npcCon)
    {
        PlayAnimation(String::Create("idle"), standClip);
        co_return;
    }
    npc = front;
    npcCon->isClearing = true;
    playerCanControl = false;
    // The three steps need different state names, because PlayAnimation ignores a request for the
    // state it is already in.
    PlayAnimation(String::Create("clearing1"), standClip);
    co_yield WaitForSeconds::Create(kDeliveryLiftSeconds);
    PlayAnimation(String::Create("clearing2"), String::Create("openBox1"));
    clearState = String::Create("delivery");
    co_yield WaitForSeconds::Create(timeClearDelivery);
    PlayAnimation(String::Create("clearing3"), String::Create("openBox2"));
    npcCon->clearDelivery = true;
    SoundManager::PlaySound(source, solveSound, false);
    npcCon->isClearing = false;
    co_yield WaitForSeconds::Create(kAfterServiceSeconds);
    PlayAnimation(String::Create("idle"), standClip);
    clearState = String::Create("none");
    playerCanControl = true;
}

void PlayerControl::PlayerGetDestination(const Ref<GameObject>& destinationObject)
{
    destinationPos = destinationObject->transform()->position();
}

// Changes state and clip together, but only when the state is new: asking for the current state
// with another clip does nothing. The state changes even without an animation component, since
// LateUpdate's checks rely on it.
void PlayerControl::PlayAnimation(const Ref<String>& state, const Ref<String>& animationName)
{
    if (Is(playerState, Utf8(state).c_str()))
        return;
    playerState = state;
    if (anim)
        anim->CrossFade(animationName, kClipFadeSeconds);
}

void PlayerControl::MarkStation(const Ref<GameObject>& station)
{
    Vector3 ground = station->transform()->position();
    // Puts the marker at floor height: a station at (3, 1.2, 5) is marked at (3, 0, 5).
    ground.y = 0.0f;
    if (activeTouchScreen)
        activeTouchScreen->SetActive(ground);
}

// Ends any earlier movement before starting the new one and waits for both, so the caller goes on
// only once the walk is over.
ostrac::Enumerator PlayerControl::WalkToObject(Ref<GameObject> target)
{
    co_yield StartCoroutine(StopCharacterMoveTo());
    co_yield StartCoroutine(CharacterMoveTo(target, gameObject(), Vector3::zero(), true));
}

// Casts the tap again, as it is given only the screen point, and chooses by the tag it hits: a
// walk to the floor point, a walk to a counter, desk or delivery place followed by its service, or
// a walk to the customer at a shelf or play point.
ostrac::Enumerator PlayerControl::PlayerMove(Vector2 inputPosition)
{
    RaycastHit raycastHit{};
    if (!CastPlayerTap(inputPosition, raycastHit))
        co_return;
    const Ref<GameObject> hitObject = raycastHit.collider()->gameObject();
    const Ref<String> tag = hitObject->tag();
    const Ref<String> walking = String::Create("walking");
    const Ref<String> runClip = String::Create("RunEdit");
    const Ref<String> idle = String::Create("idle");
    const Ref<String> standClip = String::Create("stand2");
    if (Is(tag, kFloorTag))
    {
        if (activeTouchScreen)
            activeTouchScreen->SetActive(raycastHit.point());
        CancelClear();
        PlayAnimation(walking, runClip);
        clearState = String::Create("none");
        co_yield StartCoroutine(StopCharacterMoveTo());
        // The floor walk aims at the point that was hit; walks to stations and customers aim at an
        // object and pass zero for the point.
        co_yield StartCoroutine(CharacterMoveTo(hitObject, gameObject(), raycastHit.point(), false));
        PlayAnimation(idle, standClip);
        co_return;
    }
    if (Is(tag, kCounterTag) || Is(tag, kAskInfoTag) || Is(tag, kDeliveryTag))
    {
        MarkStation(hitObject);
        PlayAnimation(walking, runClip);
        clearState = String::Create("none");
        const Ref<GameObject> place = StationPlayerPoint(hitObject);
        if (!place)
            co_return;
        PlayerGetDestination(place);
        co_yield StartCoroutine(WalkToObject(place));
        if (Is(tag, kCounterTag))
            StartCoroutine(String::Create("ClearBuyBook"));
        else if (Is(tag, kAskInfoTag))
            StartCoroutine(String::Create("ClearAskInfo"));
        else
            co_yield StartCoroutine(ServeDelivery());
        co_return;
    }
    const bool shelf = Is(tag, kStandPointTag);
    if (!shelf && !Is(tag, kPlayingPointTag))
        co_return;
    MarkStation(hitObject);
    getNPCStand = hitObject->GetComponent<NpcStandPoint>();
    npc = getNPCStand ? getNPCStand->GetNPC() : nullptr;
    // A shelf's place keeps the walking state until the next tap; a play
    // point stands still.
    PlayAnimation(shelf ? walking : idle, shelf ? runClip : standClip);
    clearState = String::Create("none");
    // An empty shelf or play point gets the marker but no walk.
    if (!npc)
        co_return;
    npcCon = npc->GetComponent<NPCControl>();
    // The goal is a child of the customer, not of the station, so the character ends up by the
    // customer.
    const Ref<Transform> backPoint = npc->transform()->Find(String::Create("BackPoint"));
    if (!backPoint)
    {
        Debug::Log("{} has no \"BackPoint\" to walk to", npc->name());
        co_return;
    }
    PlayerGetDestination(backPoint->gameObject());
    if (shelf)
    {
        co_yield StartCoroutine(WalkToObject(backPoint->gameObject()));
        // A customer whose mood ran out is beyond help.
        if (npcCon && npcCon->characterMood > 0.0f && getNPCStand && getNPCStand->GetNPC())
            StartCoroutine(String::Create("SetClearStateNpcOnShelf"));
        else
            PlayAnimation(idle, standClip);
        co_return;
    }
    co_yield StartCoroutine(StopCharacterMoveTo());
    PlayAnimation(String::Create("running"), String::Create("RunCatch"));
    co_yield StartCoroutine(CharacterMoveTo(backPoint->gameObject(), gameObject(), Vector3::zero(), true));
    // Set before the catch, because CatchPlayingChild returns without touching the state when
    // there is no playing child left.
    PlayAnimation(idle, standClip);
    co_yield StartCoroutine(CatchPlayingChild());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::PlayerControl, bookstore::CharacterBehaviour)
{
    OSTRAC_FIELDS(zidiMat, zidiTex, gameManager, destinationPos, timeClearCounter, timeClearShelf, timeClearAskInfo,
                  timeClearDelivery, timeClearCrying, timeClearSitting, timeClearRunning, timeClearTalking, getNPCStand,
                  haveToy, playerCanControl, npc, npcCon, cashier, door, trans, isGameEnd, playerState, clearState,
                  anim, bodyItems, shoesItems, headItems, accItems, equipment, activeTouchScreen, source, cashierSound,
                  solveSound);
    OSTRAC_METHOD(PlayerMove);
    // PlayerMove starts this and the two methods below by name, so the names registered here must
    // match the strings it uses.
    OSTRAC_METHOD(ClearBuyBook);
    OSTRAC_METHOD(ClearAskInfo);
    OSTRAC_METHOD(SetClearStateNpcOnShelf);
}
