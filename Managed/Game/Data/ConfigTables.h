// The game's configuration tables: stages, customer kinds and their action
// events, the shop catalogue, level names and weeks, dialog portraits,
// equipment stats, character levels and the application keys. Each table is
// read from one XML document of the resource folder "Config" into a record
// that lives for the whole run; fields are in their XML order.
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

// One possible next event of a customer; not part of the XML form.
class EventChance : public ostrac::Object
{
public:
    Ref<String> Name;
    float Chance = 0;
};

class ActionEvent : public ostrac::Object
{
public:
    ActionEvent() = default;
    ActionEvent(Ref<String> name, Ref<String> moveToObjectTag, float standOnArriveTime, Ref<String> animationOnStand,
                Ref<String> doingAction, Ref<List<EventChance*>> nextEvents);

    Ref<String> Name;
    Ref<String> MoveToObjectTag;
    float StandOnArriveTime = 0;
    Ref<String> AnimationOnStand;
    Ref<String> DoingAction;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Ref<List<EventChance*>> NextEvents;
};

class NpcEventConfig : public DataRecord
{
public:
    Ref<List<ActionEvent*>> actionEventList = List<ActionEvent*>::Create();
};

// The sub-records of a stage: every field is an attribute of its element.
class CreateTime : public ostrac::Object
{
public:
    float Minimum = 0;
    // Stored under the attribute "Maxmimum", as the shipped documents spell it.
    float Maximum = 0;
};

class StageStar : public ostrac::Object
{
public:
    int32_t Level1 = 0;
    int32_t Level2 = 0;
    int32_t Level3 = 0;
};

class StageTarget : public ostrac::Object
{
public:
    int32_t Money = 0;
    int32_t Happy = 0;
};

// Which ordinary customer kinds come to a stage (1 = this kind comes).
class NPCNormal : public ostrac::Object
{
public:
    int32_t Boy = 0;
    int32_t Girl = 0;
    int32_t StudentBoy = 0;
    int32_t StudentGirl = 0;
    int32_t BusinessMan = 0;
    int32_t HouseWife = 0;
    int32_t GrandMa = 0;
    int32_t UniBoy = 0;
    int32_t UniGirl = 0;
};

// Which disturbing customer kinds come to a stage (1 = this kind comes).
class NPCDisturb : public ostrac::Object
{
public:
    int32_t DeliverMan = 0;
    int32_t Crying = 0;
    int32_t Talking = 0;
    int32_t Sitting = 0;
    int32_t Kid = 0;
    int32_t Santa = 0;
};

// One stage; its sub-records always exist, zeroed until a document fills them.
class StageConfig : public ostrac::Object
{
public:
    StageConfig() = default;
    StageConfig(int32_t level, float gameTime, int32_t maximumNPC, Ref<String> tutorial);

    int32_t Level = 0;
    float GameTime = 0;
    int32_t MaximumNPC = 0;
    Ref<String> Tutorial;
    Ref<CreateTime> createTime = New<CreateTime>();
    Ref<StageStar> Star = New<StageStar>();
    Ref<StageTarget> stageTarget = New<StageTarget>();
    Ref<NPCNormal> npcNormal = New<NPCNormal>();
    Ref<NPCDisturb> npcDisturb = New<NPCDisturb>();
};

class NpcStageConfig : public DataRecord
{
public:
    Ref<List<StageConfig*>> stageLevel = List<StageConfig*>::Create();
};

// The tuning of one customer kind.
class NpcPerson : public ostrac::Object
{
public:
    Ref<String> Name;
    int32_t Type = 0;
    int32_t AskInfoPercentage = 0;
    int32_t AskBookPercentage = 0;
    int32_t LeaveStorePercentage = 0;
    int32_t BuyBookPercentage = 0;
    int32_t StartMood = 0;
    float DecreaseMoodRate = 0;
    float DecreaseMoodTime = 0;
    float ReadingTime = 0;
    int32_t HappyBonusPoint1 = 0;
    int32_t HappyBonusPoint2 = 0;
    int32_t HappyBonusPoint3 = 0;
    int32_t HappyBonusPoint4 = 0;
    int32_t HappyBonusPoint5 = 0;
    int32_t HappyBonusPoint6 = 0;
    int32_t HappyBonusPoint7 = 0;
    int32_t DeliveryBonusPoint = 0;
    int32_t DisturbBonusPoint = 0;
    float PlayingTime = 0;
    int32_t UsingClearPower = 0;
    int32_t UsingClearTime = 0;
    float DisturbingTime = 0;
    float DisturbTimeRate = 0;
    int32_t DisturbingRate = 0;
    int32_t MinMoney = 0;
    int32_t MaxMoney = 0;
};

class NpcConfig : public DataRecord
{
public:
    Ref<List<NpcPerson*>> personConfigList = List<NpcPerson*>::Create();
};

// A catalogue entry: its id, kind and prices in money and in jewels.
class ShopItem : public ostrac::Object
{
public:
    Ref<String> id;
    // "Head", "Body", "Shoes", "Acc" or "Shop" in generated catalogues.
    Ref<String> Type;
    int32_t Price = 0;
    int32_t JewelPrice = 0;
};

class ShopAccessories : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t Price = 0;
    int32_t JewelPrice = 0;
};

class SpecialItems : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t Price = 0;
    int32_t JewelPrice = 0;
};

class ShopConfig : public DataRecord
{
public:
    Ref<List<ShopItem*>> shopItems = List<ShopItem*>::Create();
    Ref<List<ShopAccessories*>> shopAccessories = List<ShopAccessories*>::Create();
    Ref<List<SpecialItems*>> specialItems = List<SpecialItems*>::Create();

    // Appends one ShopItem per entry of the five authoring lists, in this
    // order, typed by its list. An absent list raises ArgumentNullException
    // before anything is appended.
    void GenerateEquipmentXML(List<HeadList*>* headList, List<BodyList*>* bodyList, List<ShoesList*>* shoesList,
                              List<AccList*>* accList, List<ShopItemList*>* itemShopList);
};

class LevelName : public ostrac::Object
{
public:
    Ref<String> id;
    Ref<String> Name;
    // The customer kind met first on the level.
    Ref<String> FirstMeet;
};

// A chapter of seven levels and the stars that unlock it.
class Week : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t Unlock = 0;
};

class LevelNameConfig : public DataRecord
{
public:
    Ref<List<LevelName*>> levelName = List<LevelName*>::Create();
    Ref<List<Week*>> weeks = List<Week*>::Create();
};

class Dialog : public ostrac::Object
{
public:
    Ref<String> id;
    Ref<String> NPC;
};

class DialogConfig : public DataRecord
{
public:
    Ref<List<Dialog*>> dialog = List<Dialog*>::Create();
};

// The stat bonuses of one equipment piece.
class Item : public ostrac::Object
{
public:
    Ref<String> id;
    int32_t Speed = 0;
    int32_t Solve = 0;
    int32_t Serve = 0;
    int32_t Money = 0;
    int32_t Happy = 0;
};

class ItemConfig : public DataRecord
{
public:
    Ref<List<Item*>> Items = List<Item*>::Create();
};

// One character level: all four fields are attributes.
class CharacterLevel : public ostrac::Object
{
public:
    int32_t id = 0;
    int32_t exp = 0;
    Ref<String> ability;
    int32_t addition = 0;
};

class LevelConfig : public DataRecord
{
public:
    Ref<List<CharacterLevel*>> levels = List<CharacterLevel*>::Create();
};

// The application keys; empty texts, never absent ones, until a document
// gives them.
class AppConfig : public DataRecord
{
public:
    Ref<String> appKey = String::Create("");
    Ref<String> appSecret = String::Create("");
    Ref<String> serverURL = String::Create("");
};

class ActionEventEffect : public ostrac::Object
{
public:
    Ref<String> Name;
    float AddValue = 0;
};

class PersonConfig : public ostrac::Object
{
public:
    Ref<String> Name;
    Ref<String> StartFeelingLevel;
    float BuyChance = 0;
    float TimeDecreaseRatio = 0;
    float CounterChance = 0;
    float ShelfChance = 0;
    Ref<String> Pay;

private:
    OSTRAC_REGISTRATION_ACCESS;
    Ref<List<ActionEventEffect*>> eventEffect;
};

// Made with the other tables and never read from a document.
class NpcPersonConfig : public DataRecord
{
public:
    Ref<List<PersonConfig*>> personConfigList = List<PersonConfig*>::Create();
};
}  // namespace bookstore
