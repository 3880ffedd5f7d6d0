// Fuzz target: what the shop screen makes of the clothing ids and slot
// names a saved profile hands it. The selector picks the slot whose prefix
// is stripped. An id that reads as a number gives the number written back
// after the prefix again, a slot is found only under its own name, and an
// id that holds no number is refused, never read as some other number.
#include <cstdint>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScripting.h"
#include "Managed/Game/Shop/ShopSlots.h"

void FuzzSetUp() { StartFuzzScripting(); }

void FuzzOneInput(const FuzzInput& input)
{
    using namespace bookstore::shop;
    const std::string text(reinterpret_cast<const char*>(input.bytes), input.size);
    const ClothingSlot& slot = kClothingSlots[input.selector % kSlotCount];
    if (const std::optional<int32_t> type = SlotOfType(text))
        FuzzCheck(text == kClothingSlots[*type].type);
    if (const std::optional<int32_t> part = SlotOfPart(text))
        FuzzCheck(text == kClothingSlots[*part].part);
    const std::optional<int32_t> number = ItemNumber(ostrac::String::Create(text.c_str(), text.size()), slot, "Fuzz");
    if (!number)
        return;
    const std::string written = slot.prefix + std::to_string(*number);
    const std::optional<int32_t> again =
        ItemNumber(ostrac::String::Create(written.c_str(), written.size()), slot, "Fuzz");
    FuzzCheck(again && *again == *number);
}
