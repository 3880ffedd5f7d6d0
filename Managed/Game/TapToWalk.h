// TapToWalk: the customer's movement controller. A finger that touches down
// is followed from the main camera into the scene; what it lands on is
// logged as the place to walk to, a path is found there on the navigation
// mesh, and the customer walks its corners at its speed until it arrives.
// A touch over empty space gives no target.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class TapToWalk : public MonoBehaviour
{
public:
    void Update();

    // Metres per second along the path.
    float speed = 1.5f;

private:
    void StartWalk(Vector3 target);
    void Walk();

    Ref<Transform> m_Walker;
    Ref<NavMeshPath> m_Path;
    // The corner walked to; none while the customer stands.
    int32_t m_NextCorner = -1;
};
}  // namespace bookstore
