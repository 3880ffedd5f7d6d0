// The authoring entries of the shop catalogue, one type per item kind: a
// scene object whose name is the item's id, its price in money and in
// jewels. The shop's authoring component keeps lists of them, from which
// the catalogue and the owned-item list are generated.
#pragma once

#include <cstdint>

#include "Managed/Engine/GameObject.h"
#include "Managed/Game/GameScript.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace bookstore
{
// The fields every kind shares; the kinds' script base is Object.
class CatalogueEntry : public ostrac::Object
{
public:
    // The scene object's name; null when the entry has no live object.
    Ref<String> ItemId() const;

    Ref<MoxelEngine::GameObject> Name;
    int32_t price = 0;
    int32_t jewelPrice = 0;
};

class HeadList : public CatalogueEntry
{
};
class BodyList : public CatalogueEntry
{
};
class ShoesList : public CatalogueEntry
{
};
class AccList : public CatalogueEntry
{
};
class ShopItemList : public CatalogueEntry
{
};

namespace detail
{
template <class Entry, class Visit>
void VisitCatalogueList(List<Entry*>* list, const char* type, Visit& visit)
{
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if (Entry* entry = (*list)[i].Get())
            visit(static_cast<const CatalogueEntry&>(*entry), type);
    }
}
}  // namespace detail

// Calls visit(entry, type) for each entry of the five lists in this order,
// type being "Head", "Body", "Shoes", "Acc" or "Shop". All five lists are
// checked first: an absent one raises ArgumentNullException before any
// entry is visited, so no caller is left with some kinds and not others.
template <class Visit>
void ForEachCatalogueEntry(List<HeadList*>* headList, List<BodyList*>* bodyList, List<ShoesList*>* shoesList,
                           List<AccList*>* accList, List<ShopItemList*>* itemShopList, Visit&& visit)
{
    if (headList == nullptr)
        ostrac::RaiseArgumentNull("headList");
    if (bodyList == nullptr)
        ostrac::RaiseArgumentNull("bodyList");
    if (shoesList == nullptr)
        ostrac::RaiseArgumentNull("shoesList");
    if (accList == nullptr)
        ostrac::RaiseArgumentNull("accList");
    if (itemShopList == nullptr)
        ostrac::RaiseArgumentNull("itemShopList");
    detail::VisitCatalogueList(headList, "Head", visit);
    detail::VisitCatalogueList(bodyList, "Body", visit);
    detail::VisitCatalogueList(shoesList, "Shoes", visit);
    detail::VisitCatalogueList(accList, "Acc", visit);
    detail::VisitCatalogueList(itemShopList, "Shop", visit);
}
}  // namespace bookstore
