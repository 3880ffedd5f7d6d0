// StopTimeEffect: the stop-time overlay of the clock-stopping skill. On
// activation it scales up for half a second, pulses for 29.5 seconds and
// scales down for half a second before it destroys itself: 30.5 game
// seconds in all, half a second longer than the skill itself.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StopTimeEffect : public MonoBehaviour
{
public:
    static constexpr float kScaleSeconds = 0.5f;
    static constexpr float kPulseSeconds = 29.5f;

    void OnEnable();
    void Update();
    ostrac::Enumerator ScaleUp();
    ostrac::Enumerator Pulse();
    ostrac::Enumerator ScaleDown();

    bool scaleUp = false;
    bool scaleDown = false;
    bool pingPong = false;
};
}  // namespace bookstore
