/*
 * Fills a shop config and a shop profile from the same five scene lists when the component starts.
 * The two steps have separate switches, so either can run alone, and one whose target is null is
 * skipped. The profile also runs Init before its XML is logged.
 */
#include "Managed/Game/Shop/EquipmentGenerator.h"

namespace bookstore
{
void EquipmentGenerator::Start()
{
    if (!generateOnStart)
        return;
    if (generateShopConfig && shopConfig)
    {
        shopConfig->GenerateEquipmentXML(headList.Get(), bodyList.Get(), shoesList.Get(), accList.Get(),
                                         shopItemList.Get());
        Debug::Log(shopConfig->GetXML().Get());
    }
    if (generateShopProfile && shopProfile)
    {
        shopProfile->GenerateEquipmentXML(headList.Get(), bodyList.Get(), shoesList.Get(), accList.Get(),
                                          shopItemList.Get());
        shopProfile->Init();
        Debug::Log(shopProfile->GetXML().Get());
    }
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::EquipmentGenerator, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(headList, bodyList, shoesList, accList, shopItemList, generateOnStart, generateShopConfig,
                  generateShopProfile, shopConfig, shopProfile);
}
