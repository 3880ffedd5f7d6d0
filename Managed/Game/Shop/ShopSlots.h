// What the shop's files share about clothes and panels: the four body
// slots (the dispatcher's part, the profile's type, the id prefix, the page
// title), reading an item number out of a clothing id, and showing or
// hiding a panel by its local height.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "Managed/Game/GameScript.h"

namespace bookstore::shop
{
struct ClothingSlot
{
    const char* part;  // "head": what the dispatcher and TryEquipment name
    const char* type;  // "Head": Equipment.Type and equipPart
    const char* prefix;  // "Hat": the id before the item number
    const char* title;  // "Head": the page title
};
inline constexpr ClothingSlot kClothingSlots[] = {
    {"head", "Head", "Hat", "Head"},
    {"body", "Body", "Body", "Body"},
    {"shoes", "Shoes", "Shoes", "Shoes"},
    {"acc", "Acc", "Acc", "Accessories"},
};
inline constexpr int32_t kSlotCount = 4;
static_assert(std::size(kClothingSlots) == kSlotCount);
inline constexpr int32_t kBodySlot = 1;

// The slot of a profile type ("Head") or a part ("head"); none for others.
std::optional<int32_t> SlotOfType(const std::string& type);
std::optional<int32_t> SlotOfPart(const std::string& part);

// The number in a clothing id: every occurrence of the slot's prefix
// removed, the rest read as a decimal integer ("Hat3" gives 3). An id that
// leaves no such number is logged naming the id and the caller, and gives
// none.
std::optional<int32_t> ItemNumber(const Ref<String>& id, const ClothingSlot& slot, const char* caller);

// The element at index of the array; null with an error naming the id and
// the caller when the index lies outside it.
Ref<GameObject> ElementFor(const ostrac::Array<Ref<GameObject>>& items, int32_t index, const Ref<String>& id,
                           const char* caller);

// Local y 0 shows a panel, kHiddenPanelY hides it; an absent panel is
// passed over.
void Show(const Ref<Transform>& panel, bool shown);
// Whether the id is there and reads as the key.
bool IdIs(const Ref<String>& id, const std::string& key);
// The decimal text of a number.
Ref<String> Number(int32_t value);
}  // namespace bookstore::shop
