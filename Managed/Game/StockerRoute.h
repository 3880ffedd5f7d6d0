// StockerRoute: the stocker's rounds of the delivery bay. It walks its
// character controller along a fixed route, lane by lane: over the step
// into the bay's wall, up the delivery ramp, and against the steep loading
// board, which it cannot climb; gravity keeps it on the ground.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StockerRoute : public MonoBehaviour
{
public:
    void Start();
    void Update();

    // Metres per second along the route.
    float speed = 1.0f;

private:
    Ref<CharacterController> m_Controller;
    int32_t m_Leg = 0;
    float m_LegTime = 0.0f;
    float m_FallSpeed = 0.0f;
};
}  // namespace bookstore
