// GameManager: the manager of one day in the bookstore, on the level scene's
// object "GameManager". It collects the shop's stations from the scene,
// reads the selected level's stage, applies the store accessories the
// player owns, opens the day, then runs the day clock, lets customers in
// and ends the day with its score. Its fields are level play's shared
// state: the HUD, the customers and the player character read and write
// them.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/Material.h"
#include "Managed/Engine/SocialPlatforms/Social.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Level/GuiGameControl.h"
#include "Managed/Game/Social/AchievementManager.h"

namespace bookstore
{
class StageConfig;
class Profile;

class GameManager : public MonoBehaviour
{
public:
    using ObjectList = Ref<List<Ref<GameObject>>>;
    using NameList = Ref<List<Ref<String>>>;

    void Awake();
    void Start();
    void Update();

    void LoadStageConfig();
    void CheckHaveNewStoreAccessory();
    // The Happy stat of the first item of that exact id; 0 when none.
    static int32_t GetStat(const Ref<String>& id);
    // A run that starts in a level has had no title screen to read the
    // game's data and the texts its dialogs and labels show: the first of
    // the level's scripts to start reads them, and answers true.
    static bool ReadGameDataForADirectStart();
    ostrac::Enumerator StartScene();
    // Seconds left of the day.
    float GetTime() const { return wholeGameTime - gameTime; }
    // The elapsed fraction of the day.
    float GetGameTime() const { return gameTime / wholeGameTime; }

    // The next kind to let in; empty when both pools are empty.
    Ref<String> RandomNPC();
    // Takes the next disturbing kind out of its pool; empty when it is empty.
    Ref<String> RandomDisturbNPC();
    // Lets in one customer of that spawn name (lower case).
    ostrac::Enumerator CreateNPC(Ref<String> spawnName);
    // The place of the customer's first entry in a line; -1 when it is not in it.
    static int32_t FindInQueue(const ObjectList& queue, const Ref<GameObject>& customer);
    // Each removes the customer's first entry from its line, if it has one.
    void LeaveByAsking(const Ref<GameObject>& customer) { RemoveFromQueue(queueAsking, customer); }
    void LeaveByBuying(const Ref<GameObject>& customer) { RemoveFromQueue(queueBuying, customer); }
    void LeaveByDelivery(const Ref<GameObject>& customer) { RemoveFromQueue(queueDeliver, customer); }
    // The day's result, once at its end: the stars (logged), the low-day
    // count and cheer pop-up, the level's best score and stars, the next
    // level or chapter unlocked, the bonus paid into the wallet, all
    // profiles saved, and, with network access, the total of best scores
    // and the day's new achievements reported. A level the profile has no
    // entry for is logged and keeps no best and unlocks nothing.
    void SaveLevelProfile();
    // Stars of the day from totalHappy against the stage's thresholds.
    int32_t StarsOfTheDay() const;

    // The customer prefabs, one per character.
    Ref<GameObject> npcBoy, npcGirl, npcSdtGirl, npcSdtBoy, npcBizMan, npcHouseWife, npcGrandMa, npcUniBoy, npcUniGirl,
        npcYngMom, npcYoung, npcSitting, npcKid, npcDelivery, npcSanta;
    Ref<Transform> spawnNpcNormalPoint, spawnNpcDeliverPoint, spawnNpcDisturbPoint;
    ObjectList queueAsking = List<Ref<GameObject>>::Create();
    ObjectList queueBuying = List<Ref<GameObject>>::Create();
    ObjectList queueDeliver = List<Ref<GameObject>>::Create();
    ObjectList shelfStandPoint = List<Ref<GameObject>>::Create();
    // The free shelf stand points; the scene stores the first list.
    ObjectList iShelfStandPoint = List<Ref<GameObject>>::Create();
    ObjectList counterStandPoint = List<Ref<GameObject>>::Create();
    ObjectList infoStandPoint = List<Ref<GameObject>>::Create();
    ObjectList deliveryPoint = List<Ref<GameObject>>::Create();
    ObjectList runPlayingPoint = List<Ref<GameObject>>::Create();
    ObjectList xmasPoints = List<Ref<GameObject>>::Create();
    int32_t totalMoney = 0;
    int32_t totalHappy = 0;
    int32_t totalScore = 0;
    int32_t addMoney = 0;
    ostrac::Array<Ref<GameObject>> listStandPoint;
    ostrac::Array<Ref<GameObject>> listPlayPoint;
    ostrac::Array<Ref<GameObject>> listXmasPoint;
    Ref<GuiGameControl> guiGameControl;
    Ref<AchievementManager> acheivement;
    int32_t countNPCInScene = 0;
    int32_t disturbNPCInScene = 0;
    NameList listNPCNormal = List<Ref<String>>::Create();
    NameList listNPCDisturb = List<Ref<String>>::Create();
    int32_t maximumNPC = 0;
    Ref<String> npcTutorial = String::Create("none");
    bool haveTutorial = false;
    int32_t countNPC = 0;
    int32_t starLevel1 = 0;
    int32_t starLevel2 = 0;
    int32_t starLevel3 = 0;
    int32_t moneyTarget = 0;
    int32_t happyTarget = 0;
    float gameTime = 0.0f;
    float wholeGameTime = 0.0f;
    bool isCreateNPC = false;
    float randomCreateTime = 0.0f;
    float createNPCTime = 0.0f;
    float minTime = 0.0f;
    float maxTime = 0.0f;
    bool isPause = false;
    bool isTimeUp = false;
    NameList listNewStoreAcc = List<Ref<String>>::Create();
    Ref<String> dailyDialog = String::Create("");
    bool haveTheifEvent = false;
    bool haveCamera = false;
    bool haveScanner = false;
    bool haveToy = false;
    bool haveComputer = false;
    bool haveWallpaper = false;
    bool haveAirCon = false;
    bool haveAudio = false;
    int32_t countItemHappy = 0;
    int32_t IncreaseBuyChance = 0;
    Ref<GameObject> cameraObj, scannerObj, computerObj;
    Ref<Material> wallpaperMat;
    ostrac::Array<Ref<Texture>> wallpaperTex;
    Ref<Material> carpetMat;
    ostrac::Array<Ref<Texture>> carpetTex;
    Ref<GameObject> airConObj, audioObj;
    bool showCheerPopUp = false;
    // The skills' places in activeSkill: the coins, the hearts that refill
    // the customers' moods, the clock stopped.
    static constexpr int32_t kCoinSkill = 0;
    static constexpr int32_t kHeartSkill = 1;
    static constexpr int32_t kStopTimeSkill = 2;
    static constexpr int32_t kSkillCount = GuiGameControl::kSkills;
    ostrac::Array<bool> activeSkill = ostrac::Array<bool>::Create(kSkillCount);
    bool xmasMoneyBonus = false;
    bool xmasHappyBonus = false;
    int32_t bonusMoneyEffect = 0;
    Ref<GameObject> buyPoint, askPoint;
    bool showCloseSign = false;
    bool getSpecialBonus = false;
    bool haveUseItemHeart = false;
    bool isPerfectly = true;
    // The time scale restored after dialogs, pause and confirmations.
    static float gameTimeScale;
    // The score report's answer, logged; made once.
    static Ref<MoxelEngine::SocialPlatforms::BoolCallback> scoreReported;

private:
    static void OnScoreReported(bool success);
    void SetCheerPopUp(Profile* profile);
    void CountLowScore(Profile* profile);
    void KeepBestAndUnlock(int32_t level, int32_t stars, Profile* profile);
    void PayBonus(int32_t stars);
    void ReportResult(int32_t level);
    static void RemoveFromQueue(const ObjectList& queue, const Ref<GameObject>& customer);
    // The spawn interval's next draw.
    float DrawCreateTime() const;
    void SpawnStep(bool disturbing);
    // A stage with no entry runs no day: its zero time would end the day at
    // once with every star.
    bool m_HasStage = false;
};
}  // namespace bookstore
