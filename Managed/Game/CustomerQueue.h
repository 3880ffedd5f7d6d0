// CustomerQueue: sends the entrance's two customers to the queue before the
// counter. Each walks the corners of its own path there; their agents keep
// them on the floor and apart from each other and from what stands in the
// aisle, and leave their heading to the walk. A customer the player sends
// walking belongs to that walk until it arrives, and then walks on to the
// queue from where it stands. Once the walk time is over, both final
// positions are logged.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"
#include "Managed/Game/TapToWalk.h"

namespace bookstore
{
class CustomerQueue : public MonoBehaviour
{
public:
    void Start();
    void Update();

    // Metres per second along the paths.
    float speed = 1.5f;
    // Seconds of walking before the positions are logged.
    float walkTime = 8.0f;

private:
    static constexpr int32_t kCustomers = 2;
    struct Walker
    {
        Ref<Transform> transform;
        Ref<NavMeshPath> path;
        // The corner walked to; none once arrived.
        int32_t nextCorner = -1;
        // Its path is found again once the player's walk has let it go.
        bool yielded = false;
    };

    void StartWalk(Walker& walker, const char* name);
    bool FindPath(Walker& walker);
    void Walk(Walker& walker);

    Walker m_Walkers[kCustomers];
    Vector3 m_QueuePoint{};
    Ref<TapToWalk> m_PlayerWalk;
    float m_Time = 0.0f;
    bool m_Logged = false;
};
}  // namespace bookstore
