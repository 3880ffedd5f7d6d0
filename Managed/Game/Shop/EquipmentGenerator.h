// EquipmentGenerator: an authoring component that turns the shop scene's
// item lists into the clothing catalogue and the matching shop profile
// entries, written to the log as XML, so the tables in the game's data can
// be checked against the scene's items.
#pragma once

#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Game/Shop/ShopCatalogue.h"

namespace bookstore
{
class EquipmentGenerator : public MonoBehaviour
{
public:
    // Does nothing unless generateOnStart is set; then the catalogue, the
    // profile or both, as their switches say, get one entry per list
    // element and their XML is logged.
    void Start();

    Ref<List<HeadList*>> headList = List<HeadList*>::Create();
    Ref<List<BodyList*>> bodyList = List<BodyList*>::Create();
    Ref<List<ShoesList*>> shoesList = List<ShoesList*>::Create();
    Ref<List<AccList*>> accList = List<AccList*>::Create();
    Ref<List<ShopItemList*>> shopItemList = List<ShopItemList*>::Create();
    bool generateOnStart = false;
    bool generateShopConfig = false;
    bool generateShopProfile = false;
    Ref<ShopConfig> shopConfig = New<ShopConfig>();
    Ref<ShopProfile> shopProfile = New<ShopProfile>();
};
}  // namespace bookstore
