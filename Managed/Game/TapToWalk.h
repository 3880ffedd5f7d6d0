// TapToWalk: the customer's movement controller. A finger that touches down
// is followed from the main camera into the scene; what it lands on is
// logged as the place to walk to (a tap on a row of mood hearts logs the
// customer's mood instead), a path is found there on the navigation
// mesh, and the customer walks its corners at its speed until it arrives.
// A touch over empty space gives no target. While it walks, the walk is the
// customer's one owner: other scripts that steer it wait for the arrival.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class TapToWalk : public MonoBehaviour
{
public:
    void Update();
    // Whether a walk is moving that transform now.
    bool IsWalking(const Transform* walker) const { return m_NextCorner >= 0 && m_Walker && m_Walker.Get() == walker; }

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
