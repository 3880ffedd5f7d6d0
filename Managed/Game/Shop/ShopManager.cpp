/*
 * Compares a tutorial step with four known names and logs the first match; a null or unknown step
 * leaves no log and changes nothing. "SelectCerrency" must keep this spelling to match its
 * callers.
 */
#include "Managed/Game/Shop/ShopManager.h"

#include <string>

#include "Managed/Engine/Debug.h"

namespace bookstore
{
void ShopManager::Tutorial(const Ref<String>& step)
{
    static const char* const kSteps[] = {"SelectSpecial", "SelectItem", "SelectCerrency", "BuyItem"};
    for (const char* known : kSteps)
    {
        if (step && step->Equals(known))
        {
            Debug::Log((std::string("ShopManager: Tutorial: ") + known).c_str());
            return;
        }
    }
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ShopManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(panelInAppPurchase, zidi);
    OSTRAC_METHOD(Tutorial);
}
