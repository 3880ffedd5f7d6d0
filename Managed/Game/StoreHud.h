// StoreHud: the shop's overlay. A tap on its stock panel (wired in the
// scene through the panel's event trigger) is answered here, in front of
// whatever of the shop floor lies behind the panel on screen.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StoreHud : public MonoBehaviour
{
public:
    void PanelTapped();
};
}  // namespace bookstore
