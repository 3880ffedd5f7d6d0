// NPCControl: one customer's data, configuration and per-frame driver. The
// kind's tuning comes from the customer configuration's record of its name;
// the player character reports services through the clear flags, which the
// customer consumes.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/TextMesh.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/NPCCharacter.h"
#include "Managed/Game/Customers/NPCEmotion.h"
#include "Managed/Game/Customers/NPCHeart.h"
#include "Managed/Game/Customers/NPCType.h"
#include "Managed/Game/Customers/StateBehaviour.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/CharacterBehaviour.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/LevelPlay/GameManager.h"

namespace bookstore
{
class NPCControl : public MonoBehaviour
{
public:
    static constexpr int32_t kHeartLevels = 6;

    void Start();
    void Update();

    // Applies the configuration record of this kind (tutorial and seasonal
    // variants read their base kind's record, CustomerRecord.h); no record
    // keeps the values the customer has.
    void LoadNpcConfig();
    float GetCharacterMood() const { return characterMood; }
    // Serving ends by itself once the visit's summed service time reaches
    // twice the mood tick plus a quarter second per happiness item.
    void AdvanceService(float frameTime);
    // Nothing while walking in or out or while being served.
    void DecreaseMood(int32_t amount);
    // The heart level (0-5) a mood shows; the upper bound of each is inclusive.
    static int32_t HeartLevel(float mood);
    // The point band (1-7) a mood pays at the end of a visit; the lower
    // bound of each is inclusive.
    static int32_t PointBand(float mood);
    // One step of the waiting customer's mood timer: the mood falls by
    // moodRate once per tick (lengthened by the happiness items); serving
    // holds it, and the heart skill (for normal customers also the seasonal
    // happiness bonus) stops the timer.
    void AdvanceMoodTimer(float frameTime);
    // The happiness refill of the heart skill or the seasonal bonus (once
    // per customer), the heart's pulse just above a level's floor (none on
    // the way out), and the heart level and emoticon that follow the mood.
    void ChangeHeart();
    // The visit's happiness points and money, once per customer.
    void AddPointAndMoney();
    // The points for a stopped disturbance, once per customer.
    void AddScoreDisturbing();
    // This disturbing customer's hit on every normal customer in the shop.
    void StartDisturbing();
    // One pass of a normal customer's visit, started anew every frame; the
    // guards on `behaviour` and the one-shot flags keep each step from
    // running twice.
    ostrac::Enumerator NpcNormalMove();
    // One pass of a delivery man's visit, started anew every frame: to the
    // delivery point, waiting there to be unpacked (or until his mood runs
    // out), and away by the delivery exit.
    ostrac::Enumerator NpcDeliveryMove();
    // Takes a free shelf point at random and reads there; with none free it
    // tries again a second later.
    ostrac::Enumerator MoveToShelf();
    // Back to the shelf point the customer already holds.
    ostrac::Enumerator StayOnShelf();
    // Waves for the player and waits at the shelf to be answered.
    ostrac::Enumerator CallPlayer();
    // The till line is too long: the customer leaves unhappy.
    void IDontWannaBuyAnymore();

    // Settles at the place of the customer's index in the desk ("Ask") or
    // till ("Buy") line; from the fifth place on it leaves that line.
    ostrac::Enumerator CheckNextQueue(Ref<String> state);
    // Leaves the line and moves the others up, 0.2 s apart.
    ostrac::Enumerator LeaveAskingQueue();
    ostrac::Enumerator LeaveBuyingQueue();
    // Moves up after the customer at moveOutIndex has left the line.
    ostrac::Enumerator MoveToNextQueueAskInfo(int32_t moveOutIndex);
    ostrac::Enumerator MoveToNextQueueBuyBook(int32_t moveOutIndex);

    // This customer's place in the desk or till line; 0, the front place,
    // when it is not in the line.
    int32_t GetIndexInAskingQueue() const;
    int32_t GetIndexInBuyingQueue() const;
    // Exactly entry `level` of hideHeart is set.
    void SetFlagHeart(int32_t level);
    // Puts a pivot of its own between the neck and its parent; head turns
    // rotate the pivot.
    void SetNeck();
    // The tutorial arrows over the till ("Buy") and the desk ("Ask"), for
    // the customer of that name only.
    void SetPointer(const Ref<String>& name, const Ref<String>& kind, bool active);
    // The arrow above this customer, for the customer of that name only.
    void SetPointer(const Ref<String>& name, bool active);
    // Shows the book half a second later, when it is hidden.
    ostrac::Enumerator ShowBook();
    void HideBook();
    // The heart's hidden flag, when the customer has a heart.
    void ShowHeart();
    void HideHeart();
    // Swings the shop door open (or holds it open).
    void OpenTheDoor();
    // Looks up the main camera; the y angle that faces it from here.
    float LookCamera();

    Ref<String> behaviour = String::Create("");
    Ref<GameObject> backPoint;
    Ref<TextMesh> moodGate;
    StateBehaviour npcState = StateBehaviour::WalkIn;
    Ref<NPCCharacter> npcChar;
    Ref<GameObject> book;
    // Which neck axis bends: true its x angle, false its y angle.
    bool reverseNeck = false;
    Ref<Transform> neck;
    Ref<Transform> character;
    Ref<NPCHeart> heart;
    Ref<NPCEmotion> emo;
    NPCType npcType = NPCType::Normal;
    // The kind's name, also given to the game object; the level manager
    // sets the tutorial or seasonal variant before Start.
    Ref<String> npcName = String::Create("Boy");
    int32_t askInfoPercentage = 30;
    int32_t askBookPercentage = 30;
    int32_t leaveBookPercentage = 10;
    int32_t buyBookPercentage = 80;
    float characterMood = 100.0f;
    float moodRate = 2.0f;
    float dampingDecreaseMood = 1.0f;
    float decreaseMoodTime = 0.0f;
    float readingTime = 3.0f;
    float playingTime = 3.0f;
    int32_t clearHappyPoint1 = 5;
    int32_t clearHappyPoint2 = 4;
    int32_t clearHappyPoint3 = 3;
    int32_t clearHappyPoint4 = 2;
    int32_t clearHappyPoint5 = 1;
    int32_t clearHappyPoint6 = -1;
    int32_t clearHappyPoint7 = -5;
    int32_t clearDeliveryPoint = 20;
    int32_t clearDistrurbPoint = 30;
    int32_t usingClearPower = 3;
    int32_t usingClearTime = 5;
    float disturbingTime = 0.0f;
    float disturbTimeRate = 1.0f;
    int32_t disturbingRate = 1;
    int32_t clearMinMoney = 500;
    int32_t clearMaxMoney = 700;
    bool firstComeIn = false;
    Ref<GameObject> readingPoint;
    Ref<GameObject> playingPoint;
    Ref<GameObject> xmasPoint;
    Ref<NpcStandPoint> shelfStandPoint;
    float startReadingTime = 0.0f;
    bool onShelf = false;
    bool isPlaying = false;
    float refeshMovingQueueBuying = 0.0f;
    float refeshMovingQueueAsking = 0.0f;
    float startDisturbTime = 0.0f;
    float startPlayingTime = 0.0f;
    float startDisturbingTime = 0.0f;
    Ref<GameManager> gameManager;
    Ref<CharacterBehaviour> characterMoving;
    bool clearAskInfo = false;
    bool clearAskBook = false;
    bool clearBuyBook = false;
    bool clearDelivery = false;
    bool clearKidPlaying = false;
    bool clearCrying = false;
    bool clearSitting = false;
    bool clearTalking = false;
    // The player is serving this customer now.
    bool isClearing = false;
    bool clearable = false;
    bool isStartDisturbing = false;
    bool isGetDisturb = false;
    Ref<GuiGameControl> guiGameControl;
    Ref<Transform> deliveryPoint;
    Ref<Transform> deliverLeavePoint;
    Ref<String> clearingText = String::Create("");
    float originEuler = 0.0f;
    Ref<Transform> camTrans;
    // Service time summed over the whole visit.
    float clearingTime = 0.0f;
    bool onBuyQueued = false;
    ostrac::Array<bool> hideHeart = ostrac::Array<bool>::Create(kHeartLevels);
    bool stopPlaying = false;
    Ref<GameObject> moneyText;
    Ref<GameObject> heartEffect;
    bool isShowEffect = false;
    Ref<GameObject> pointer;
    Ref<MoxelEngine::AudioSource> source;
    Ref<MoxelEngine::AudioClip> getInShopSound, askInfoSound, askBookSound, buyBookSound, dontBuySound, disturbSound,
        clearingSound, clearSound;
    bool isWalking = false;
    bool isHappy = false;
    bool reFindShelf = false;
    bool haveAddedPoint = false;
    bool haveAddedScoreDisturb = false;

private:
    // Walks to the object and returns the walk to wait for; null when the
    // walk ended at once (or there is no object).
    Ref<Coroutine> WalkTo(const Ref<GameObject>& target);
    Ref<Coroutine> StopWalking();
    // A line's place, or null past its end (a level scene has five).
    static Ref<GameObject> Place(const GameManager::ObjectList& places, int32_t index);
    bool Walking() const;
    // On its way out of the shop (WalkOut or QuitShop).
    bool Leaving() const;
    // A step name or service text (null reads as no text) against an ASCII
    // value.
    static bool TextIs(const Ref<String>& text, const char* value);
    bool IsTutorialBoy() const;
    // The tutorial dialog, unless it is showing or another dialog is open;
    // true when it opened.
    bool OpenTutorialDialog(const char* id);
    // The neck pivot's angle on its bending axis; 0 straightens it.
    void BendNeck(float angle);
    // The model's own y angle.
    void FaceModel(float yAngle);
    void FreeShelfPoint();
    void Play(const Ref<MoxelEngine::AudioClip>& clip);
    void Figure(void (NPCCharacter::*operation)());
    // The sequence's coroutine to wait for; null without a figure.
    Ref<Coroutine> FigureSequence(ostrac::Enumerator (NPCCharacter::*sequence)());
    void WarnOfDrop();
    // Turns the shared delivery point's tap target on or off.
    void EnableDeliveryTarget(bool enabled);
    // The leave-a-line coroutine of either line.
    ostrac::Enumerator LeaveQueue(bool desk);

    // Kinds whose step run this build lacks stand, and say so once.
    bool m_ReportedNoStepRun = false;
};
}  // namespace bookstore
