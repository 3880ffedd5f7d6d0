// The shop's model and stats: wearing and taking off owned clothes, trying
// any item on the model, dressing the model from the profile, the base
// stats and the texts that compare a tried item, and the level panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/MenuScreenParts.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Shop/ShopSlots.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
// The four work stats of a bonus row or a profile entry.
struct ShopWorkStats
{
    // Zero suits a plain sum of bonuses. SetEquipStat starts from 1 instead, the base value of
    // each stat.
    int32_t speed = 0, solve = 0, serve = 0, money = 0;
};
constexpr int32_t kShopStatCount = 4;

// Finds the bonus row for an item id; the first match wins. Null means no id, no table or no such
// row, and callers take it as no bonus. The pointer is borrowed from the table, so it should not
// be kept beyond the table's life.
const Item* ShopBonusOf(const Ref<ItemConfig>& items, const Ref<String>& id)
{
    for (int32_t i = 0; items && items->Items && id && i < items->Items->Count(); ++i)
    {
        const Ref<Item> item = (*items->Items)[i];
        if (item && shop::IdIs(item->id, ostrac::Utf8(id)))
            return item.Get();
    }
    return nullptr;
}

void AddShopBonus(ShopWorkStats& sum, const Item& bonus)
{
    sum.speed += bonus.Speed;
    sum.solve += bonus.Solve;
    sum.serve += bonus.Serve;
    sum.money += bonus.Money;
}

// "7", "7(+2)" or "7(-3)": the shown stat and the change wearing the tried
// item would bring.
Ref<String> ShopStatWithChange(int32_t shown, int32_t change)
{
    // The minus sign is written as text and the change negated, so -3 gives "(-3)" and 0 adds
    // nothing.
    std::string text = std::to_string(shown);
    if (change < 0)
        text += "(-" + std::to_string(-change) + ")";
    else if (change > 0)
        text += "(+" + std::to_string(change) + ")";
    return Str(text);
}
}  // namespace

Ref<String> ShopManager::StatText(int32_t stat) const
{
    // The order speed, solve, serve, money defines the stat index. The texts are those
    // SetPlayerStat stored last, and an index outside 0 to 3 gives null.
    const Ref<String> texts[] = {statSpeed, statSolve, statServe, statMoney};
    static_assert(std::size(texts) == kShopStatCount);
    return stat >= 0 && stat < kShopStatCount ? texts[stat] : nullptr;
}

Ref<GameObject> ShopManager::OnModel(int32_t slot) const { return bookstore::At(_equip, slot); }

// Wears or takes off a garment when toggle is true; when false it only refreshes the equip button.
// In both modes an item missing from the profile gets a new entry, which is saved but not worn,
// even if toggle was set.
void ShopManager::SetEquipItem(int32_t index, bool toggle)
{
    // This also sets equipPart, which is used below as the type to clear and as the type of an
    // added entry.
    const std::string key = ClothingKey(index);
    Ref<Equipment> entry;
    for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
    {
        if (const Ref<Equipment> candidate = (*shopProfile->equipments)[i]; candidate && shop::IdIs(candidate->id, key))
        {
            entry = candidate;
            break;
        }
    }
    if (toggle && entry && entry->Status == 1)
    {
        // The status changes before SetEquipStat, which adds up the entries marked as worn.
        // Passing false keeps the removed item as the tried one, so the text shows what wearing it
        // again would bring.
        entry->Status = 0;
        SetEquipStat(false);
        DataManager::SaveData();
    }
    else if (toggle && entry)
    {
        const std::string type = ostrac::Utf8(equipPart);
        // One garment per type can be worn, so the others of this type are taken off first.
        // Wearing a second hat removes the first and leaves the shoes alone.
        for (int32_t i = 0; i < shopProfile->equipments->Count(); ++i)
        {
            const Ref<Equipment> other = (*shopProfile->equipments)[i];
            if (other && shop::IdIs(other->Type, type) && !shop::IdIs(other->id, key))
                other->Status = 0;
        }
        entry->Status = 1;
        // The item now counts among the worn ones, so the try-on bonuses are cleared; otherwise
        // its bonus would still be shown as a pending change.
        SetEquipStat(true);
        DataManager::SaveData();
    }
    if (entry)
    {
        if (Object::Exists(panelEquipItem.Get()))
        {
            const Ref<Transform> button = panelEquipItem->Find(Str("Sprite (Equip)"));
            if (const Ref<toolkit::UISprite> sprite =
                    button ? button->gameObject()->GetComponent<toolkit::UISprite>() : nullptr)
                sprite->set_spriteName(Str(entry->Status == 1 ? "Equipped" : "Equip"));
        }
        return;
    }
    // An empty key means shopPage is not a clothing page, so there is no id to store.
    if (key.empty() || !shopProfile)
        return;
    if (toggle)
        Debug::LogError(
            ("ShopManager.SetEquipItem: '" + key + "' has no entry in the shop profile; it is added, not worn.")
                .c_str());
    const Ref<Equipment> added = New<Equipment>();
    added->id = Str(key);
    added->Type = equipPart;
    shopProfile->equipments->Add(added.Get());
    DataManager::SaveData();
}

// Puts an item on the model without touching the profile, so nothing is worn or saved and
// SetEquipment undoes it. An unknown part changes nothing.
void ShopManager::TryEquipment(const Ref<String>& part, int32_t index)
{
    if (!part)
        return;
    const std::optional<int32_t> slot = shop::SlotOfPart(ostrac::Utf8(part));
    if (!slot)
        return;
    // The slot is emptied before the prefab is looked up, so a missing prefab leaves it bare
    // rather than showing the previous item.
    TakeOff(*slot);
    equipPart = Str(shop::kClothingSlots[*slot].type);
    if (const Ref<GameObject> prefab = shop::ElementFor(PrefabsOf(*slot), index, part, "ShopManager.TryEquipment"))
        PutOn(*slot, prefab);
}

const ostrac::Array<Ref<GameObject>>& ShopManager::PrefabsOf(int32_t slot) const
{
    // Same slot order as RowOf and _equip. The number in an item's id must therefore lead to the
    // matching element in both the button row and the prefab list.
    const ostrac::Array<Ref<GameObject>>* prefabs[] = {&heads, &bodies, &shoes, &accs};
    static_assert(std::size(prefabs) == shop::kSlotCount);
    MOXEL_ASSERT(slot >= 0 && slot < shop::kSlotCount);
    return *prefabs[slot];
}

void ShopManager::TakeOff(int32_t slot)
{
    if (Object::Exists(_equip[slot].Get()))
        Object::Destroy(_equip[slot]);
    // Cleared even when the object was already gone, so no reference to a destroyed object
    // remains.
    _equip[slot] = nullptr;
}

void ShopManager::PutOn(int32_t slot, const Ref<GameObject>& prefab)
{
    // Emptying the slot first keeps one object per slot; without it the earlier clone would stay
    // in the scene with nothing pointing to it.
    TakeOff(slot);
    _equip[slot] = ostrac::CastTo<GameObject>(Object::Instantiate(Ref<Object>(prefab.Get())));
    // Only a body garment changes the model's texture. Nothing here changes it back, so
    // SetItemPanel restores the model's own texture before dressing.
    if (slot == shop::kBodySlot)
        ShowModelTexture(kClothedTexture);
}

// The texture is set on the material itself, so whatever uses that material changes with it. With
// no texture at index the current one stays.
void ShopManager::ShowModelTexture(int32_t index)
{
    if (!Object::Exists(zidiMat.Get()))
        return;
    if (const Ref<Texture> texture = bookstore::At<Texture>(zidiTex, index))
        zidiMat->set_mainTexture(texture.Get());
}

// Rebuilds the model's clothes from the profile. Every slot is emptied first, so tried items and
// clothes no longer worn disappear. If two entries of one slot are marked as worn, the later one
// replaces the earlier through PutOn.
void ShopManager::SetEquipment()
{
    for (int32_t slot = 0; slot < shop::kSlotCount; ++slot)
        TakeOff(slot);
    for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
    {
        const Ref<Equipment> entry = (*shopProfile->equipments)[i];
        if (!entry || entry->Status != 1)
            continue;
        const std::optional<int32_t> slot = shop::SlotOfType(entry->Type ? ostrac::Utf8(entry->Type) : "");
        if (!slot)
            continue;
        // Item numbers start at 1 and prefab elements at 0, hence the subtraction below. An id
        // that yields no number leaves the slot empty.
        const std::optional<int32_t> number =
            shop::ItemNumber(entry->id, shop::kClothingSlots[*slot], "ShopManager.SetEquipment");
        if (const Ref<GameObject> prefab =
                number ? shop::ElementFor(PrefabsOf(*slot), *number - 1, entry->id, "ShopManager.SetEquipment")
                       : nullptr)
            PutOn(*slot, prefab);
    }
}

// Recomputes the player's work stats from all worn clothes and stores them in the profile entry.
// It sums afresh rather than adding or subtracting one item, so repeated changes cannot drift.
// Callers must update the Status values first and save afterwards.
void ShopManager::SetEquipStat(bool clearTryOn)
{
    const std::string key = ClothingKey(itemIndex);
    Profile* profile = FirstPlayerEntry("ShopManager.SetEquipStat");
    if (profile == nullptr)
        return;
    // Every stat starts at 1, so worn speed bonuses of 2 and 3 store a Speed of 6. SetPlayerStat
    // uses the same 1 in its comparison, and the two must stay equal.
    ShopWorkStats worn{1, 1, 1, 1};
    for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
    {
        const Ref<Equipment> entry = (*shopProfile->equipments)[i];
        if (entry && entry->Status == 1)
        {
            if (const Item* bonus = ShopBonusOf(itemConfig, entry->id))
                AddShopBonus(worn, *bonus);
        }
    }
    profile->Speed = worn.speed;
    profile->Solve = worn.solve;
    profile->Serve = worn.serve;
    profile->Money = worn.money;
    // With clearTryOn false, the selected item's bonuses become the tried ones, which
    // SetPlayerStat compares with what is worn.
    if (clearTryOn)
        inSpeed = inSolve = inServe = inMoney = 0;
    else if (const Item* tried = ShopBonusOf(itemConfig, Str(key)))
    {
        inSpeed = tried->Speed;
        inSolve = tried->Solve;
        inServe = tried->Serve;
        inMoney = tried->Money;
    }
    SetPlayerStat();
}

// Rebuilds the four stat texts from the stored stats, the level bonuses and the tried item. It
// changes no profile value, so it can run on each selection.
void ShopManager::SetPlayerStat()
{
    Profile* profile = FirstPlayerEntry("ShopManager.SetPlayerStat");
    if (profile == nullptr)
        return;
    ShopWorkStats others;
    const std::string slotType = equipPart ? ostrac::Utf8(equipPart) : std::string();
    for (int32_t i = 0; shopProfile && shopProfile->equipments && i < shopProfile->equipments->Count(); ++i)
    {
        const Ref<Equipment> entry = (*shopProfile->equipments)[i];
        // Clothes of the tried item's type are left out, because wearing the item would replace
        // them.
        if (!entry || entry->Status != 1 || shop::IdIs(entry->Type, slotType))
            continue;
        if (const Item* bonus = ShopBonusOf(itemConfig, entry->id))
            AddShopBonus(others, *bonus);
    }
    // Four zeros stand for no item being tried, so an item whose bonuses are all zero shows no
    // change either.
    const bool trying = inSpeed != 0 || inSolve != 0 || inServe != 0 || inMoney != 0;
    const auto text = [trying](int32_t base, int32_t level, int32_t other, int32_t tried) {
        // The change is the new total less the stored one. Say other slots give 2, the worn item 3
        // and the tried item 4: base is 1 + 2 + 3 = 6, and 1 + 2 + 4 - 6 = 1. With a level bonus
        // of 1 the text is "7(+1)". The level bonus stays out of the change, since clothes do not
        // affect it.
        return ShopStatWithChange(base + level, trying ? 1 + other + tried - base : 0);
    };
    statSpeed = text(profile->Speed, profile->LevelSpeed, others.speed, inSpeed);
    statSolve = text(profile->Solve, profile->LevelSolve, others.solve, inSolve);
    statServe = text(profile->Serve, profile->LevelServe, others.serve, inServe);
    statMoney = text(profile->Money, profile->LevelMoney, others.money, inMoney);
}

// Shows the player's level and progress, or the maximum-level view when the table has no row for
// it.
void ShopManager::SetLevelPanel()
{
    Profile* profile = FirstPlayerEntry("ShopManager.SetLevelPanel");
    const Ref<LevelConfig> levels = DataManager::levelConfig;
    if (profile == nullptr || !levels || !levels->levels)
        return;
    const int32_t level = profile->Level;
    if (Object::Exists(zidiLevel.Get()))
        zidiLevel->set_text(Str("Level " + std::to_string(level)));
    // The level is used directly as a zero-based index. In a table of 10 rows, level 9 still has a
    // row and level 10 counts as the maximum; a negative level or an empty row gives the same
    // view.
    if (level >= levels->levels->Count() || level < 0 || !(*levels->levels)[level])
    {
        if (Object::Exists(levelLabel.Get()))
            levelLabel->set_text(Str(""));
        if (Object::Exists(expLabel.Get()))
            expLabel->set_text(Str(""));
        Activate(levelMaxLabel, true);
        // These parts describe progress to a further level, so they are hidden with their
        // children.
        for (const Ref<GameObject>& part : {expPanel, abilitySprite, additionLabel, nextLevel})
            ActivateRecursively(part, false);
        for (int32_t i = 0; expUI && i < expUI.Length(); ++i)
            Activate(expUI[i], false);
        return;
    }
    const CharacterLevel& next = *(*levels->levels)[level];
    // The target is read from the player preferences, not the level table. If it was never stored
    // it is 0, which the bar below shows as full.
    const int32_t needed = MoxelEngine::PlayerPrefs::GetInt(Str("LevelEXP"), 0);
    const int32_t gained = shopProfile ? shopProfile->myHappy : 0;
    if (Object::Exists(levelLabel.Get()))
        levelLabel->set_text(Str("Lv." + std::to_string(level)));
    if (Object::Exists(expLabel.Get()))
        expLabel->set_text(Str(std::to_string(gained) + " / " + std::to_string(needed)));
    if (const Ref<toolkit::UIPanel> bar =
            Object::Exists(expPanel.Get()) ? expPanel->GetComponent<toolkit::UIPanel>() : nullptr)
    {
        // With no experience to reach the bar is full; past it, it stops
        // at its end.
        const float ratio =
            needed <= 0 ? 1.0f : std::clamp(static_cast<float>(gained) / static_cast<float>(needed), 0.0f, 1.0f);
        Vector4 clip = bar->clipRange();
        // The clip window keeps its width and slides. With a width of 200, a ratio of 0.25 gives x
        // = -150, and a full bar gives x = 0.
        clip.x = clip.z * ratio - clip.z;
        bar->set_clipRange(clip);
    }
    if (const Ref<toolkit::UISprite> icon =
            Object::Exists(abilitySprite.Get()) ? abilitySprite->GetComponent<toolkit::UISprite>() : nullptr)
    {
        // The icon name is built in lower case, so an ability "Speed" becomes "lv_speed_icon". The
        // lambda takes an unsigned char because std::tolower is undefined for negative values
        // other than EOF.
        std::string ability = next.ability ? ostrac::Utf8(next.ability) : std::string();
        std::transform(ability.begin(), ability.end(), ability.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        icon->set_spriteName(Str("lv_" + ability + "_icon"));
        icon->MakePixelPerfect();
    }
    if (const Ref<toolkit::UILabel> addition =
            Object::Exists(additionLabel.Get()) ? additionLabel->GetComponent<toolkit::UILabel>() : nullptr)
        addition->set_text(shop::Number(next.addition));
}
}  // namespace bookstore
