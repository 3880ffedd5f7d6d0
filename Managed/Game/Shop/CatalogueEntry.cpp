// The catalogue's authoring entries alone, without the shop screen, so the
// data readers' fuzz targets can take them with the game's records.
#include "Managed/Game/Shop/ShopCatalogue.h"

namespace bookstore
{
Ref<String> CatalogueEntry::ItemId() const
{
    return MoxelEngine::Object::Exists(Name.Get()) ? Name->name() : Ref<String>();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::HeadList, ostrac::Object) { OSTRAC_FIELDS(Name, price, jewelPrice); }
OSTRAC_GAME_CLASS(bookstore::BodyList, ostrac::Object) { OSTRAC_FIELDS(Name, price, jewelPrice); }
OSTRAC_GAME_CLASS(bookstore::ShoesList, ostrac::Object) { OSTRAC_FIELDS(Name, price, jewelPrice); }
OSTRAC_GAME_CLASS(bookstore::AccList, ostrac::Object) { OSTRAC_FIELDS(Name, price, jewelPrice); }
OSTRAC_GAME_CLASS(bookstore::ShopItemList, ostrac::Object) { OSTRAC_FIELDS(Name, price, jewelPrice); }
