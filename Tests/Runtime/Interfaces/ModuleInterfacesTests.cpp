// The module interface slots: empty until a module installs itself, and
// each slot independent of the others.
#include <gtest/gtest.h>

#include <string_view>

#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

namespace
{
// Every slot's getter and setter, applied to an opaque address.
struct SlotAccess
{
    const char* name;
    void* (*get)();
    void (*set)(void*);
};

#define MOXEL_SLOT_ACCESS(Type, Getter, Setter)                                                                      \
    SlotAccess{#Getter, [] { return static_cast<void*>(Getter()); },                                                \
               [](void* moduleInterface) { Setter(static_cast<Type*>(moduleInterface)); }},

const SlotAccess kSlots[] = {MOXEL_FOR_EACH_MODULE_INTERFACE(MOXEL_SLOT_ACCESS)};

#undef MOXEL_SLOT_ACCESS

TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleInstallsItsInterface)
{
    ASSERT_EQ(13u, std::size(kSlots));
    // The GI module installs its interface with the engine's start-up.
    void* const enlighten = static_cast<IEnlighten*>(GetEnlightenRuntimeManager());
    ASSERT_NE(nullptr, enlighten);
    for (const SlotAccess& slot : kSlots)
        EXPECT_EQ(std::string_view(slot.name) == "GetIEnlighten" ? enlighten : nullptr, slot.get()) << slot.name;
}

TEST(ModuleInterfaces, EachSlotHoldsItsOwnInterfaceUntilReleased)
{
    alignas(16) static char modules[std::size(kSlots)];
    void* installed[std::size(kSlots)];
    for (size_t i = 0; i < std::size(kSlots); ++i)
        installed[i] = kSlots[i].get();
    for (size_t i = 0; i < std::size(kSlots); ++i)
        kSlots[i].set(&modules[i]);
    for (size_t i = 0; i < std::size(kSlots); ++i)
        EXPECT_EQ(&modules[i], kSlots[i].get()) << kSlots[i].name;
    for (const SlotAccess& slot : kSlots)
        slot.set(nullptr);
    for (const SlotAccess& slot : kSlots)
        EXPECT_EQ(nullptr, slot.get()) << slot.name;
    for (size_t i = 0; i < std::size(kSlots); ++i)
        kSlots[i].set(installed[i]);
}
}  // namespace
