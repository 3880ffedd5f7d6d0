// The save records' registrations, which are their XML mapping.
#include "Managed/Game/Data/SaveProfiles.h"

#include "Managed/Game/Shop/ShopCatalogue.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

using ostrac::XmlArrayAttribute;
using ostrac::XmlArrayItemAttribute;
using ostrac::XmlAttributeAttribute;
using ostrac::XmlElementAttribute;

namespace bookstore
{
Level::Level(int32_t name, int32_t score, int32_t star, Ref<String> unlock)
    : Name(name), Score(score), Star(star), Unlock(std::move(unlock))
{}

// Adds to what equipments already holds, so calling it twice lists each item twice. With two head
// entries and one body entry, a call on an empty list leaves three, the heads first.
void ShopProfile::GenerateEquipmentXML(List<HeadList*>* headList, List<BodyList*>* bodyList,
                                       List<ShoesList*>* shoesList, List<AccList*>* accList,
                                       List<ShopItemList*>* itemShopList)
{
    ForEachCatalogueEntry(headList, bodyList, shoesList, accList, itemShopList,
                          [this](const CatalogueEntry& entry, const char* type) {
                              // Each entry gets its own object because the list keeps references.
                              // Status and HasItem stay at their initial 0, which leaves the item
                              // not owned.
                              Ref<Equipment> equipment = New<Equipment>();
                              equipment->id = entry.ItemId();
                              equipment->Type = String::Create(type);
                              equipments->Add(equipment.Get());
                          });
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::Profile, ostrac::Object)
{
    // Fields without an attribute are written as child elements under their own names, so renaming
    // one changes the save format.
    OSTRAC_FIELDS(Level, Sound, Language, Speed, Solve, Serve, Money, Happy, TutorialMenu, TutorialShop, TutorialSocial,
                  CountingLowScore, ShowCheerPopUp, GetBonusMenu, GetBonusShop, GetBonusSocial, RemoveAd, ShowRateThis,
                  ShowCheerLogin, LevelSpeed, LevelSolve, LevelServe, LevelMoney);
}
OSTRAC_GAME_CLASS(bookstore::PlayerProfile, ostrac::Object)
{
    // The document holds one Players element with a Profile element inside it for each entry.
    OSTRAC_FIELDS(profile).Attribute<XmlArrayAttribute>("Players").Attribute<XmlArrayItemAttribute>("Profile");
}

OSTRAC_GAME_CLASS(bookstore::Level, ostrac::Object)
{
    OSTRAC_FIELDS(Name).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Score, Star, Unlock);
}
OSTRAC_GAME_CLASS(bookstore::LevelProfile, ostrac::Object)
{
    OSTRAC_FIELDS(levelList).Attribute<XmlArrayAttribute>("Levels").Attribute<XmlArrayItemAttribute>("Level");
}

OSTRAC_GAME_CLASS(bookstore::Equipment, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Type, Status, HasItem);
}
OSTRAC_GAME_CLASS(bookstore::StoreAccessories, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(HasTutorial, HasItem);
}
OSTRAC_GAME_CLASS(bookstore::SpecialItem, ostrac::Object)
{
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(HasTutorial, HasItem);
}
OSTRAC_GAME_CLASS(bookstore::ShopProfile, ostrac::Object)
{
    OSTRAC_FIELDS(myMoney, myHappy, myJewel);
    // The outer element and its items share the name Equipment, so only the nesting tells them
    // apart.
    OSTRAC_FIELDS(equipments).Attribute<XmlArrayAttribute>("Equipment").Attribute<XmlArrayItemAttribute>("Equipment");
    OSTRAC_FIELDS(storeAccessories)
        .Attribute<XmlArrayAttribute>("StoreAccessories")
        .Attribute<XmlArrayItemAttribute>("Accessory");
    OSTRAC_FIELDS(specialItem).Attribute<XmlArrayAttribute>("SpecialItem").Attribute<XmlArrayItemAttribute>("Special");
    // A document lacking this element leaves the newly read record at its initial 0, and Init then
    // copies that 0 over whatever the live record held.
    OSTRAC_FIELDS(firstVisitGift);
}

OSTRAC_GAME_CLASS(bookstore::Story, ostrac::Object)
{
    // The name is given because the member is lower case while the document uses ID. The other id
    // fields here give no name and are written as id.
    OSTRAC_FIELDS(id).Attribute<XmlAttributeAttribute>("ID");
    OSTRAC_FIELDS(hasPass).Attribute<XmlElementAttribute>("HasPass");
}
OSTRAC_GAME_CLASS(bookstore::StoryProfile, ostrac::Object)
{
    // Storys is the spelling used in the save documents, so changing it would no longer match
    // those already written.
    OSTRAC_FIELDS(storyList).Attribute<XmlArrayAttribute>("Storys").Attribute<XmlArrayItemAttribute>("Story");
}

OSTRAC_GAME_CLASS(bookstore::Achievement, ostrac::Object)
{
    // Both values are attributes, so an achievement has no child elements, unlike a level, whose
    // Unlock is one.
    OSTRAC_FIELDS(id, unlock).Attribute<XmlAttributeAttribute>();
}
OSTRAC_GAME_CLASS(bookstore::AchievementProfile, ostrac::Object)
{
    OSTRAC_FIELDS(achievements)
        .Attribute<XmlArrayAttribute>("Achievements")
        .Attribute<XmlArrayItemAttribute>("Achievement");
}
