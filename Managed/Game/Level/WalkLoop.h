// WalkLoop: a figure that walks by on its own, round a closed loop of
// waypoints at a third of a unit per second without path finding, turning
// about the vertical axis to face the waypoint ahead and holding the
// entrance doors open while it passes them. It takes no input and touches
// no game state.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class WalkLoop : public MonoBehaviour
{
public:
    void Start();
    void Update();
    void LateUpdate();

    // The loop in walking order.
    ostrac::Array<Ref<Transform>> waypoint;
    // The entrance, whose doors open while the figure is close to it.
    Ref<Transform> door;
    // Carries the figure's Animation with its "WalkCycle".
    Ref<GameObject> character;
    // The waypoint walked to.
    int32_t pos = 0;
    Vector3 doorRelative{};
    Vector3 relative{};
    Quaternion rotation = Quaternion::identity();
    bool isReverse = false;
};
}  // namespace bookstore
