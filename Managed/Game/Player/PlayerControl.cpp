#include "Managed/Game/Player/PlayerControl.h"

#include <iterator>

#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/DoorSensor.h"
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/Level/StandPointControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/NewTouch.h"
#include "Managed/Game/Player/ActiveTouchScreen.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
// Every layer but the ninth.
constexpr int32_t kTapLayerMask = ~(1 << 9);
// Within this distance of the entrance the character holds its doors open.
constexpr float kDoorReach = 5.0f;
constexpr float kClipFadeSeconds = 0.1f;

constexpr const char* kFloorTag = "Floor";
constexpr const char* kCounterTag = "Counter";
constexpr const char* kAskInfoTag = "AskInfo";
constexpr const char* kDeliveryTag = "DeliveryPoint";
constexpr const char* kStandPointTag = "StandPoint";
constexpr const char* kPlayingPointTag = "PlayingPoint";
// Stations take a tap only in these service states.
constexpr const char* kStationTags[] = {kCounterTag, kAskInfoTag, kDeliveryTag, kStandPointTag, kPlayingPointTag};
constexpr const char* kStationTapStates[] = {"none", "clear_buybook", "clear_askinfo"};

constexpr const char* kServingAtDesk = "clear_askinfo";
constexpr const char* kServingAtTill = "clear_buybook";

bool Is(const Ref<String>& text, const char* expected) { return text && text->Equals(expected); }

template <size_t N>
bool IsOneOf(const Ref<String>& text, const char* const (&names)[N])
{
    for (const char* name : names)
        if (Is(text, name))
            return true;
    return false;
}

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
}

void PlayerControl::LateUpdate()
{
    NewTouch touch;
    const bool dayRuns = gameManager && !gameManager->isPause && !gameManager->isTimeUp;
    if (FindNewTouch(touch) && playerCanControl && dayRuns && isCanWalk(touch.point))
    {
        if (Is(clearState, kServingAtDesk) || Is(clearState, kServingAtTill))
            PlayerMoveWhileClearing(touch.point);
        else
        {
            StopAllCoroutines();
            StartCoroutine(PlayerMove(touch.point));
        }
    }
    if (door && trans && Vector3::Distance(door->position(), trans->position()) < kDoorReach)
        if (const Ref<DoorSensor> sensor = door->GetComponent<DoorSensor>())
            sensor->GetHit();
    if (!isGameEnd && gameManager && gameManager->isTimeUp)
    {
        isGameEnd = true;
        gameObject()->SetActive(false);
    }
}

bool PlayerControl::CastTap(Vector2 screenPoint, RaycastHit& hit)
{
    const Ref<Camera> camera = Camera::main();
    if (!camera)
        return false;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    return Physics::Raycast(ray, hit, Physics::kInfinity, kTapLayerMask);
}

bool PlayerControl::isCanWalk(Vector2 fingerPos)
{
    RaycastHit hit{};
    if (!CastTap(fingerPos, hit))
        return false;
    const Ref<String> tag = TagOf(hit);
    if (Is(tag, kFloorTag))
        return true;
    return IsOneOf(tag, kStationTags) && IsOneOf(clearState, kStationTapStates);
}

void PlayerControl::PlayerMoveWhileClearing(Vector2 inputPosition)
{
    RaycastHit hit{};
    if (!CastTap(inputPosition, hit))
        return;
    const Ref<String> tag = TagOf(hit);
    if ((Is(clearState, kServingAtDesk) && Is(tag, kAskInfoTag)) ||
        (Is(clearState, kServingAtTill) && Is(tag, kCounterTag)))
        return;
    StopAllCoroutines();
    StartCoroutine(PlayerMove(inputPosition));
}

void PlayerControl::CancelClear()
{
    if (Is(clearState, kServingAtDesk))
        StopCoroutine(String::Create("ClearAskInfo"));
    else if (Is(clearState, kServingAtTill))
        StopCoroutine(String::Create("ClearBuyBook"));
    clearState = String::Create("none");
}

void PlayerControl::PlayerGetDestination(const Ref<GameObject>& destinationObject)
{
    destinationPos = destinationObject->transform()->position();
}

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
    ground.y = 0.0f;
    if (activeTouchScreen)
        activeTouchScreen->SetActive(ground);
}

ostrac::Enumerator PlayerControl::WalkToObject(Ref<GameObject> target)
{
    co_yield StartCoroutine(StopCharacterMoveTo());
    co_yield StartCoroutine(CharacterMoveTo(target, gameObject(), Vector3::zero(), true));
}

Ref<GameObject> PlayerControl::StationPlayerPoint(const Ref<GameObject>& station)
{
    const Ref<StandPointControl> places = station->GetComponent<StandPointControl>();
    if (!places || !places->standPlayerPoint)
    {
        Debug::Log("{} has no place for the player to stand", station->name());
        return nullptr;
    }
    return places->standPlayerPoint;
}

ostrac::Enumerator PlayerControl::PlayerMove(Vector2 inputPosition)
{
    RaycastHit raycastHit{};
    if (!CastTap(inputPosition, raycastHit))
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
        PlayAnimation(idle, standClip);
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
    if (!npc)
        co_return;
    npcCon = npc->GetComponent<NPCControl>();
    const Ref<Transform> backPoint = npc->transform()->Find(String::Create("BackPoint"));
    if (!backPoint)
    {
        Debug::Log("{} has no \"BackPoint\" to walk to", npc->name());
        co_return;
    }
    PlayerGetDestination(backPoint->gameObject());
    if (shelf)
        co_yield StartCoroutine(WalkToObject(backPoint->gameObject()));
    else
    {
        co_yield StartCoroutine(StopCharacterMoveTo());
        PlayAnimation(String::Create("running"), String::Create("RunCatch"));
        co_yield StartCoroutine(CharacterMoveTo(backPoint->gameObject(), gameObject(), Vector3::zero(), true));
    }
    PlayAnimation(idle, standClip);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::PlayerControl, bookstore::CharacterBehaviour)
{
    OSTRAC_FIELDS(zidiMat, zidiTex, gameManager, destinationPos, timeClearCounter, timeClearShelf, timeClearAskInfo,
                  timeClearDelivery, timeClearCrying, timeClearSitting, timeClearRunning, timeClearTalking, getNPCStand,
                  haveToy, playerCanControl, npc, npcCon, cashier, door, trans, isGameEnd, playerState, clearState,
                  anim, bodyItems, shoesItems, headItems, accItems, activeTouchScreen, source, cashierSound,
                  solveSound);
    OSTRAC_METHOD(PlayerMove);
}
