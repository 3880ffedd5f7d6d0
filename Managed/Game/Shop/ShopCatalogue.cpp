// The shop's catalogue and selection: the clothes pages, the owned markers,
// the selected item's prices, description and picture, and which action
// panel the selection shows.
#include "Managed/Game/Shop/ShopCatalogue.h"

#include "Managed/Engine/Shader.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Extensions.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Shop/ShopSlots.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
// Local x positions of the clothes pages. SetItemPanel changes pages by moving them between these
// two places, not by switching them on and off.
constexpr float kShopCurrentPageX = -260.0f;
constexpr float kShopOtherPageX = 1000.0f;

// Switches the button's "BuyTag" child to match owned. A dead button or one without that child is
// skipped, so a row may have gaps.
void MarkShopItemOwned(const Ref<GameObject>& button, bool owned)
{
    if (!Object::Exists(button.Get()))
        return;
    if (const Ref<Transform> tag = button->transform()->Find(Str("BuyTag")))
        Activate(tag->gameObject(), owned);
}

// SetPrice uses this to turn a buy button off when the item has no price in that currency.
void EnableBuyCollider(const Ref<GameObject>& button, bool enabled)
{
    if (!Object::Exists(button.Get()))
        return;
    if (const Ref<Collider> collider = button->GetComponent<Collider>())
        collider->set_enabled(enabled);
}

// A catalogue price is outside input: a negative one makes the item not
// for sale in that currency.
int32_t ShopPriceForSale(int32_t price, const Ref<String>& id)
{
    if (price >= 0)
        return price;
    Debug::LogError(("ShopManager: '" + (id ? ostrac::Utf8(id) : std::string()) +
                     "' has a negative price; it is not for sale in that currency.")
                        .c_str());
    // Zero is the value SetPrice treats as not for sale: a price of -5 becomes 0, and the buy
    // button for that currency is then disabled.
    return 0;
}

// The prices and id of entry index of an in-store or special list.
template <class Entry>
bool ShopPricesAt(const Ref<List<Entry*>>& list, int32_t index, int32_t& money, int32_t& jewel, std::string& key)
{
    // The list is indexed by position, so its order must match the scene's row. The output
    // arguments are written only when the result is true.
    if (!list || index < 0 || index >= list->Count() || !(*list)[index])
        return false;
    const Entry& entry = *(*list)[index];
    money = ShopPriceForSale(entry.Price, entry.id);
    jewel = ShopPriceForSale(entry.JewelPrice, entry.id);
    key = entry.id ? ostrac::Utf8(entry.id) : std::string();
    return true;
}

// Shows the picture at index on the detail image. When the image, picture or shader is missing,
// the material already shown stays in place.
void ShowShopPicture(const Ref<toolkit::UITexture>& image, const ostrac::Array<Ref<Texture>>& pictures, int32_t index)
{
    if (!Object::Exists(image.Get()))
        return;
    const Ref<Texture> picture = bookstore::At<Texture>(pictures, index);
    if (!picture)
    {
        Debug::LogError(("ShopManager: the scene has no picture " + std::to_string(index) + " for the row.").c_str());
        return;
    }
    const Ref<Shader> shader = Shader::Find(Str("Unlit/Transparent Colored"));
    if (!shader)
    {
        Debug::LogError("ShopManager: the widget shader 'Unlit/Transparent Colored' is not loaded.");
        return;
    }
    // The picture goes on a new material, so no other widget that shares the old one changes with
    // it.
    const Ref<Material> material = Material::Create(shader.Get());
    material->set_mainTexture(picture.Get());
    image->set_material(material);
}
}  // namespace

// Builds the id of a clothing item on the current page: the slot's prefix followed by a number
// that starts at 1, so index 0 ends in "1" and index 4 in "5". It also sets equipPart to the
// page's type, which SetEquipItem and SetPlayerStat rely on. On a page outside the slots it
// returns an empty key and leaves equipPart alone.
std::string ShopManager::ClothingKey(int32_t index)
{
    if (shopPage < 0 || shopPage >= shop::kSlotCount)
        return {};
    const shop::ClothingSlot& slot = shop::kClothingSlots[shopPage];
    equipPart = Str(slot.type);
    return slot.prefix + std::to_string(index + 1);
}

const ostrac::Array<Ref<GameObject>>& ShopManager::RowOf(int32_t slot) const
{
    // The order must be that of the clothing slots: head, body, shoes, accessories. The assertion
    // below checks the count, not the order. Since the table holds pointers to members, the
    // returned reference outlives it.
    const ostrac::Array<Ref<GameObject>>* rows[] = {&itemHead, &itemBody, &itemShoes, &itemAcc};
    static_assert(std::size(rows) == shop::kSlotCount);
    MOXEL_ASSERT(slot >= 0 && slot < shop::kSlotCount);
    return *rows[slot];
}

// Opens the clothes page named by shopPage with nothing selected or tried on, and dresses the
// model again in what the profile says is worn. That drops any item the player was trying.
void ShopManager::SetItemPanel()
{
    MOXEL_ASSERT(shopPage >= 0 && shopPage < kClothesPages);
    for (int32_t page = 0; page < kClothesPages; ++page)
    {
        if (const Ref<GameObject> shown = bookstore::At(panelItem, page))
            Extensions::SetLocalPositionX(shown->transform(), page == shopPage ? kShopCurrentPageX : kShopOtherPageX);
    }
    if (Object::Exists(itemPanelDraggable.Get()))
        itemPanelDraggable->ResetPosition();
    // Index -1 means no selection. SetPrice then does not call ClothingKey, so equipPart is set by
    // hand on the next line.
    SetSelectItem(RowOf(shopPage), -1);
    equipPart = Str(shop::kClothingSlots[shopPage].type);
    // Clearing the tried bonuses before SetPlayerStat makes it show plain stats with no change in
    // brackets.
    inSpeed = inSolve = inServe = inMoney = 0;
    // This comes before SetEquipment, because PutOn switches to the clothed texture when a body
    // item is worn. In the reverse order the model's own texture would replace it.
    ShowModelTexture(kOwnTexture);
    SetPlayerStat();
    SetEquipment();
}

// Highlights one button of a row and makes it the selection; -1 highlights none. Elements without
// a live object, a "BG" child or a sprite are passed over.
void ShopManager::SetSelectItem(const ostrac::Array<Ref<GameObject>>& items, int32_t index)
{
    for (int32_t i = 0; items && i < items.Length(); ++i)
    {
        if (!Object::Exists(items[i].Get()))
            continue;
        if (const Ref<Transform> background = items[i]->transform()->Find(Str("BG")))
        {
            if (const Ref<toolkit::UISprite> sprite = background->gameObject()->GetComponent<toolkit::UISprite>())
                sprite->set_spriteName(Str(i == index ? "BTNAc" : "BTN"));
        }
    }
    // Stored first, since both calls below read itemIndex.
    itemIndex = index;
    SetPrice();
    CheckHaveItem();
}

// Refreshes whatever depends on the selected item: prices, description, picture and buy buttons.
// Clothes are looked up by id, in-store and special items by position. For clothes it also loads
// the work bonuses, so selecting an item previews its effect on the stats.
void ShopManager::SetPrice()
{
    std::string key;
    if (itemIndex < 0)
        selectedPriceMoney = selectedPriceJewel = 0;
    else if (shopSelected->Equals("cloth"))
    {
        // Besides giving the id, this call sets equipPart, which SetPlayerStat below uses to leave
        // out the clothes worn in the same slot.
        key = ClothingKey(itemIndex);
        for (int32_t i = 0; shopConfig && shopConfig->shopItems && i < shopConfig->shopItems->Count(); ++i)
        {
            const Ref<ShopItem> item = (*shopConfig->shopItems)[i];
            if (item && shop::IdIs(item->id, key))
            {
                selectedPriceMoney = ShopPriceForSale(item->Price, item->id);
                selectedPriceJewel = ShopPriceForSale(item->JewelPrice, item->id);
                break;
            }
        }
        // Prices and bonuses come from two separate tables joined by the id, so an item may have a
        // price without a bonus row.
        for (int32_t i = 0; itemConfig && itemConfig->Items && i < itemConfig->Items->Count(); ++i)
        {
            const Ref<Item> bonus = (*itemConfig->Items)[i];
            if (bonus && shop::IdIs(bonus->id, key))
            {
                inSpeed = bonus->Speed;
                inSolve = bonus->Solve;
                inServe = bonus->Serve;
                inMoney = bonus->Money;
                SetPlayerStat();
                break;
            }
        }
    }
    else if (shopSelected->Equals("instore") || shopSelected->Equals("special"))
    {
        const bool inStore = shopSelected->Equals("instore");
        ShowShopPicture(inStore ? instoreDetailImage : specialDetailImage, inStore ? instoreImage : specialImage,
                        itemIndex);
        const bool found =
            shopConfig &&
            (inStore ? ShopPricesAt(shopConfig->shopAccessories, itemIndex, selectedPriceMoney, selectedPriceJewel, key)
                     : ShopPricesAt(shopConfig->specialItems, itemIndex, selectedPriceMoney, selectedPriceJewel, key));
        if (!found)
            Debug::LogError(("ShopManager: the catalogue has no entry " + std::to_string(itemIndex) + " for the " +
                             ostrac::Utf8(shopSelected) + " row.")
                                .c_str());
        else
            Debug::Log((key + " : " + std::to_string(itemIndex)).c_str());
    }
    // The item's id doubles as the key of its description text. An empty key, as with no
    // selection, blanks the label.
    if (Object::Exists(itemDetail.Get()))
        itemDetail->set_text(key.empty() ? Str("") : TextManager::GetText(Str(key)));
    if (Object::Exists(selectMoney.Get()))
        selectMoney->set_text(shop::Number(selectedPriceMoney));
    if (Object::Exists(selectJewel.Get()))
        selectJewel->set_text(shop::Number(selectedPriceJewel));
    // A price of 0 disables the button, so an item priced at 50 money and 0 jewels can be bought
    // with money alone.
    EnableBuyCollider(buttonBuybyMoney, selectedPriceMoney > 0);
    EnableBuyCollider(buttonBuybyJewel, selectedPriceJewel > 0);
}

// Works in two parts: it first tags the owned clothes in all four rows, then chooses the action
// panel for the selected item. An owned garment gets the equip panel and one not owned the buy
// panel; in-store and special items have no equip panel.
void ShopManager::CheckHaveItem()
{
    for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
    {
        const Ref<Equipment> entry = (*shopProfile->equipments)[i];
        if (!entry || entry->HasItem != 1)
            continue;
        const std::string type = entry->Type ? ostrac::Utf8(entry->Type) : std::string();
        const std::optional<int32_t> slot = shop::SlotOfType(type);
        if (!slot)
            continue;
        // Ids count from 1 and row elements from 0, so an id numbered 3 tags element 2.
        if (const std::optional<int32_t> number =
                shop::ItemNumber(entry->id, shop::kClothingSlots[*slot], "ShopManager.CheckHaveItem"))
            MarkShopItemOwned(shop::ElementFor(RowOf(*slot), *number - 1, entry->id, "ShopManager.CheckHaveItem"),
                              true);
    }
    // With nothing selected no action applies. Returning here also keeps -1 from being used as a
    // list index below.
    if (itemIndex < 0)
    {
        shop::Show(panelEquipItem, false);
        shop::Show(panelSelectedBuy, false);
        shop::Show(panelConfirmBuy, false);
        return;
    }
    if (shopSelected->Equals("cloth"))
    {
        const std::string key = ClothingKey(itemIndex);
        for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
        {
            const Ref<Equipment> entry = (*shopProfile->equipments)[i];
            if (!entry || !shop::IdIs(entry->id, key))
                continue;
            const bool owned = entry->HasItem == 1;
            shop::Show(panelEquipItem, owned);
            shop::Show(panelSelectedBuy, !owned);
            // The confirm panel is hidden in each branch, so a change of selection drops a
            // purchase that was waiting for confirmation.
            shop::Show(panelConfirmBuy, false);
        }
        // With toggle false nothing is put on or taken off. The call brings the equip button's
        // picture up to date, and adds a profile entry if the item has none.
        SetEquipItem(itemIndex, false);
    }
    else if (shopSelected->Equals("instore"))
    {
        const Ref<List<StoreAccessories*>> owned = shopProfile ? shopProfile->storeAccessories : nullptr;
        const bool has =
            owned && itemIndex < owned->Count() && (*owned)[itemIndex] && (*owned)[itemIndex]->HasItem == 1;
        shop::Show(panelSelectedBuy, !has);
        shop::Show(panelEquipItem, false);
        shop::Show(panelConfirmBuy, false);
    }
    else if (shopSelected->Equals("special"))
    {
        // Special items are matched by id, so index 0 looks for "Special1". The owned tag goes to
        // the button at the entry's own position in the profile list.
        const std::string id = "Special" + std::to_string(itemIndex + 1);
        for (int32_t i = 0; shopProfile && shopProfile->specialItem && i < shopProfile->specialItem->Count(); ++i)
        {
            const Ref<SpecialItem> entry = (*shopProfile->specialItem)[i];
            if (!entry || !shop::IdIs(entry->id, id))
                continue;
            const bool owned = entry->HasItem == 1;
            shop::Show(panelSelectedBuy, !owned);
            shop::Show(panelEquipItem, false);
            shop::Show(panelConfirmBuy, false);
            if (owned)
                MarkShopItemOwned(shop::ElementFor(itemSpecial, i, entry->id, "ShopManager.CheckHaveItem"), true);
        }
    }
}

// Unlike the clothes and special passes, this one sets the tag both ways, so it also clears the
// tag of an item not owned. It then selects itemIndex again, which refreshes prices and panels;
// SetBuyItem passes -1 this way to end with no selection.
void ShopManager::SetInStoreShop()
{
    for (int32_t i = 0; shopProfile && shopProfile->storeAccessories && i < shopProfile->storeAccessories->Count(); ++i)
    {
        const Ref<StoreAccessories> entry = (*shopProfile->storeAccessories)[i];
        if (entry)
            MarkShopItemOwned(shop::ElementFor(itemInStore, i, entry->id, "ShopManager.SetInStoreShop"),
                              entry->HasItem == 1);
    }
    SetSelectItem(itemInStore, itemIndex);
}

// Only switches tags on; an item not owned keeps the tag state it already has.
void ShopManager::SetHaveSpecial()
{
    for (int32_t i = 0; shopProfile && shopProfile->specialItem && i < shopProfile->specialItem->Count(); ++i)
    {
        const Ref<SpecialItem> entry = (*shopProfile->specialItem)[i];
        if (entry && entry->HasItem == 1)
            MarkShopItemOwned(shop::ElementFor(itemSpecial, i, entry->id, "ShopManager.SetHaveSpecial"), true);
    }
}
}  // namespace bookstore
