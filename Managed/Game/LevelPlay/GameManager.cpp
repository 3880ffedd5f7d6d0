/*
 * Runs one day of the shop, from loading the level to paying out its result. Awake gathers the
 * scene's stations, Start reads the profile and stage settings and applies the owned accessories,
 * and StartScene lets in the first customer after the curtain. From then on Update drives the
 * clock, the spawning, the thief and the dialogs. When time is up and the scene is empty, it
 * computes the score and hands over to SaveLevelProfile, which settles stars, unlocks, money and
 * reports in a fixed order.
 */
#include "Managed/Game/LevelPlay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/SocialPlatforms/Social.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Framework/Social.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Level/LevelText.h"
#include "Managed/Game/LevelPlay/StageEntry.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
float GameManager::gameTimeScale = 1.0f;
Ref<MoxelEngine::SocialPlatforms::BoolCallback> GameManager::scoreReported;

namespace
{
constexpr const char* kSelectedLevel = "SelectedLevel";
constexpr const char* kTutorialBoy = "boy1";
constexpr int32_t kStandPointsPerStation = 5;
constexpr int32_t kAlwaysNormalCustomers = 5;
constexpr int32_t kDrawRange = 100;
constexpr int32_t kThiefChancePercent = 10;
// Spawning stops this long before the day's end.
constexpr float kLastSpawnSeconds = 10.0f;
constexpr float kThiefEventSeconds = 60.0f;
constexpr float kThiefShareOfMoneyTarget = 0.2f;
constexpr int32_t kWallpaperBuyChance = 5;
constexpr const char* kFacebookConnected = "FacebookConnected";
constexpr int32_t kLowDaysForCheer = 3;
constexpr int32_t kLevelsPerChapter = 5;
constexpr int32_t kMostStars = 3;
constexpr float kMoneyTargetBonus = 0.05f;
constexpr float kCompleteProgress = 100.0f;

// Narrows a 64-bit result without wrapping: 3,000,000,000 becomes 2,147,483,647 rather than a
// negative number.
int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Which entrance a spawn name comes in by.
enum class Entrance
{
    kNormal,
    kDeliver,
    kDisturb,
};

// Ties a spawn name to its prefab and entrance. The prefab is a pointer to member, so the table
// can be static and is resolved against the running GameManager when a customer is made.
struct SpawnEntry
{
    const char* spawnName;
    Ref<GameObject> GameManager::*prefab;
    Entrance entrance;
    // Written into the customer's npcName; null for none, "" for the spawn name itself.
    const char* givenName;
};

// Names are matched exactly and are all lower case, so callers lower the case of a kind before
// they ask for it. The rows ending in 1 are the tutorial variants, reached through the renaming in
// CreateNPC or, for boy1, straight from StartScene.
const SpawnEntry kSpawnTable[] = {
    {"boy", &GameManager::npcBoy, Entrance::kNormal, nullptr},
    {"girl", &GameManager::npcGirl, Entrance::kNormal, nullptr},
    {"studentgirl", &GameManager::npcSdtGirl, Entrance::kNormal, nullptr},
    {"studentboy", &GameManager::npcSdtBoy, Entrance::kNormal, nullptr},
    {"businessman", &GameManager::npcBizMan, Entrance::kNormal, nullptr},
    {"housewife", &GameManager::npcHouseWife, Entrance::kNormal, nullptr},
    {"grandma", &GameManager::npcGrandMa, Entrance::kNormal, nullptr},
    {"uniboy", &GameManager::npcUniBoy, Entrance::kNormal, nullptr},
    {"unigirl", &GameManager::npcUniGirl, Entrance::kNormal, nullptr},
    {"youngmother", &GameManager::npcYngMom, Entrance::kDisturb, nullptr},
    {"young", &GameManager::npcYoung, Entrance::kDisturb, nullptr},
    {"sitting", &GameManager::npcSitting, Entrance::kDisturb, nullptr},
    {"kid", &GameManager::npcKid, Entrance::kDisturb, nullptr},
    {"deliverman", &GameManager::npcDelivery, Entrance::kDeliver, nullptr},
    {"santamoney", &GameManager::npcSanta, Entrance::kDeliver, ""},
    {"santaheart", &GameManager::npcSanta, Entrance::kDeliver, ""},
    {"boy1", &GameManager::npcBoy, Entrance::kNormal, "tutorial1"},
    {"deliverman1", &GameManager::npcDelivery, Entrance::kDeliver, "delivery_tutorial"},
    {"sitting1", &GameManager::npcSitting, Entrance::kDisturb, "sitting_tutorial"},
    {"young1", &GameManager::npcYoung, Entrance::kDisturb, "talking_tutorial"},
    {"youngmother1", &GameManager::npcYngMom, Entrance::kDisturb, "crying_tutorial"},
    {"kid1", &GameManager::npcKid, Entrance::kDisturb, "kid_tutorial"},
    {"santamoney1", &GameManager::npcSanta, Entrance::kDisturb, "santamoney1_tutorial"},
    {"santaheart1", &GameManager::npcSanta, Entrance::kDisturb, "santaheart1_tutorial"},
};

// The stage's tutorial name turning a kind into its tutorial variant; the
// seasonal visitors are matched by "santa" in their name.
struct TutorialVariant
{
    const char* spawnName;
    const char* tutorial;
    const char* variant;
};
// The tutorial's name need not resemble the kind: "young" becomes "young1" when the stage's
// tutorial is "talking1". A kind whose tutorial is not the stage's own keeps its plain name.
const TutorialVariant kTutorialVariants[] = {
    {"deliverman", "deliverman1", "deliverman1"},
    {"sitting", "sitting1", "sitting1"},
    {"young", "talking1", "young1"},
    {"youngmother", "crying1", "youngmother1"},
    {"kid", "kid1", "kid1"},
};
constexpr const char* kSeasonalTutorial = "santa1";

// Returns null for an unknown name, including the empty one that RandomNPC gives when both pools
// are empty; CreateNPC then makes nobody. The result points into the static table, so it stays
// valid.
const SpawnEntry* FindSpawn(const std::string& spawnName)
{
    for (const SpawnEntry& entry : kSpawnTable)
        if (spawnName == entry.spawnName)
            return &entry;
    return nullptr;
}

void ShowWithChildren(const Ref<GameObject>& object)
{
    if (object)
        object->SetActiveRecursively(true);
}

}  // namespace

// Compares object identity, not names, and returns the first place counted from 0, or -1 when the
// customer is not in the queue.
int32_t GameManager::FindInQueue(const ObjectList& queue, const Ref<GameObject>& customer)
{
    for (int32_t place = 0; place < queue->Count(); ++place)
        if ((*queue)[place].Get() == customer.Get())
            return place;
    return -1;
}

// A customer who is not queued leaves the queue as it is, so callers need not check first. Those
// behind move up one place.
void GameManager::RemoveFromQueue(const ObjectList& queue, const Ref<GameObject>& customer)
{
    const int32_t place = FindInQueue(queue, customer);
    if (place >= 0)
        queue->RemoveAt(place);
}

void GameManager::Awake()
{
    // The loop copies handles, not lists, so Clear empties the members themselves. It comes before
    // the filling below so that no entry from before is left in front of this scene's points.
    for (const ObjectList& list : {queueAsking, queueBuying, queueDeliver, shelfStandPoint, counterStandPoint,
                                   infoStandPoint, deliveryPoint, runPlayingPoint, xmasPoints})
        list->Clear();
    listStandPoint = GameObject::FindGameObjectsWithTag(String::Create("Shelf"));
    listPlayPoint = GameObject::FindGameObjectsWithTag(String::Create("PlayingPoint"));
    listXmasPoint = GameObject::FindGameObjectsWithTag(String::Create("XmasPoint"));
    buyPoint = GameObject::FindGameObjectWithTag(String::Create("Counter"));
    askPoint = GameObject::FindGameObjectWithTag(String::Create("AskInfo"));
    deliveryPoint->Add(GameObject::FindGameObjectWithTag(String::Create("DeliveryPoint")));
    // The data builder checks that a level scene holds every station.
    MOXEL_ASSERT(buyPoint && askPoint);
    for (int32_t place = 1; place <= kStandPointsPerStation; ++place)
    {
        // Both stations use the same child path, numbered from 1, while the lists count from 0:
        // NPCStandPoint3 ends up at index 2.
        const Ref<String> path = MakeText("CounterChecker/NPCStandPoint" + std::to_string(place));
        counterStandPoint->Add(buyPoint->transform()->Find(path)->gameObject());
        infoStandPoint->Add(askPoint->transform()->Find(path)->gameObject());
    }
    // Added in the order of listStandPoint, so the same index names a shelf and its stand point.
    for (const Ref<GameObject>& shelf : listStandPoint)
        shelfStandPoint->Add(shelf->transform()->Find(String::Create("StandPoint"))->gameObject());
    for (const Ref<GameObject>& point : listPlayPoint)
        runPlayingPoint->Add(point);
    for (const Ref<GameObject>& point : listXmasPoint)
        xmasPoints->Add(point);
}

// Tells Start whether the data was read here. It returns false when the data was already loaded,
// and Start then calls LoadData itself, so each Start loads once while the texts are initialised
// only on a direct start.
bool GameManager::ReadGameDataForADirectStart()
{
    if (DataManager::IsLoaded)
        return false;
    DataManager::LoadData();
    TextManager::Init();
    return true;
}

void GameManager::Start()
{
    guiGameControl = GameObject::Find(String::Create("UI_Game_Root"))->GetComponent<GuiGameControl>();
    // Each level scene carries a listener for runs that start there; the
    // first one lives on and the scene's own destroys itself.
    acheivement = AchievementManager::instance;
    if (!ReadGameDataForADirectStart())
        DataManager::LoadData();
    // The order matters: the stage entry is looked up in the data just loaded, and the accessories
    // must be known before StartScene, which draws the thief only if there is no camera.
    LoadStageConfig();
    CheckHaveNewStoreAccessory();
    if (m_HasStage)
        StartCoroutine(StartScene());
}

// Copies the selected level's settings into the members that Update and the spawning read. Without
// an entry m_HasStage stays false, so StartScene is not started and Update returns at once.
void GameManager::LoadStageConfig()
{
    const int32_t level = PlayerPrefs::GetInt(String::Create(kSelectedLevel));
    const StageConfig* stage = FindStageEntry(*DataManager::npcStageConfig, level);
    m_HasStage = stage != nullptr;
    if (!m_HasStage)
    {
        Debug::LogError(("No stage entry for level " + std::to_string(level)).c_str());
        return;
    }
    const StageSetUp setUp = ReadStageEntry(*stage);
    wholeGameTime = setUp.gameTime;
    maximumNPC = setUp.maximumNPC;
    // Only the "boy1" tutorial raises this flag, which holds both the clock and the spawning in
    // Update. The other tutorials act through npcTutorial alone, by renaming the customer in
    // CreateNPC.
    haveTutorial = setUp.tutorial == kTutorialBoy;
    npcTutorial = MakeText(setUp.tutorial);
    minTime = setUp.minTime;
    maxTime = setUp.maxTime;
    starLevel1 = setUp.starLevel1;
    starLevel2 = setUp.starLevel2;
    starLevel3 = setUp.starLevel3;
    moneyTarget = setUp.moneyTarget;
    happyTarget = setUp.happyTarget;
    // A kind listed twice is twice as likely to be drawn, since RandomNPC picks a place in the
    // list and leaves it there.
    for (const char* kind : setUp.normalKinds)
        listNPCNormal->Add(String::Create(kind));
    for (const char* kind : setUp.disturbKinds)
        listNPCDisturb->Add(String::Create(kind));
}

// Applies each owned accessory: raises its flag, shows its object and adds its effect. The walls
// and floor first get texture 0, and an owned wallpaper then replaces it with texture 1.
void GameManager::CheckHaveNewStoreAccessory()
{
    if (wallpaperMat && wallpaperTex && wallpaperTex.Length() > 0)
        wallpaperMat->set_mainTexture(wallpaperTex[0].Get());
    if (carpetMat && carpetTex && carpetTex.Length() > 0)
        carpetMat->set_mainTexture(carpetTex[0].Get());
    auto& accessories = *DataManager::shopProfile->storeAccessories;
    for (int32_t i = 0; i < accessories.Count(); ++i)
    {
        const Ref<StoreAccessories> accessory = accessories[i];
        if (accessory == nullptr || accessory->HasItem != 1)
            continue;
        // A newly owned item is queued for one introduction dialog and marked at once. The save at
        // the end of the method keeps the mark, so the next level does not introduce it again. The
        // id is queued as written, because it is also the dialog's name.
        if (accessory->HasTutorial == 0)
        {
            listNewStoreAcc->Add(accessory->id);
            accessory->HasTutorial = 1;
        }
        const std::string id = LowerCase(accessory->id);
        if (id == "camera")
        {
            haveCamera = true;
            ShowWithChildren(cameraObj);
        }
        else if (id == "scanner")
        {
            haveScanner = true;
            ShowWithChildren(scannerObj);
        }
        else if (id == "toy")
            haveToy = true;
        else if (id == "computer")
        {
            haveComputer = true;
            ShowWithChildren(computerObj);
        }
        else if (id == "wallpaper")
        {
            haveWallpaper = true;
            IncreaseBuyChance = kWallpaperBuyChance;
            if (wallpaperMat && wallpaperTex && wallpaperTex.Length() > 1)
                wallpaperMat->set_mainTexture(wallpaperTex[1].Get());
        }
        else if (id == "aircondition")
        {
            haveAirCon = true;
            // Adds the item's Happy value from the item configuration, so the music box below adds
            // to the air conditioning instead of replacing it.
            countItemHappy += GetStat(String::Create("aircondition"));
            ShowWithChildren(airConObj);
        }
        else if (id == "musicbox")
        {
            haveAudio = true;
            countItemHappy += GetStat(String::Create("musicbox"));
            ShowWithChildren(audioObj);
        }
    }
    DataManager::SaveProfile();
}

// The match is case-sensitive, unlike the accessory check that calls it, and the first matching
// item wins. An unknown id gives 0, so a missing entry adds nothing.
int32_t GameManager::GetStat(const Ref<String>& id)
{
    const std::string wanted = ostrac::Utf8(id);
    auto& items = *DataManager::itemConfig->Items;
    for (int32_t i = 0; i < items.Count(); ++i)
        if (items[i] != nullptr && ostrac::Utf8(items[i]->id) == wanted)
            return items[i]->Happy;
    return 0;
}

ostrac::Enumerator GameManager::StartScene()
{
    if (guiGameControl)
    {
        // Waits for the curtain, so the first customer does not come in behind it. If no coroutine
        // comes back there is nothing to wait for and the scene goes on.
        if (const auto curtain = guiGameControl->StartCoroutine(guiGameControl->MoveCurtain(1)))
            co_yield curtain;
    }
    // The first customer comes without the random wait. In the "boy1" tutorial it is the tutorial
    // boy, otherwise a draw from the pools.
    const std::string first =
        LowerCase(npcTutorial) == kTutorialBoy ? std::string(kTutorialBoy) : LowerCase(RandomNPC());
    StartCoroutine(CreateNPC(MakeText(first)));
    // Sets the wait before the next customer, which SpawnStep compares with its timer.
    randomCreateTime = DrawCreateTime();
    const int32_t level = PlayerPrefs::GetInt(String::Create(kSelectedLevel));
    // Level 1 gets no daily dialog. For level 3 the name is "day3-", which Update rebuilds and
    // compares before it opens the dialog.
    if (level >= 2)
        dailyDialog = MakeText("day" + std::to_string(level) + "-");
    // Without a camera the day has about a one in ten chance of a thief. The flag only arms the
    // event; Update carries it out once the clock reaches kThiefEventSeconds.
    if (!haveCamera && Random::Range(0, kDrawRange) < kThiefChancePercent)
        haveTheifEvent = true;
}

float GameManager::DrawCreateTime() const { return Random::Range(minTime, maxTime); }

// Draws from both pools as if they were one list, the normal kinds first. Normal kinds stay in
// their pool, while a disturbing one is taken out, so each of its entries comes at most once a
// day.
Ref<String> GameManager::RandomNPC()
{
    const int32_t normal = listNPCNormal->Count();
    const int32_t disturbing = listNPCDisturb->Count();
    // An empty normal pool would be a draw modulo 0: the disturbing pool
    // serves alone, and with both empty nobody comes.
    if (normal == 0)
        return disturbing == 0 ? String::Create("") : RandomDisturbNPC();
    const int32_t r = Random::Range(0, kDrawRange);
    // The first five customers of a day are normal ones whenever the normal pool has any.
    if (disturbing == 0 || countNPC < kAlwaysNormalCustomers)
        return (*listNPCNormal)[r % normal];
    // With 6 normal and 2 disturbing kinds, r = 55 gives 55 % 8 = 7, which is past the normal ones
    // and so means disturbing kind 7 - 6 = 1.
    const int32_t i = r % (normal + disturbing);
    if (i < normal)
        return (*listNPCNormal)[i];
    const Ref<String> kind = (*listNPCDisturb)[i - normal];
    listNPCDisturb->RemoveAt(i - normal);
    return kind;
}

// Used when only a disturbing customer may come in. It takes the kind out of the pool as RandomNPC
// does, and returns an empty name when the pool is used up.
Ref<String> GameManager::RandomDisturbNPC()
{
    const int32_t disturbing = listNPCDisturb->Count();
    if (disturbing == 0)
        return String::Create("");
    const int32_t i = Random::Range(0, kDrawRange) % disturbing;
    const Ref<String> kind = (*listNPCDisturb)[i];
    listNPCDisturb->RemoveAt(i);
    return kind;
}

// The name is taken by value because the coroutine's frame outlives the call, and a reference to
// the caller's temporary would dangle after the yield.
ostrac::Enumerator GameManager::CreateNPC(Ref<String> spawnName)
{
    isCreateNPC = true;
    std::string name = ostrac::Utf8(spawnName);
    const std::string tutorial = LowerCase(npcTutorial);
    for (const TutorialVariant& variant : kTutorialVariants)
        if (name == variant.spawnName && tutorial == variant.tutorial)
            name = variant.variant;
    // With the seasonal tutorial, "santamoney" becomes "santamoney1", which comes in by the
    // disturbing customers' entrance instead of the deliveries' one.
    if (name.find(kSeasonalMark) != std::string::npos && tutorial == kSeasonalTutorial)
        name += "1";
    if (const SpawnEntry* entry = FindSpawn(name))
    {
        const Ref<Transform> entrance = entry->entrance == Entrance::kNormal    ? spawnNpcNormalPoint
                                        : entry->entrance == Entrance::kDeliver ? spawnNpcDeliverPoint
                                                                                : spawnNpcDisturbPoint;
        const Ref<GameObject>& prefab = this->*(entry->prefab);
        if (prefab && entrance)
        {
            const Ref<GameObject> customer = ostrac::As<GameObject>(
                Object::Instantiate(Ref<Object>(prefab), entrance->position(), entrance->rotation()).Get());
            // The two seasonal visitors share one prefab, so the name written here is what tells
            // them apart. For kinds without a given name the prefab's own npcName stays.
            if (entry->givenName != nullptr && customer)
            {
                if (const Ref<NPCControl> control = customer->GetComponent<NPCControl>())
                    control->npcName = MakeText(*entry->givenName == '\0' ? name : std::string(entry->givenName));
            }
            // Counted only when there is a prefab and an entrance: the day ends when this count is
            // 0, so counting a customer who never came would hold the day open.
            ++countNPCInScene;
        }
        else
            Debug::LogError(("No prefab or entrance for the customer '" + name + "'").c_str());
    }
    // Counts every call, even one that made nobody. RandomNPC uses it to tell when the opening run
    // of normal customers is over.
    ++countNPC;
    // Keeps isCreateNPC raised until the coroutine resumes after this yield, so other scripts can
    // see that a customer has just been made.
    co_yield nullptr;
    isCreateNPC = false;
}

// Adds up frame time until the drawn wait is exceeded, then resets the timer, draws a new wait and
// brings in one customer. Both kinds of step share this timer, so switching between them does not
// restart the wait.
void GameManager::SpawnStep(bool disturbing)
{
    if (createNPCTime > randomCreateTime)
    {
        createNPCTime = 0.0f;
        randomCreateTime = DrawCreateTime();
        const Ref<String> kind = disturbing ? RandomDisturbNPC() : RandomNPC();
        StartCoroutine(CreateNPC(MakeText(LowerCase(kind))));
    }
    else
        createNPCTime += Time::deltaTime();
}

void GameManager::Update()
{
    if (!m_HasStage)
        return;
    if (wholeGameTime - gameTime > 0.0f)
    {
        if (gameTime < wholeGameTime - kLastSpawnSeconds)
        {
            // With room in the shop any kind may come. When it is full, disturbing ones still may,
            // as long as the others do not exceed the limit: with maximumNPC 4 and 5 present, 2 of
            // them disturbing, 5 - 2 = 3 lets another in.
            if (countNPCInScene < maximumNPC && !haveTutorial)
                SpawnStep(false);
            else if (listNPCDisturb->Count() > 0 && !haveTutorial && countNPCInScene - disturbNPCInScene <= maximumNPC)
                SpawnStep(true);
        }
        // The clock stands still during the boy's tutorial and the stop-time skill. Under the
        // skill customers keep coming, because SpawnStep runs on its own timer.
        if (!haveTutorial && !activeSkill[kStopTimeSkill])
            gameTime += Time::deltaTime();
        if (gameTime >= kThiefEventSeconds && haveTheifEvent)
        {
            // Lowered first, so the theft happens once a day. It takes a fifth of the money
            // target, not of the money held: a target of 500 costs 100. A dialog already open
            // holds back only the message, not the loss.
            haveTheifEvent = false;
            totalMoney -= static_cast<int32_t>(static_cast<float>(moneyTarget) * kThiefShareOfMoneyTarget);
            if (guiGameControl && !(guiGameControl->dialogPanel && guiGameControl->dialogPanel->activeSelf()))
                guiGameControl->OpenDialog(String::Create("theif_event"));
        }
    }
    else
    {
        showCloseSign = true;
        // The result waits until the last customer has left, and isTimeUp lets it be worked out
        // only once although this branch runs every frame from here on.
        if (!isTimeUp && countNPCInScene == 0)
        {
            isTimeUp = true;
            // The totals come from files: the product may pass 32 bits.
            totalScore = ClampToInt(static_cast<int64_t>(totalHappy) * (totalMoney / 10) / 5);
            // The settlement reads totalScore, so the score must be set first. The money is cut to
            // whole tens before multiplying: 120 happiness and 455 money give 120 * 45 / 5 = 1080.
            SaveLevelProfile();
        }
    }
    if (guiGameControl && !(guiGameControl->dialogPanel && guiGameControl->dialogPanel->activeSelf()))
    {
        const int32_t level = PlayerPrefs::GetInt(String::Create(kSelectedLevel));
        // New accessories are introduced before the daily dialog, and one dialog opens at a time:
        // the next waits until the panel is no longer active.
        if (listNewStoreAcc->Count() > 0)
        {
            guiGameControl->OpenDialog((*listNewStoreAcc)[0]);
            listNewStoreAcc->RemoveAt(0);
        }
        else if (ostrac::Utf8(dailyDialog) == "day" + std::to_string(level) + "-")
        {
            guiGameControl->OpenDialog(dailyDialog);
            // Cleared so that the dialog does not open again as soon as the player closes it.
            dailyDialog = String::Create("");
        }
    }
    // Done last, so a loss earlier in this frame, such as the theft, leaves 0 and not a debt.
    totalMoney = std::max(totalMoney, 0);
    totalHappy = std::max(totalHappy, 0);
}

// Tests the highest threshold first, and reaching a threshold is enough. With thresholds 100, 200
// and 300, a happiness of 250 gives 2 stars and 300 gives 3.
int32_t GameManager::StarsOfTheDay() const
{
    return totalHappy >= starLevel3 ? 3 : totalHappy >= starLevel2 ? 2 : totalHappy >= starLevel1 ? 1 : 0;
}

void GameManager::OnScoreReported(bool success)
{
    Debug::Log(success ? "Reported score successfully" : "Failed to report score");
}

// Accepts a null profile: the pop-up is then raised for this scene only, without a mark in the
// profile.
void GameManager::SetCheerPopUp(Profile* profile)
{
    showCheerPopUp = true;
    if (profile != nullptr)
        profile->ShowCheerPopUp = 1;
    DataManager::SaveData();
}

// A low day is one that stays below the second star's threshold. The count goes 1, 2, and on the
// third low day the pop-up is raised and 0 is stored. A better day in between leaves the count as
// it is, so the three need not follow each other.
void GameManager::CountLowScore(Profile* profile)
{
    if (totalHappy >= starLevel2)
        return;
    if (profile == nullptr)
    {
        Debug::LogError("The player profile has no profile entry: the low days are not counted");
        return;
    }
    int32_t count = profile->CountingLowScore + 1;
    if (count >= kLowDaysForCheer)
    {
        SetCheerPopUp(profile);
        count = 0;
    }
    profile->CountingLowScore = count;
    DataManager::SaveData();
}

// Records the day in the level's entry and opens the next level where one is due. Levels count
// from 1 and the list from 0, so level 4 is entry 3; a level outside the list is logged and
// changes nothing.
void GameManager::KeepBestAndUnlock(int32_t level, int32_t stars, Profile* profile)
{
    auto& levels = *DataManager::levelProfile->levelList;
    const int32_t count = levels.Count();
    const Ref<Level> entry = level >= 1 && level <= count ? levels[level - 1] : Ref<Level>();
    if (entry == nullptr)
    {
        Debug::LogError(("Level " + std::to_string(level) + " is not in the level profile").c_str());
        return;
    }
    if (totalScore > entry->Score)
        entry->Score = totalScore;
    else if (totalScore <= starLevel2)
        SetCheerPopUp(profile);
    // A worse replay does not take stars away. The update comes before the sum below, so today's
    // stars count towards the next chapter.
    entry->Star = std::max(entry->Star, stars);

    // Inside a chapter one star on the newest level opens the next: with 3 levels, finishing level
    // 3 adds level 4, while replaying level 2 adds nothing. Level 5 ends a chapter and is left to
    // the star total below.
    if (level % kLevelsPerChapter != 0 && level == count && stars != 0)
        levels.Add(New<Level>(level + 1, 0, 0, Str("true")).Get());
    // Uses the count from before the addition above, so a level added just now does not trigger
    // the chapter check. This part also runs after a replay, so stars gained on an older level can
    // open the next chapter.
    if (count % kLevelsPerChapter != 0)
        return;
    int64_t starTotal = 0;
    for (int32_t i = 0; i < count; ++i)
        if (levels[i] != nullptr)
            starTotal += levels[i]->Star;
    auto& weeks = *DataManager::levelNameConfig->weeks;
    // With 5 levels this is 1, the index of the second chapter, whose Unlock is the star total
    // needed for level 6. Past the last configured chapter nothing is added.
    const int32_t week = count / kLevelsPerChapter;
    if (week < weeks.Count() && weeks[week] != nullptr && starTotal >= weeks[week]->Unlock)
        levels.Add(New<Level>(count + 1, 0, 0, Str("true")).Get());
}

// Pays a share of the day's money by stars and banks the day's happiness in full. The stars index
// the table directly and must lie between 0 and 3, as StarsOfTheDay ensures.
void GameManager::PayBonus(int32_t stars)
{
    static constexpr float kFactorByStars[] = {0.0f, 0.05f, 0.10f, 0.15f};
    static_assert(std::size(kFactorByStars) == kMostStars + 1);
    float factor = kFactorByStars[stars];
    if (getSpecialBonus)
    {
        // Used up by this payment. It raises the share by 0.05: with 2 stars and 1000 money the
        // bonus is 150 instead of 100.
        getSpecialBonus = false;
        factor += kMoneyTargetBonus;
    }
    addMoney = static_cast<int32_t>(factor * static_cast<float>(totalMoney));
    ShopProfile& shop = *DataManager::shopProfile;
    // Added in 64 bits and then clamped, so a very large balance stops at the limit instead of
    // wrapping round.
    shop.myMoney = ClampToInt(static_cast<int64_t>(shop.myMoney) + addMoney);
    shop.myHappy = ClampToInt(static_cast<int64_t>(shop.myHappy) + totalHappy);
    DataManager::SaveData();
}

// Sends the sum of the best scores over all levels, then the achievements. Without a network it
// returns at once, and nothing is kept here for a later attempt.
void GameManager::ReportResult(int32_t level)
{
    if (Application::internetReachability() == MoxelEngine::NetworkReachability::NotReachable)
        return;
    // The scores come from the profile file: summed in 64 bits.
    int64_t sum = 0;
    auto& levels = *DataManager::levelProfile->levelList;
    for (int32_t i = 0; i < levels.Count(); ++i)
        if (levels[i] != nullptr)
            sum += levels[i]->Score;
    // Only the presence of the key counts, not its value. This call gets the sum clamped to 32
    // bits, while the score service below gets it whole.
    if (PlayerPrefs::HasKey(Str(kFacebookConnected)))
        Tollfen::Social::SubmitScore(ClampToInt(sum));
    // Created on the first report and held in a static, so later days and later GameManager
    // objects use the same callback.
    if (!scoreReported)
        scoreReported = MoxelEngine::SocialPlatforms::BoolCallback::Create(&GameManager::OnScoreReported);
    MoxelEngine::SocialPlatforms::Social::ReportScore(sum, AchievementManager::ServiceId(".score"), scoreReported);

    if (!Object::Exists(acheivement.Get()))
        return;
    // Read after PayBonus has added today's happiness, so a limit crossed today counts today.
    const int32_t hearts = DataManager::shopProfile->myHappy;
    const struct
    {
        const char* suffix;
        bool earned;
    } earnedToday[] = {
        {".firstday", level == 1},   {".perfectday", isPerfectly}, {".beginner", hearts >= 1000},
        {".master", hearts >= 5000}, {".legend", hearts >= 10000},
    };
    // The entries are judged independently, so one day can earn several: 5200 hearts meet both
    // ".beginner" and ".master". Those already unlocked are not reported again.
    for (const auto& achievement : earnedToday)
    {
        const Ref<String> id = AchievementManager::ServiceId(achievement.suffix);
        if (achievement.earned && !AchievementManager::isAchievementUnlock(id))
            acheivement->ReportAchievement(id, kCompleteProgress);
    }
}

// Settles the day in an order the steps depend on: KeepBestAndUnlock must update the level list
// before ReportResult sums its scores, and PayBonus must bank the hearts before ReportResult
// checks them.
void GameManager::SaveLevelProfile()
{
    const int32_t level = PlayerPrefs::GetInt(String::Create(kSelectedLevel));
    const int32_t stars = StarsOfTheDay();
    Debug::Log("Levelstart = {}", stars);
    auto& profiles = *DataManager::player->profile;
    // Only the first profile entry is used. With none the steps get null, which CountLowScore and
    // SetCheerPopUp handle, so the rest of the settlement still runs.
    const Ref<Profile> profile = profiles.Count() > 0 ? profiles[0] : Ref<Profile>();
    CountLowScore(profile.Get());
    KeepBestAndUnlock(level, stars, profile.Get());
    PayBonus(stars);
    ReportResult(level);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::GameManager, MoxelEngine::MonoBehaviour)
{
    // Lists the prefabs, entrances, materials and scene objects; the day's counters, queues and
    // flags are not among them and are set up by Awake, Start and play.
    OSTRAC_FIELDS(npcBoy, npcGirl, npcSdtGirl, npcSdtBoy, npcBizMan, npcHouseWife, npcGrandMa, npcUniBoy, npcUniGirl,
                  npcYngMom, npcYoung, npcSitting, npcKid, npcDelivery, npcSanta, spawnNpcNormalPoint,
                  spawnNpcDeliverPoint, spawnNpcDisturbPoint, iShelfStandPoint, cameraObj, scannerObj, computerObj,
                  wallpaperMat, wallpaperTex, carpetMat, carpetTex, airConObj, audioObj);
    OSTRAC_METHOD(StartScene);
    OSTRAC_METHOD(CreateNPC);
    OSTRAC_STATIC_FIELD(gameTimeScale);
    OSTRAC_STATIC_FIELD(scoreReported);
}
