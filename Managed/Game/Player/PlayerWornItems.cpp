// The player character's worn clothes from the shop profile: one instance
// per slot of the scene's prefab the item's number names, and their
// clean-up with the character.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Player/PlayerControl.h"

namespace bookstore
{
namespace
{
constexpr int32_t kBodySlot = 1;

struct WornSlot
{
    const char* type;
    // Removed from the id to leave the item's number.
    const char* prefix;
    ostrac::Array<Ref<GameObject>> PlayerControl::*prefabs;
};

constexpr WornSlot kWornSlots[PlayerControl::kEquipmentSlots] = {
    {"Head", "Hat", &PlayerControl::headItems},
    {"Body", "Body", &PlayerControl::bodyItems},
    {"Shoes", "Shoes", &PlayerControl::shoesItems},
    {"Acc", "Acc", &PlayerControl::accItems},
};

// The id with every `prefix` removed, read as a whole decimal number; 0
// when what is left is not one.
int64_t ItemNumber(const std::string& id, const std::string& prefix)
{
    std::string digits = id;
    for (size_t at = digits.find(prefix); at != std::string::npos; at = digits.find(prefix))
        digits.erase(at, prefix.size());
    if (digits.empty())
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(digits.c_str(), &end, 10);
    return errno != 0 || *end != '\0' ? 0 : number;
}
}  // namespace

void PlayerControl::WearEquipment()
{
    if (!equipment || equipment.Length() != kEquipmentSlots)
        equipment = ostrac::Array<Ref<GameObject>>::Create(kEquipmentSlots);
    const Ref<ShopProfile> shop = DataManager::shopProfile;
    if (!shop || !shop->equipments)
        return;
    auto& items = *shop->equipments;
    for (int32_t i = 0; i < items.Count(); ++i)
    {
        const Ref<Equipment> item = items[i];
        if (item == nullptr || item->Status != 1 || !item->Type || !item->id)
            continue;
        for (int32_t slot = 0; slot < kEquipmentSlots; ++slot)
        {
            const WornSlot& worn = kWornSlots[slot];
            if (!item->Type->Equals(worn.type))
                continue;
            const ostrac::Array<Ref<GameObject>>& prefabs = this->*worn.prefabs;
            const int64_t number = ItemNumber(ostrac::Utf8(item->id), worn.prefix);
            const Ref<GameObject> prefab = prefabs && number >= 1 && number <= prefabs.Length()
                                               ? prefabs[static_cast<int32_t>(number - 1)]
                                               : nullptr;
            if (!prefab)
            {
                // The stats come from the profile, so only the look is lost.
                Debug::LogError(("Worn item " + ostrac::Utf8(item->id) + " has no prefab").c_str());
                break;
            }
            if (equipment[slot])
                Object::Destroy(equipment[slot]);
            const Ref<Transform> place = prefab->transform();
            equipment[slot] =
                ostrac::CastTo<GameObject>(Object::Instantiate(prefab, place->position(), place->rotation()));
            if (slot == kBodySlot && zidiMat && zidiTex && zidiTex.Length() > 0)
                zidiMat->set_mainTexture(zidiTex[0].Get());
            break;
        }
    }
}

void PlayerControl::OnDisable()
{
    for (int32_t slot = 0; equipment && slot < equipment.Length(); ++slot)
        if (equipment[slot])
            Object::Destroy(equipment[slot]);
    Object::Destroy(gameObject());
}
}  // namespace bookstore
