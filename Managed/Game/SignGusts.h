// SignGusts: the wind at the entrance. It turns the sign's constant force
// on for a gust and off again, over and over, so the sign swings out on
// its hinge and springs back to rest between gusts.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SignGusts : public MonoBehaviour
{
public:
    void Start();
    void Update();

    // Seconds from one gust's start to the next, when the first starts and
    // how long each blows.
    float period = 4.0f;
    float firstGust = 0.3f;
    float duration = 1.5f;

private:
    Ref<ConstantForce> m_Force;
};
}  // namespace bookstore
