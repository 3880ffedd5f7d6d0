// SparkLanding: on the service bell's "Bell Sparkle", whose sparks collide
// with the world. The first spark of a ring that lands on the counter says
// so; the bell turns the sparkle off and on for each ring, which starts the
// count again.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SparkLanding : public MonoBehaviour
{
public:
    void OnEnable();
    // Sent once an update for each collider the sparks hit.
    void OnParticleCollision(GameObject* other);

    bool landed = false;
};
}  // namespace bookstore
