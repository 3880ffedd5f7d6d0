// ShopManager: the shop screen's behaviour on "UI Root (2D)" of the shop
// scene, as the tutorials drive it: its jewel panel, its character and the
// scripted steps of the shop tutorial, which are logged.
#pragma once

#include "Managed/Engine/GameObject.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ShopManager : public MoxelEngine::MonoBehaviour
{
public:
    // Logs "ShopManager: Tutorial: " and the step ("SelectSpecial",
    // "SelectItem", "SelectCerrency", "BuyItem"); any other step is ignored.
    void Tutorial(const Ref<String>& step);

    // The panel for buying jewels, shown when its local y is 0.
    Ref<MoxelEngine::Transform> panelInAppPurchase;
    // The shop's character.
    Ref<MoxelEngine::GameObject> zidi;
};
}  // namespace bookstore
