// The player's five save records: settings and stats, levels played, wallet
// and owned items, stories seen and achievements. Each is read from and
// written to one XML document in the data folder (a first-run template of
// the resource folder "Template" stands in until the first save); fields
// are in their XML order.
#pragma once

#include <cstdint>

#include "Managed/Game/Data/DataRecord.h"

namespace bookstore
{
class HeadList;
class BodyList;
class ShoesList;
class AccList;
class ShopItemList;

// The player's settings, stats and one-time flags. Tutorial flags are 0
// (never shown), 1 (done) or 2 (show again); the prompt counters use -1 for
// never ask again.
class Profile : public ostrac::Object
{
public:
    static constexpr int32_t kTutorialNeverShown = 0;
    static constexpr int32_t kTutorialDone = 1;
    static constexpr int32_t kTutorialReplay = 2;
    static constexpr int32_t kNeverAgain = -1;

    // The id of the last character level reached.
    int32_t Level = 0;
    int32_t Sound = 0;
    // "EN", "TH", "CN" or "JP".
    Ref<String> Language;
    int32_t Speed = 0;
    int32_t Solve = 0;
    int32_t Serve = 0;
    int32_t Money = 0;
    int32_t Happy = 0;
    int32_t TutorialMenu = 0;
    int32_t TutorialShop = 0;
    int32_t TutorialSocial = 0;
    int32_t CountingLowScore = 0;
    int32_t ShowCheerPopUp = 0;
    int32_t GetBonusMenu = 0;
    int32_t GetBonusShop = 0;
    int32_t GetBonusSocial = 0;
    int32_t RemoveAd = 0;
    int32_t ShowRateThis = 0;
    int32_t ShowCheerLogin = 0;
    // The sums of the additions of the character levels reached, by ability.
    int32_t LevelSpeed = 0;
    int32_t LevelSolve = 0;
    int32_t LevelServe = 0;
    int32_t LevelMoney = 0;
};

// The game works with the first profile of the list.
class PlayerProfile : public DataRecord
{
public:
    Ref<List<Profile*>> profile = List<Profile*>::Create();
};

class Level : public ostrac::Object
{
public:
    Level() = default;
    Level(int32_t name, int32_t score, int32_t star, Ref<String> unlock);

    // The level number.
    int32_t Name = 0;
    int32_t Score = 0;
    int32_t Star = 0;
    // "true" marks an unlocked level.
    Ref<String> Unlock;
};

class LevelProfile : public DataRecord
{
public:
    Ref<List<Level*>> levelList = List<Level*>::Create();
};

class Equipment : public ostrac::Object
{
public:
    Ref<String> id;
    Ref<String> Type;
    int32_t Status = 0;
    int32_t HasItem = 0;
};

class StoreAccessories : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t HasTutorial = 0;
    int32_t HasItem = 0;
};

class SpecialItem : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t HasTutorial = 0;
    int32_t HasItem = 0;
};

class ShopProfile : public DataRecord
{
public:
    int32_t myMoney = 0;
    int32_t myHappy = 0;
    int32_t myJewel = 0;
    Ref<List<Equipment*>> equipments = List<Equipment*>::Create();
    Ref<List<StoreAccessories*>> storeAccessories = List<StoreAccessories*>::Create();
    Ref<List<SpecialItem*>> specialItem = List<SpecialItem*>::Create();
    // 1 once the shop's first-visit jewels were given; a document without
    // it has given none.
    int32_t firstVisitGift = 0;

    // Appends one not-owned Equipment per entry of the five authoring lists,
    // in this order, typed by its list. An absent list raises
    // ArgumentNullException before anything is appended.
    void GenerateEquipmentXML(List<HeadList*>* headList, List<BodyList*>* bodyList, List<ShoesList*>* shoesList,
                              List<AccList*>* accList, List<ShopItemList*>* itemShopList);
};

class Story : public ostrac::Object
{
public:
    int32_t id = 0;
    // 1 once the story has been started.
    int32_t hasPass = 0;
};

class StoryProfile : public DataRecord
{
public:
    Ref<List<Story*>> storyList = List<Story*>::Create();
};

class Achievement : public ostrac::Object
{
public:
    Ref<String> id;
    // "true" marks an unlocked achievement.
    Ref<String> unlock;
};

class AchievementProfile : public DataRecord
{
public:
    Ref<List<Achievement*>> achievements = List<Achievement*>::Create();
};
}  // namespace bookstore
