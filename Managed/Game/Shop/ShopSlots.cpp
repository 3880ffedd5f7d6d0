/*
 * Looks up clothing slots by name, reads item numbers out of clothing ids, and moves panels in and
 * out of view. Lookups that can fail return an empty optional or null, which callers must check;
 * the id and element lookups also log an error, while the slot lookups stay silent.
 */
#include "Managed/Game/Shop/ShopSlots.h"

#include <charconv>

#include "Managed/Game/Screens/MenuScreenParts.h"

namespace bookstore::shop
{
std::optional<int32_t> SlotOfType(const std::string& type)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        if (type == kClothingSlots[slot].type)
            return slot;
    }
    return std::nullopt;
}

std::optional<int32_t> SlotOfPart(const std::string& part)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        if (part == kClothingSlots[slot].part)
            return slot;
    }
    return std::nullopt;
}

std::optional<int32_t> ItemNumber(const Ref<String>& id, const ClothingSlot& slot, const char* caller)
{
    std::string digits = id ? ostrac::Utf8(id) : std::string();
    const std::string prefix = slot.prefix;
    // The search restarts from the beginning after each removal, so a prefix formed by joining the
    // remaining text goes too: "HHatat3" becomes "Hat3", then "3".
    for (size_t at = digits.find(prefix); at != std::string::npos; at = digits.find(prefix))
        digits.erase(at, prefix.size());
    int32_t number = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // The whole rest must be a number that fits: "Hat" leaves nothing, "Hat3x" stops before the
    // end and too large a number sets error. A minus sign is accepted, so "Hat-2" gives -2.
    if (digits.empty() || error != std::errc() || stop != end)
    {
        Debug::LogError((std::string(caller) + ": the clothing id '" + (id ? ostrac::Utf8(id) : std::string()) +
                         "' holds no item number; it is skipped.")
                            .c_str());
        return std::nullopt;
    }
    return number;
}

Ref<GameObject> ElementFor(const ostrac::Array<Ref<GameObject>>& items, int32_t index, const Ref<String>& id,
                           const char* caller)
{
    // An empty element inside the row is reported just like an index outside it.
    if (Ref<GameObject> element = bookstore::At(items, index))
        return element;
    Debug::LogError((std::string(caller) + ": '" + (id ? ostrac::Utf8(id) : std::string()) + "' has no element " +
                     std::to_string(index) + " in the scene's row; it is skipped.")
                        .c_str());
    return nullptr;
}

void Show(const Ref<Transform>& panel, bool shown)
{
    if (Object::Exists(panel.Get()))
        MoveToHeight(panel->gameObject(), shown ? 0.0f : kHiddenPanelY);
}

bool IdIs(const Ref<String>& id, const std::string& key) { return id && ostrac::Utf8(id) == key; }

Ref<String> Number(int32_t value) { return Str(std::to_string(value)); }
}  // namespace bookstore::shop
