// TapToWalk: the first step of the customer's movement controller. A finger
// that touches down is followed from the main camera into the scene, and
// what it lands on is logged as the place to walk to; a touch over empty
// space gives no target.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class TapToWalk : public MonoBehaviour
{
public:
    void Update();
};
}  // namespace bookstore
