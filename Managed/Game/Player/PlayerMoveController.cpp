/*
 * Turns taps into walks and finished walks into timed services. PlayerMove classifies the collider
 * hit, then records the destination and, in clearState, which service is due, while
 * PlayerStateChange, started anew each unpaused frame until time is up, takes playerState from
 * Idle through Walk to Clear. In Clear, the table row for clearState gives the customer, the time
 * needed and the flag to raise on the customer once timeToClear reaches that time. Two switches
 * hold taps back: playerCanControl refuses them all, while isClearing still lets a floor tap
 * through.
 */
#include "Managed/Game/Player/PlayerMoveController.h"

#include <string>

#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/NewTouch.h"
#include "Managed/Game/Player/PlayerServices.h"

namespace bookstore
{
namespace
{
constexpr float kPolledFadeSeconds = 0.1f;
// Negative, so a worn step shortens a service: step 3 takes 0.9 seconds off.
constexpr float kWornStepSeconds = -0.3f;
constexpr float kAfterPolledServiceSeconds = 0.5f;
constexpr float kBoxOpenedSeconds = 2.0f;
constexpr float kBoxLiftSeconds = 1.75f;

bool TagIs(const Ref<String>& tag, const char* expected) { return tag && tag->Equals(expected); }

// The step 1 to 3 a worn item of that type names by its id ("Shoes2" is
// step 2); 0 for any other item.
int32_t WornStep(const Equipment& item, const char* type)
{
    if (!item.Type || !item.Type->Equals(type) || !item.id)
        return 0;
    // The whole id has to match, so "Shoes2" gives 2 while "Shoes4" or "Shoes02" gives 0.
    for (int32_t step = 1; step <= 3; ++step)
        if (item.id->Equals((std::string(type) + std::to_string(step)).c_str()))
            return step;
    return 0;
}
}  // namespace

// One row of the services the Clear state polls, in the order tried.
struct PlayerMoveController::PolledService
{
    int32_t clearState;
    // A pointer to the member, not its value, so each poll reads the time as Start left it after
    // the accessories and worn items.
    float PlayerMoveController::*seconds;
    // Raised on the customer when the service time is reached.
    bool NPCControl::*flag;
    // The line whose front is served; null for the tapped customer, who is
    // served only while its flag is still false.
    GameManager::ObjectList GameManager::*line;
    // Taps are refused while it runs.
    bool holdsControl;
};

namespace
{
using Polled = PlayerMoveController;
// FindService stops at the first row with the current clearState, so a state needs exactly one row
// here. Rows without a line hold control, since their customer is the one tapped; of the rows with
// a line, only the delivery does.
const Polled::PolledService kPolledServices[] = {
    {Polled::kDesk, &Polled::timeClearAskInfo, &NPCControl::clearAskInfo, &GameManager::queueAsking, false},
    {Polled::kTill, &Polled::timeClearCounter, &NPCControl::clearBuyBook, &GameManager::queueBuying, false},
    {Polled::kCryingChild, &Polled::timeClearCrying, &NPCControl::clearCrying, nullptr, true},
    {Polled::kDelivery, &Polled::timeClearDelivery, &NPCControl::clearDelivery, &GameManager::queueDeliver, true},
    {Polled::kRunningChild, &Polled::timeClearRunning, &NPCControl::clearKidPlaying, nullptr, true},
    {Polled::kShelfQuestion, &Polled::timeClearShelf, &NPCControl::clearAskBook, nullptr, true},
    {Polled::kSeatedCustomer, &Polled::timeClearSitting, &NPCControl::clearSitting, nullptr, true},
    {Polled::kPhoneTalker, &Polled::timeClearTalking, &NPCControl::clearTalking, nullptr, true},
};
}  // namespace

void PlayerMoveController::Start()
{
    anim = GetComponent<Animation>();
    if (const Ref<GameObject> manager = GameObject::Find(String::Create("GameManager")))
        getGameManager = manager->GetComponent<GameManager>();
    if (!getGameManager)
        Debug::LogError("The player character finds no level manager \"GameManager\": it takes no taps");
    shopProfile = DataManager::shopProfile;
    cashier = GameObject::Find(String::Create("Cashier"));
    if (const Ref<GameObject> sensor = GameObject::Find(String::Create("Sensor")))
        door = sensor->transform();
    trans = transform();
    // The times go in by address so that the helper can change them in place. The cashier is
    // passed too, so it has to be looked up before this call.
    ApplyOwnedAccessories({&timeClearCounter, &timeClearCrying, &timeClearAskInfo, &haveToy}, cashier);
    ApplyWornItems();
}

void PlayerMoveController::ApplyWornItems()
{
    if (!shopProfile || !shopProfile->equipments)
        return;
    auto& items = *shopProfile->equipments;
    for (int32_t i = 0; i < items.Count(); ++i)
    {
        const Ref<Equipment> item = items[i];
        // Only items with Status 1 count, and the effects of several such items add up.
        if (item == nullptr || item->Status != 1)
            continue;
        // An item has one Type, so at most one branch applies. "Body2" takes 0.6 seconds off each
        // of the four times below, "Shoes2" adds 2 to the walking speed, and "Acc2" takes 0.6
        // seconds off the till service.
        if (const int32_t body = WornStep(*item, "Body"))
        {
            for (float* time : {&timeClearCrying, &timeClearSitting, &timeClearRunning, &timeClearTalking})
                *time += kWornStepSeconds * static_cast<float>(body);
        }
        else if (const int32_t shoes = WornStep(*item, "Shoes"))
            charSetting->Speed += static_cast<float>(shoes);
        else if (const int32_t acc = WornStep(*item, "Acc"))
            timeClearCounter += kWornStepSeconds * static_cast<float>(acc);
    }
}

void PlayerMoveController::Update()
{
    // Pausing or running out of time stops both taps and state steps, while the idle handling
    // below goes on. The tap is read before the state step is started.
    if (getGameManager && !getGameManager->isPause && !getGameManager->isTimeUp)
    {
        PlayerInput();
        StartCoroutine(PlayerStateChange());
    }
    if (playerState == PState::Idle)
    {
        idleTime += Time::deltaTime();
        PlayAnimation(String::Create("stand2"));
    }
    else
    {
        idleTime = 0.0f;
    }
}

void PlayerMoveController::PlayerInput()
{
    NewTouch touch;
    if (!FindNewTouch(touch) || !playerCanControl || !getGameManager || getGameManager->isPause)
        return;
    // A tap that gets this far restarts the service time, except while isClearing is set: then the
    // service in progress keeps the time it has counted.
    if (!isClearing)
        timeToClear = 0.0f;
    StartCoroutine(PlayerMove(touch.point));
}

// The customer must not be null; PlayerMove checks that before both calls. On a null result
// PlayerMove gives up the walk.
Ref<GameObject> PlayerMoveController::BackPointOf(const Ref<GameObject>& customer)
{
    const Ref<Transform> back = customer->transform()->Find(String::Create("BackPoint"));
    if (!back)
    {
        Debug::Log("{} has no \"BackPoint\" to walk to", customer->name());
        return nullptr;
    }
    return back->gameObject();
}

ostrac::Enumerator PlayerMoveController::WalkTo(Ref<GameObject> target, Vector3 point, bool toObject)
{
    // Waits until the old walk has stopped, as otherwise two walks would move the character at
    // once. The target is held by value because the coroutine outlives the call. Callers that walk
    // to an object pass a zero point; a floor tap passes the point hit.
    co_yield StartCoroutine(StopCharacterMoveTo());
    co_yield StartCoroutine(CharacterMoveTo(target, gameObject(), point, toObject));
}

ostrac::Enumerator PlayerMoveController::PlayerMove(Vector2 inputPosition)
{
    RaycastHit hit{};
    if (!CastPlayerTap(inputPosition, hit))
        co_return;
    const Ref<GameObject> hitObject = hit.collider()->gameObject();
    const Ref<String> tag = hitObject->tag();
    // The floor is tested before any isClearing check, so this tap also breaks off a service. With
    // kNoService no table row matches, and nothing is served afterwards.
    if (TagIs(tag, "Floor"))
    {
        isClearing = false;
        playerState = PState::Walk;
        clearState = kNoService;
        co_yield StartCoroutine(WalkTo(hitObject, hit.point(), false));
        co_return;
    }
    int32_t station = kNoService;
    // A tap on the till while clearState is already kTill leaves station at kNoService. It then
    // falls through to the stand point check below, which ends it because "Counter" is neither of
    // those tags. The desk works the same way.
    if (TagIs(tag, "Counter") && clearState != kTill)
        station = kTill;
    else if (TagIs(tag, "AskInfo") && clearState != kDesk)
        station = kDesk;
    else if (TagIs(tag, "DeliveryPoint"))
        station = kDelivery;
    if (station != kNoService)
    {
        if (isClearing)
            co_return;
        // Looked up before any state changes, so a station without a player point leaves the
        // character as it was.
        const Ref<GameObject> place = StationPlayerPoint(hitObject);
        if (!place)
            co_return;
        // State, service and destination are set before the walk is awaited, because
        // PlayerStateChange compares the position with destinationPos on the frames in between.
        playerState = PState::Walk;
        clearState = station;
        PlayerGetDestination(place);
        co_yield StartCoroutine(WalkTo(place, Vector3::zero(), true));
        co_return;
    }
    const bool shelf = TagIs(tag, "StandPoint");
    if (isClearing || (!shelf && !TagIs(tag, "PlayingPoint")))
        co_return;
    getNPCStand = hitObject->GetComponent<NpcStandPoint>();
    const Ref<GameObject> customer = getNPCStand ? getNPCStand->GetNPC() : nullptr;
    if (shelf)
    {
        playerState = PState::Walk;
        if (!customer)
            co_return;
        // TappedCustomer reads getObj, so it has to be set before the service is chosen or polled.
        getObj = customer;
        const Ref<GameObject> back = BackPointOf(customer);
        if (!back)
            co_return;
        PlayerGetDestination(back);
        co_yield StartCoroutine(WalkTo(back, Vector3::zero(), true));
        // Chosen only once the walk has ended, so it goes by the state the customer is in at that
        // moment.
        SetClearStateNpcOnShelf();
        co_return;
    }
    getObj = customer;
    const Ref<NPCControl> child = TappedCustomer();
    if (!child || !child->clearable)
        co_return;
    // Checked before clearable is cleared, so a child without a back point is not claimed.
    const Ref<GameObject> back = BackPointOf(customer);
    if (!back)
        co_return;
    // Claimed before the walk, so a second tap on the same child ends at the clearable check
    // above.
    child->clearable = false;
    playerState = PState::Walk;
    // Set ahead of the walk, unlike at a shelf, because the walking animation uses it to pick
    // "RunCatch".
    clearState = kRunningChild;
    PlayerGetDestination(back);
    co_yield StartCoroutine(WalkTo(back, Vector3::zero(), true));
    // A child that stopped playing during the walk needs no service. With kNoService the next poll
    // in Clear finds no row and returns the character to Idle.
    if (!child->isPlaying)
        clearState = kNoService;
}

Ref<NPCControl> PlayerMoveController::TappedCustomer() const
{
    return getObj ? getObj->GetComponent<NPCControl>() : nullptr;
}

void PlayerMoveController::SetClearStateNpcOnShelf()
{
    const Ref<NPCControl> customer = TappedCustomer();
    if (!customer || !customer->clearable)
        return;
    // Claims the customer, so a later tap on the same one returns at the check above.
    customer->clearable = false;
    switch (customer->npcState)
    {
        case StateBehaviour::AskBook:
            clearState = kShelfQuestion;
            break;
        case StateBehaviour::Crying:
            clearState = kCryingChild;
            break;
        case StateBehaviour::Sitting:
            clearState = kSeatedCustomer;
            break;
        case StateBehaviour::Talking:
            clearState = kPhoneTalker;
            break;
        default:
            break;
    }
}

void PlayerMoveController::PlayerGetDestination(const Ref<GameObject>& destinationObject)
{
    // The height is copied too, but the arrival test compares only x and z.
    destinationPos = destinationObject->transform()->position();
}

void PlayerMoveController::PlayAnimation(const Ref<String>& animationName)
{
    if (anim)
        anim->CrossFade(animationName, kPolledFadeSeconds);
}

// Returns a row only together with a customer to serve. A null result means that no row fits
// clearState, the line is empty, or the tapped customer is gone or already served.
const PlayerMoveController::PolledService* PlayerMoveController::FindService(Ref<NPCControl>& customer) const
{
    for (const PolledService& service : kPolledServices)
    {
        if (service.clearState != clearState)
            continue;
        if (service.line)
        {
            const GameManager::ObjectList& line = getGameManager ? (*getGameManager).*service.line : nullptr;
            // Entry 0 is the front of the line. An empty or missing line gives null instead of an
            // access out of range.
            const Ref<GameObject> front = line && line->Count() > 0 ? (*line)[0] : nullptr;
            customer = front ? front->GetComponent<NPCControl>() : nullptr;
        }
        else
        {
            customer = TappedCustomer();
            // A raised flag means the service is done: a seated customer with clearSitting true is
            // not served again, and the character goes back to Idle.
            if (customer && (*customer).*service.flag)
                customer = nullptr;
        }
        return customer ? &service : nullptr;
    }
    return nullptr;
}

ostrac::Enumerator PlayerMoveController::PlayerStateChange()
{
    if (playerState == PState::Idle)
    {
        // A walk in progress brings an idle character back to Walk, so that its arrival can be
        // noticed.
        if (charStatus->nowWalk)
        {
            playerState = PState::Walk;
            PlayAnimation(String::Create("RunEdit"));
        }
        co_return;
    }
    if (playerState == PState::Walk)
    {
        const Vector3 position = transform()->position();
        // An exact comparison: arrival counts only when the walk has put the character on the very
        // x and z of destinationPos. Height is left out, as the destination object may sit higher
        // or lower than the character.
        if (destinationPos.x == position.x && destinationPos.z == position.z)
        {
            playerState = PState::Clear;
            PlayAnimation(String::Create("stand2"));
        }
        else if (clearState == kRunningChild)
            StartCoroutine(PlayerPlayAnimation());
        co_return;
    }
    Ref<NPCControl> customer;
    const PolledService* service = FindService(customer);
    if (!service)
    {
        // At the till, the desk and the delivery point the character waits
        // for the next customer.
        if (clearState != kTill && clearState != kDesk && clearState != kDelivery)
        {
            playerState = PState::Idle;
            clearState = kNoService;
        }
        co_return;
    }
    // Started on every frame of the service; the checks in PlayerPlayAnimation keep a running clip
    // from starting over.
    StartCoroutine(PlayerPlayAnimation());
    // Counts up over the frames spent in Clear. With a service time of 1 second and frames of 0.25
    // seconds, the fourth frame completes the service; a time reduced to zero or below completes
    // on the first.
    timeToClear += Time::deltaTime();
    customer->isClearing = true;
    if (service->holdsControl)
        playerCanControl = false;
    if (timeToClear < this->*service->seconds)
        co_return;
    // Reset before the waits below, because the coroutines of later frames share this counter.
    timeToClear = 0.0f;
    (*customer).*service->flag = true;
    customer->isClearing = false;
    // Tapped customers give control back at once. A delivery keeps it until its box has been
    // opened, and the till and the desk never took it.
    if (!service->line)
        playerCanControl = true;
    if (service->clearState == kDesk)
    {
        co_yield WaitForSeconds::Create(kAfterPolledServiceSeconds);
        playerState = PState::Idle;
    }
    else if (service->clearState == kDelivery)
    {
        PlayAnimation(String::Create("openBox2"));
        // Control returns only after this wait, so no tap can start a walk away from the box
        // meanwhile.
        co_yield WaitForSeconds::Create(kBoxOpenedSeconds);
        playerState = PState::Idle;
        clearState = kNoService;
        PlayAnimation(String::Create("stand2"));
        playerCanControl = true;
    }
    else
    {
        playerState = PState::Idle;
        PlayAnimation(String::Create("stand2"));
        // After a tapped customer, isClearing stays set for this half second: stations and stand
        // points still refuse taps, but a floor tap is accepted.
        co_yield WaitForSeconds::Create(kAfterPolledServiceSeconds);
    }
    isClearing = false;
}

void PlayerMoveController::PlayIfIdle(const char* clip)
{
    // "Idle" here means that this very clip is not playing, which makes the call harmless to
    // repeat every frame.
    const Ref<String> name = String::Create(clip);
    if (anim && !anim->IsPlaying(name))
        anim->Play(name);
}

ostrac::Enumerator PlayerMoveController::PlayerPlayAnimation()
{
    if (playerState == PState::Walk)
    {
        // The chase has its own running clip. Any other walk starts "RunEdit" only when neither
        // running clip is playing, so a chase clip already under way is not cut off.
        if (clearState == kRunningChild)
            PlayIfIdle("RunCatch");
        else if (anim && !anim->IsPlaying(String::Create("RunEdit")) && !anim->IsPlaying(String::Create("RunCatch")))
            anim->Play(String::Create("RunEdit"));
        co_return;
    }
    if (playerState == PState::Idle)
    {
        if (clearState == kNoService)
            PlayIfIdle("stand2");
        co_return;
    }
    // A tapped customer's clip has already been started, and it is started only once per service.
    if (isClearing)
        co_return;
    // Only the result matters here: with nobody to serve, no serving clip starts.
    Ref<NPCControl> customer;
    if (!FindService(customer))
        co_return;
    // The tapped customers' clips mark the character busy.
    const char* servingClip = nullptr;
    switch (clearState)
    {
        case kDesk:
            PlayIfIdle("talk");
            break;
        case kTill:
            PlayIfIdle("thinkMoney");
            // The cash drawer is animated by the cashier object's own Animation, independently of
            // the character's clip.
            if (const Ref<Animation> drawer = cashier ? cashier->GetComponent<Animation>() : nullptr)
                if (!drawer->IsPlaying(String::Create("Cashier")))
                    drawer->Play(String::Create("Cashier"));
            break;
        case kDelivery:
            co_yield WaitForSeconds::Create(kBoxLiftSeconds);
            // ClampForever holds the last frame and keeps the clip playing. Without it the clip
            // would end, and the next PlayIfIdle would open the box again.
            if (const Ref<AnimationState> opening = anim ? anim->GetState(String::Create("openBox1")) : nullptr)
                opening->set_wrapMode(WrapMode::ClampForever);
            PlayIfIdle("openBox1");
            break;
        case kCryingChild:
            servingClip = haveToy ? "sentGift" : "Comfort";
            break;
        case kShelfQuestion:
            servingClip = "talk";
            break;
        case kRunningChild:
            servingClip = playerCanControl ? "RunCatch" : "Poke";
            break;
        case kSeatedCustomer:
        case kPhoneTalker:
            servingClip = "Poke";
            break;
        default:
            break;
    }
    // Setting isClearing makes later frames return early and makes PlayerMove refuse stations and
    // other customers until PlayerStateChange or a floor tap clears it. The till, desk and
    // delivery clips leave servingClip null and so never set it.
    if (servingClip && !isClearing)
    {
        isClearing = true;
        PlayIfIdle(servingClip);
    }
}

void PlayerMoveController::LateUpdate()
{
    // Runs even while the game is paused, as it stands outside the checks made in Update.
    HoldDoorNear(door, trans);
    if (!isGameEnd && getGameManager && getGameManager->isTimeUp)
    {
        // Set first so that the character is taken away only once, even if the object is activated
        // again. Deactivating it also stops the coroutines running on it, including any walk or
        // service.
        isGameEnd = true;
        gameObject()->SetActive(false);
    }
}
}  // namespace bookstore

OSTRAC_GAME_ENUM(bookstore::PState);
OSTRAC_GAME_CLASS(bookstore::PlayerMoveController, bookstore::CharacterBehaviour)
{
    OSTRAC_FIELDS(playerState, clearState, getGameManager, destinationPos, timeClearCounter, timeClearShelf,
                  timeClearAskInfo, timeClearDelivery, timeClearCrying, timeClearSitting, timeClearRunning,
                  timeClearTalking, timeToClear, getNPCStand, cashier, getObj, idleTime, haveToy, playerCanControl,
                  shopProfile, door, trans, isGameEnd, isClearing);
    OSTRAC_METHOD(PlayerMove);
    OSTRAC_METHOD(PlayerStateChange);
    OSTRAC_METHOD(PlayerPlayAnimation);
}
