// AwningDrips: on the entrance's "Awning Drips", whose drops collide with the
// world. The first drop that lands on the floor says so, once.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class AwningDrips : public MonoBehaviour
{
public:
    // Sent for each collider a drop hits.
    void OnParticleCollision(GameObject* other);

    bool landed = false;
};
}  // namespace bookstore
