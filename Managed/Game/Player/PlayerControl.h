// PlayerControl: the player character "Zidi". A tap that begins is followed
// from the main camera into the scene and classified by the tag of the
// collider it hits: the floor is always a walk target, the stations (till,
// desk, delivery point, a shelf's and a play point's stand point) only
// while the character is idle or serving at the till or the desk. An
// accepted tap stops the walk in progress and starts a new one along a
// navigation-mesh path, with the tap marker at its target. It also holds
// the entrance doors open while the character is near them and takes the
// character off the floor once the day's time is up.
#pragma once

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/Level/CharacterBehaviour.h"

namespace bookstore
{
class ActiveTouchScreen;
class GameManager;
class NPCControl;
class NpcStandPoint;

class PlayerControl : public CharacterBehaviour
{
public:
    // The slots of `equipment`: 0 head, 1 body, 2 shoes, 3 accessory.
    static constexpr int32_t kEquipmentSlots = 4;

    void Start();
    void LateUpdate();
    // Takes the worn items with the character.
    void OnDisable();

    // Whether a tap at that screen point (pixels) is taken.
    bool isCanWalk(Vector2 fingerPos);
    // The walk a tap starts: one block per tag of the collider hit.
    ostrac::Enumerator PlayerMove(Vector2 inputPosition);
    // A tap while serving at the till or the desk: a second tap on the
    // station served is ignored, any other walks away from it.
    void PlayerMoveWhileClearing(Vector2 inputPosition);
    // Abandons the till or desk service in progress.
    void CancelClear();
    void PlayerGetDestination(const Ref<GameObject>& destinationObject);
    // Cross-fades to the clip when the state changes; the state already
    // current never restarts its clip.
    void PlayAnimation(const Ref<String>& state, const Ref<String>& animationName);
    // The services at the till and the desk: the front customer of the line
    // while there is one, each for its time; with nobody there the
    // character waits, and the next frame's poll looks again.
    ostrac::Enumerator ClearBuyBook();
    ostrac::Enumerator ClearAskInfo();
    // Serves the customer at a shelf as its state asks (a book question, a
    // crying child, a seated reader or a phone talker), taps ignored.
    ostrac::Enumerator SetClearStateNpcOnShelf();
    // The player profile's stat points on the walking speed, the service
    // times and the level's money bonus, with their floors.
    void GetPlayerStat();
    // The owned store accessories that speed services up.
    void ApplyStoreAccessories();
    // One instance per slot of the prefab a worn item's number names; an
    // item with no such prefab is logged and its slot left empty.
    void WearEquipment();

    Ref<Material> zidiMat;
    ostrac::Array<Ref<Texture>> zidiTex;
    Ref<GameManager> gameManager;
    Vector3 destinationPos{};
    float timeClearCounter = 0.0f;
    float timeClearShelf = 0.0f;
    float timeClearAskInfo = 0.0f;
    float timeClearDelivery = 0.0f;
    float timeClearCrying = 0.0f;
    float timeClearSitting = 0.0f;
    float timeClearRunning = 0.0f;
    float timeClearTalking = 0.0f;
    Ref<NpcStandPoint> getNPCStand;
    bool haveToy = false;
    bool playerCanControl = true;
    Ref<GameObject> npc;
    Ref<NPCControl> npcCon;
    Ref<GameObject> cashier;
    Ref<Transform> door;
    Ref<Transform> trans;
    bool isGameEnd = false;
    Ref<String> playerState = String::Create("none");
    Ref<String> clearState = String::Create("none");
    Ref<Animation> anim;
    ostrac::Array<Ref<GameObject>> bodyItems;
    ostrac::Array<Ref<GameObject>> shoesItems;
    ostrac::Array<Ref<GameObject>> headItems;
    ostrac::Array<Ref<GameObject>> accItems;
    ostrac::Array<Ref<GameObject>> equipment = ostrac::Array<Ref<GameObject>>::Create(kEquipmentSlots);
    Ref<ActiveTouchScreen> activeTouchScreen;
    Ref<AudioSource> source;
    Ref<AudioClip> cashierSound;
    Ref<AudioClip> solveSound;

private:
    struct CounterService;
    // By value: the coroutine runs on after its caller returned.
    ostrac::Enumerator ServeLine(CounterService own);
    // Unpacks the front delivery waiting, taps ignored meanwhile.
    ostrac::Enumerator ServeDelivery();
    // Stops the child still playing at the tapped play point.
    ostrac::Enumerator CatchPlayingChild();
    // The marker at the station's position on the ground.
    void MarkStation(const Ref<GameObject>& station);
    // Yields until the walk in progress stopped, then walks to the object.
    ostrac::Enumerator WalkToObject(Ref<GameObject> target);
};
}  // namespace bookstore
