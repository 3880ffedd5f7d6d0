// PlayerMoveController: the player character's frame-polled controller, the
// scene's alternative to PlayerControl. It walks to the same stations by the
// same tags, keeps integer states and serves by polling: every frame it
// advances a timer and, when the service time is reached, marks the
// customer served. Worn items change fixed values, not profile stats, and no
// item models are shown.
#pragma once

#include <cstdint>

#include "Managed/Engine/Animation.h"
#include "Managed/Game/Level/CharacterBehaviour.h"

namespace bookstore
{
class GameManager;
class NPCControl;
class NpcStandPoint;
class ShopProfile;

enum class PState : int32_t
{
    Idle = 0,
    Walk = 1,
    Clear = 2,
};

class PlayerMoveController : public CharacterBehaviour
{
public:
    // The values of clearState: the service the character is on.
    enum ClearState : int32_t
    {
        kNoService = 0,
        kTill = 1,
        kShelfQuestion = 2,
        kDesk = 3,
        kDelivery = 4,
        kRunningChild = 5,
        kSeatedCustomer = 6,
        kPhoneTalker = 7,
        kCryingChild = 8,
    };

    // Owned store accessories, then the worn items' fixed changes.
    void Start();
    // Takes a tap and steps the state while the day runs; the idle clip
    // and timer every frame.
    void Update();
    void LateUpdate();

    void PlayerInput();
    // The walk a tap at that screen point (pixels) starts, by the tag of
    // the collider hit.
    ostrac::Enumerator PlayerMove(Vector2 inputPosition);
    // One step of the state, started every frame.
    ostrac::Enumerator PlayerStateChange();
    // The clip of the state and service, started only when not playing.
    ostrac::Enumerator PlayerPlayAnimation();
    // Cross-fades to the clip, every call.
    void PlayAnimation(const Ref<String>& animationName);
    void PlayerGetDestination(const Ref<GameObject>& destinationObject);
    // The service the tapped shelf customer waits for, by its state.
    void SetClearStateNpcOnShelf();

    PState playerState = PState::Idle;
    int32_t clearState = kNoService;
    Ref<GameManager> getGameManager;
    Vector3 destinationPos{};
    float timeClearCounter = 0.0f;
    float timeClearShelf = 0.0f;
    float timeClearAskInfo = 0.0f;
    float timeClearDelivery = 0.0f;
    float timeClearCrying = 0.0f;
    float timeClearSitting = 0.0f;
    float timeClearRunning = 0.0f;
    float timeClearTalking = 0.0f;
    // The running service timer.
    float timeToClear = 0.0f;
    Ref<NpcStandPoint> getNPCStand;
    Ref<GameObject> cashier;
    // The customer at the tapped shelf or play point.
    Ref<GameObject> getObj;
    float idleTime = 0.0f;
    bool haveToy = false;
    bool playerCanControl = true;
    Ref<ShopProfile> shopProfile;
    Ref<Transform> door;
    Ref<Transform> trans;
    bool isGameEnd = false;
    // A service clip is running.
    bool isClearing = false;

    // One row of the services the Clear state polls.
    struct PolledService;

private:
    // The first service that applies now, with its customer; null for none.
    const PolledService* FindService(Ref<NPCControl>& customer) const;
    Ref<NPCControl> TappedCustomer() const;
    // The worn items' fixed changes to the speed and the service times.
    void ApplyWornItems();
    // Plays the clip unless it is playing already.
    void PlayIfIdle(const char* clip);
    // Stops the walk in progress, then walks to the object or the point.
    ostrac::Enumerator WalkTo(Ref<GameObject> target, Vector3 point, bool toObject);
    // The place behind a customer the character serves it from; null when
    // it has none (logged).
    static Ref<GameObject> BackPointOf(const Ref<GameObject>& customer);
    Ref<Animation> anim;
};
}  // namespace bookstore
