// Buying in the shop: choosing a currency, cancelling and confirming, the
// purchase itself with its achievement and save, and the shop tutorial's
// steps, which drive the same purchase.
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Shop/ShopSlots.h"
#include "Managed/Game/Social/AchievementManager.h"

namespace bookstore
{
// Moves the player from the price panel to the confirm panel. The balance is only compared here;
// the deduction waits for SetBuyItem. A balance equal to the price passes, and a missing profile
// counts as a balance of 0.
void ShopManager::ChooseCurrency(bool jewel)
{
    const int32_t balance = shopProfile ? (jewel ? shopProfile->myJewel : shopProfile->myMoney) : 0;
    if (balance < (jewel ? selectedPriceJewel : selectedPriceMoney))
        return;
    shop::Show(panelSelectedBuy, false);
    shop::Show(panelConfirmBuy, true);
    // SetBuyItem compares this with the same two words, so they must change together.
    selectedCurrency = Str(jewel ? "jewel" : "money");
}

bool ShopManager::Deduct(int32_t& balance, int32_t price, const char* currency)
{
    // Subtracting a negative price would raise the balance, so it is refused like one that is too
    // high. From a balance of 100, a price of 30 leaves 70, while 120 returns false and leaves
    // 100.
    if (price < 0 || price > balance)
    {
        Debug::LogError(("ShopManager: a " + std::to_string(price) + " " + currency +
                         " price cannot be paid from a balance of " + std::to_string(balance) + "; nothing is bought.")
                            .c_str());
        return false;
    }
    balance -= price;
    return true;
}

void ShopManager::SetBuyItem()
{
    if (!shopProfile)
    {
        Debug::LogError("ShopManager.SetBuyItem: there is no shop profile; nothing is bought.");
        return;
    }
    // Payment comes before the item is marked, so a refused price returns with no ownership
    // changed and nothing saved.
    if (selectedCurrency && selectedCurrency->Equals("jewel"))
    {
        if (!Deduct(shopProfile->myJewel, selectedPriceJewel, "jewel"))
            return;
    }
    else if (selectedCurrency && selectedCurrency->Equals("money"))
    {
        if (!Deduct(shopProfile->myMoney, selectedPriceMoney, "money"))
            return;
    }
    else
    {
        // Nothing is given away: a purchase needs a currency chosen first.
        Debug::LogError("ShopManager.SetBuyItem: no currency is chosen; nothing is bought.");
        return;
    }
    if (shopSelected->Equals("cloth"))
    {
        // Clothes are matched by id, while the in-store and special branches below use itemIndex
        // as the position in the profile's list.
        const std::string key = ClothingKey(itemIndex);
        for (int32_t i = 0; shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
        {
            if (const Ref<Equipment> entry = (*shopProfile->equipments)[i]; entry && shop::IdIs(entry->id, key))
                entry->HasItem = 1;
        }
    }
    else if (shopSelected->Equals("instore"))
    {
        const Ref<List<StoreAccessories*>> owned = shopProfile->storeAccessories;
        if (owned && itemIndex >= 0 && itemIndex < owned->Count() && (*owned)[itemIndex])
            (*owned)[itemIndex]->HasItem = 1;
        // The index is cleared only after its last use above. SetInStoreShop then passes -1 to
        // SetSelectItem, which clears the highlight, zeroes the prices and hides the action
        // panels.
        itemIndex = -1;
        SetInStoreShop();
    }
    else if (shopSelected->Equals("special"))
    {
        const Ref<List<SpecialItem*>> owned = shopProfile->specialItem;
        if (owned && itemIndex >= 0 && itemIndex < owned->Count() && (*owned)[itemIndex])
            (*owned)[itemIndex]->HasItem = 1;
    }
    const Ref<String> firstItem = AchievementManager::ServiceId(".firstitem");
    // The report needs a network and an achievement not yet unlocked; the save below runs either
    // way.
    if (Application::internetReachability() != MoxelEngine::NetworkReachability::NotReachable &&
        !AchievementManager::isAchievementUnlock(firstItem) && Object::Exists(acheivement.Get()))
        acheivement->ReportAchievement(firstItem, 100.0f);
    DataManager::SaveData();
}

void ShopManager::Tutorial(const Ref<String>& step)
{
    if (!step)
        return;
    if (step->Equals("SelectSpecial"))
    {
        // Set before SetSelectItem, because SetPrice and CheckHaveItem pick their list by
        // shopSelected.
        shopSelected = Str("special");
        itemIndex = 0;
        SetSelectItem(itemSpecial, 0);
        ShowTab(panelSpecialItem);
    }
    else if (step->Equals("SelectItem"))
        SetSelectItem(itemSpecial, 0);
    else if (step->Equals("SelectCerrency"))
    {
        shop::Show(panelSelectedBuy, false);
        shop::Show(panelConfirmBuy, true);
        selectedCurrency = Str("jewel");
        const Ref<List<SpecialItems*>> specials = shopConfig ? shopConfig->specialItems : nullptr;
        // This is the catalogue price as it stands, without the clamp SetPrice applies; Deduct
        // still refuses a negative one.
        if (specials && specials->Count() > 0 && (*specials)[0])
            selectedPriceJewel = (*specials)[0]->JewelPrice;
        else
            Debug::LogError("ShopManager.Tutorial: the catalogue has no special item to buy.");
    }
    else if (step->Equals("BuyItem"))
    {
        shop::Show(panelConfirmBuy, false);
        shop::Show(panelSelectedBuy, true);
        // CheckHaveItem must follow the purchase: it reads the ownership just set and hides the
        // buy panel again if the item is now owned.
        SetBuyItem();
        CheckHaveItem();
    }
}
}  // namespace bookstore
