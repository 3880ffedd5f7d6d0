// StoreHud: the shop's overlay. A tap on its stock panel (wired in the
// scene through the panel's event trigger) is answered here, in front of
// whatever of the shop floor lies behind the panel on screen, and so is a
// click of its restock button.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StoreHud : public MonoBehaviour
{
public:
    // A restock brings in a fixed delivery of this many books.
    static constexpr int kRestockBooks = 12;

    void PanelTapped();
    void Restock();
};
}  // namespace bookstore
