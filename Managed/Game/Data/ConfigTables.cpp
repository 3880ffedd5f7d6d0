// The tables' registrations, which are their XML mapping: fields in XML
// order, each with the name the documents use where it is not the field's.
#include "Managed/Game/Data/ConfigTables.h"

#include "Managed/Game/Shop/ShopCatalogue.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

using ostrac::XmlArrayAttribute;
using ostrac::XmlArrayItemAttribute;
using ostrac::XmlAttributeAttribute;
using ostrac::XmlElementAttribute;

namespace bookstore
{
ActionEvent::ActionEvent(Ref<String> name, Ref<String> moveToObjectTag, float standOnArriveTime,
                         Ref<String> animationOnStand, Ref<String> doingAction, Ref<List<EventChance*>> nextEvents)
    : Name(std::move(name)), MoveToObjectTag(std::move(moveToObjectTag)), StandOnArriveTime(standOnArriveTime),
      AnimationOnStand(std::move(animationOnStand)), DoingAction(std::move(doingAction)),
      NextEvents(std::move(nextEvents))
{}

StageConfig::StageConfig(int32_t level, float gameTime, int32_t maximumNPC, Ref<String> tutorial)
    : Level(level), GameTime(gameTime), MaximumNPC(maximumNPC), Tutorial(std::move(tutorial))
{}

void ShopConfig::GenerateEquipmentXML(List<HeadList*>* headList, List<BodyList*>* bodyList, List<ShoesList*>* shoesList,
                                      List<AccList*>* accList, List<ShopItemList*>* itemShopList)
{
    ForEachCatalogueEntry(headList, bodyList, shoesList, accList, itemShopList,
                          [this](const CatalogueEntry& entry, const char* type) {
                              Ref<ShopItem> item = New<ShopItem>();
                              item->id = entry.ItemId();
                              item->Type = String::Create(type);
                              item->Price = entry.price;
                              item->JewelPrice = entry.jewelPrice;
                              shopItems->Add(item.Get());
                          });
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::EventChance, ostrac::Object) { OSTRAC_FIELDS(Name, Chance); }
OSTRAC_GAME_CLASS(bookstore::ActionEvent, ostrac::Object)
{
    OSTRAC_FIELDS(Name).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(MoveToObjectTag, StandOnArriveTime, AnimationOnStand, DoingAction);
    OSTRAC_FIELDS(NextEvents).Private();
}
OSTRAC_GAME_CLASS(bookstore::NpcEventConfig, ostrac::Object)
{
    OSTRAC_FIELDS(actionEventList)
        .Attribute<XmlArrayAttribute>("ActionEvents")
        .Attribute<XmlArrayItemAttribute>("ActionEvent");
}

OSTRAC_GAME_CLASS(bookstore::CreateTime, ostrac::Object)
{
    OSTRAC_FIELDS(Minimum).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Maximum).Attribute<XmlAttributeAttribute>("Maxmimum");
}
OSTRAC_GAME_CLASS(bookstore::StageStar, ostrac::Object)
{
    OSTRAC_FIELDS(Level1, Level2, Level3).Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::StageTarget, ostrac::Object)
{
    OSTRAC_FIELDS(Money, Happy).Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::NPCNormal, ostrac::Object)
{
    OSTRAC_FIELDS(Boy, Girl, StudentBoy, StudentGirl, BusinessMan, HouseWife, GrandMa, UniBoy, UniGirl)
        .Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::NPCDisturb, ostrac::Object)
{
    OSTRAC_FIELDS(DeliverMan, Crying, Talking, Sitting, Kid, Santa).Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::StageConfig, ostrac::Object)
{
    OSTRAC_FIELDS(Level).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(GameTime, MaximumNPC, Tutorial);
    OSTRAC_FIELDS(createTime).Attribute<XmlElementAttribute>("CreateTime");
    OSTRAC_FIELDS(Star);
    OSTRAC_FIELDS(stageTarget).Attribute<XmlElementAttribute>("StageTarget");
    OSTRAC_FIELDS(npcNormal).Attribute<XmlElementAttribute>("NPCNormal");
    OSTRAC_FIELDS(npcDisturb).Attribute<XmlElementAttribute>("NPCDisturb");
}
OSTRAC_GAME_CLASS(bookstore::NpcStageConfig, ostrac::Object)
{
    OSTRAC_FIELDS(stageLevel)
        .Attribute<XmlArrayAttribute>("StageConfigs")
        .Attribute<XmlArrayItemAttribute>("StageConfig");
}

OSTRAC_GAME_CLASS(bookstore::NpcPerson, ostrac::Object)
{
    OSTRAC_FIELDS(Name).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Type, AskInfoPercentage, AskBookPercentage, LeaveStorePercentage, BuyBookPercentage, StartMood,
                  DecreaseMoodRate, DecreaseMoodTime, ReadingTime, HappyBonusPoint1, HappyBonusPoint2, HappyBonusPoint3,
                  HappyBonusPoint4, HappyBonusPoint5, HappyBonusPoint6, HappyBonusPoint7, DeliveryBonusPoint,
                  DisturbBonusPoint, PlayingTime, UsingClearPower, UsingClearTime, DisturbingTime, DisturbTimeRate,
                  DisturbingRate, MinMoney, MaxMoney);
}
OSTRAC_GAME_CLASS(bookstore::NpcConfig, ostrac::Object)
{
    OSTRAC_FIELDS(personConfigList)
        .Attribute<XmlArrayAttribute>("NpcPersons")
        .Attribute<XmlArrayItemAttribute>("NpcPerson");
}

OSTRAC_GAME_CLASS(bookstore::ShopItem, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Type, Price, JewelPrice);
}
OSTRAC_GAME_CLASS(bookstore::ShopAccessories, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Price, JewelPrice);
}
OSTRAC_GAME_CLASS(bookstore::SpecialItems, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Price, JewelPrice);
}
OSTRAC_GAME_CLASS(bookstore::ShopConfig, ostrac::Object)
{
    OSTRAC_FIELDS(shopItems).Attribute<XmlArrayAttribute>("ShopItems").Attribute<XmlArrayItemAttribute>("ShopItem");
    OSTRAC_FIELDS(shopAccessories)
        .Attribute<XmlArrayAttribute>("StoreAccessories")
        .Attribute<XmlArrayItemAttribute>("Accessory");
    OSTRAC_FIELDS(specialItems)
        .Attribute<XmlArrayAttribute>("SpecialItems")
        .Attribute<XmlArrayItemAttribute>("Special");
}

OSTRAC_GAME_CLASS(bookstore::LevelName, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Name, FirstMeet);
}
OSTRAC_GAME_CLASS(bookstore::Week, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Unlock);
}
OSTRAC_GAME_CLASS(bookstore::LevelNameConfig, ostrac::Object)
{
    OSTRAC_FIELDS(levelName).Attribute<XmlArrayAttribute>("LevelNames").Attribute<XmlArrayItemAttribute>("LevelName");
    OSTRAC_FIELDS(weeks).Attribute<XmlArrayAttribute>("Weeks").Attribute<XmlArrayItemAttribute>("Week");
}

OSTRAC_GAME_CLASS(bookstore::Dialog, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(NPC);
}
OSTRAC_GAME_CLASS(bookstore::DialogConfig, ostrac::Object)
{
    OSTRAC_FIELDS(dialog).Attribute<XmlArrayAttribute>("Dialogs").Attribute<XmlArrayItemAttribute>("Dialog");
}

OSTRAC_GAME_CLASS(bookstore::Item, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Speed, Solve, Serve, Money, Happy);
}
OSTRAC_GAME_CLASS(bookstore::ItemConfig, ostrac::Object)
{
    OSTRAC_FIELDS(Items).Attribute<XmlArrayAttribute>("Items").Attribute<XmlArrayItemAttribute>("Item");
}

OSTRAC_GAME_CLASS(bookstore::CharacterLevel, ostrac::Object)
{
    OSTRAC_FIELDS(id, exp, ability, addition).Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::LevelConfig, ostrac::Object)
{
    OSTRAC_FIELDS(levels).Attribute<XmlArrayAttribute>("levels").Attribute<XmlArrayItemAttribute>("level");
}

OSTRAC_GAME_CLASS(bookstore::AppConfig, ostrac::Object) { OSTRAC_FIELDS(appKey, appSecret, serverURL); }

OSTRAC_GAME_CLASS(bookstore::ActionEventEffect, ostrac::Object) { OSTRAC_FIELDS(Name, AddValue); }
OSTRAC_GAME_CLASS(bookstore::PersonConfig, ostrac::Object)
{
    OSTRAC_FIELDS(Name).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(StartFeelingLevel, BuyChance, TimeDecreaseRatio, CounterChance, ShelfChance, Pay);
    OSTRAC_FIELDS(eventEffect).Private();
}
OSTRAC_GAME_CLASS(bookstore::NpcPersonConfig, ostrac::Object)
{
    OSTRAC_FIELDS(personConfigList)
        .Attribute<XmlArrayAttribute>("PersonConfigs")
        .Attribute<XmlArrayItemAttribute>("PersonConfig");
}
