// The items the container tests keep.
#include "ContainerTestItems.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace containeritems
{
ostrac::Ref<Item> MakeItem(const char* name, int32_t rank)
{
    ostrac::Ref<Item> item = ostrac::New<Item>();
    item->name = name;
    item->rank = rank;
    return item;
}
} // namespace containeritems

OSTRAC_CLASS(containeritems::Item, ostrac::Object, "ContainerTests.dll", "ContainerTests", "Item") {}
