// DeliveryHitLog: a fixture on the stocker that logs what each of its
// character controller's moves touched ("The stocker touches Bay Wall"),
// one line per collider per move; the ground it stands on is left out.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class DeliveryHitLog : public MonoBehaviour
{
public:
    void OnControllerColliderHit(ControllerColliderHit* hit);
};
}  // namespace bookstore
