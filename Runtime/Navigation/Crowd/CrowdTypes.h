// The records of the crowd: a member's parameters and state, its link
// traversal, the crowd's obstacles, its local walls and the avoidance
// quality sets. Handles are indices into the crowd's pools, -1 for none.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Navigation/Crowd/PolyCorridor.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Numerics/Vector3.h"

using CrowdMemberHandle = int32_t;
using CrowdObstacleHandle = int32_t;

struct AvoidanceQuality
{
    float velocityBias;
    float desiredVelocityWeight;
    float currentVelocityWeight;
    float timeOfImpactWeight;
    uint8_t divisions;
    uint8_t rings;
    uint8_t depth;
    uint8_t pad;
};

struct CrowdMemberParams
{
    // Behaviour flags.
    enum : uint8_t
    {
        kAvoidance = 1,
        kAutoTraverseLinks = 2,
        kAutoBraking = 4,
        kAutoRepath = 8,
    };

    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    float stoppingDistance;
    uint32_t walkableMask;
    // 99 - the agent's priority: 99 is the most important.
    uint8_t avoidanceRank;
    uint8_t behaviourFlags;
    uint8_t avoidanceQuality;
};

enum RequestState : uint8_t
{
    RequestNone = 0,
    RequestPending = 1,
    RequestWaiting = 2,
};

enum MemberState : uint8_t
{
    MemberIdle = 0,
    MemberWalking = 1,
    MemberOnLink = 2,
    MemberAtLink = 3,
};

// Wall segments near a member, nearest first.
struct LocalWalls
{
    static constexpr int kMaxSegments = 8;
    struct Segment
    {
        Vector3f start;
        Vector3f end;
        float distanceSq;
    };

    void Reset();
    void Update(MoxelNav::NavPolyRef reference, const Vector3f& position, float range, MoxelNav::dtNavMeshQuery& query,
                const MoxelNav::dtQueryFilter& filter);
    void AddSegment(float distanceSq, const Vector3f& start, const Vector3f& end);

    Vector3f center{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    Segment segments[kMaxSegments];
    int32_t count = 0;
};

struct CrowdMember
{
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;
    // Flags.
    enum : uint8_t
    {
        kActive = 1,
        kBraking = 2,
        kQueued = 4,
        kHasTarget = 16,
        kReplan = 32,
    };
    struct Neighbour
    {
        // A position in the step's active lists: at or above the member
        // count it names an obstacle.
        int32_t index;
        float timeToReach;
    };

    PolyCorridor corridor;
    LocalWalls walls;
    CrowdMemberParams params = {};
    Neighbour neighbours[kMaxNeighbours] = {};
    // The next free record while this one is free.
    int32_t neighbourCount = 0;
    MoxelNav::NavPolyRef cornerPolys[kMaxCorners] = {};
    Vector3f cornerPoints[kMaxCorners];
    uint8_t cornerFlags[kMaxCorners] = {};
    int32_t cornerCount = 0;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f displacement{0.0f, 0.0f, 0.0f};
    Vector3f desiredVelocity{0.0f, 0.0f, 0.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};
    Vector3f newVelocity{0.0f, 0.0f, 0.0f};
    // -1 until computed; infinite when the corners stop short of the end.
    float remainingDistance = -1.0f;
    float topologyTimer = 0.0f;
    float desiredSpeed = 0.0f;
    Vector3f requestedTarget{0.0f, 0.0f, 0.0f};
    MoxelNav::NavPolyRef targetRef = 0;
    uint8_t requestState = RequestNone;
    uint8_t state = MemberIdle;
    uint8_t flags = 0;
};

struct LinkTraversal
{
    Vector3f beginPosition{0.0f, 0.0f, 0.0f};
    Vector3f startPoint{0.0f, 0.0f, 0.0f};
    Vector3f endPoint{0.0f, 0.0f, 0.0f};
    MoxelNav::NavPolyRef linkRef = 0;
    float travelled = 0.0f;
    float length = 0.0f;
};

struct CrowdObstacle
{
    enum Kind : int32_t
    {
        kFree = 0,
        kCapsule = 1,
        kBox = 2,
    };

    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};
    // A capsule's are (radius, half height, radius).
    Vector3f extents{0.0f, 0.0f, 0.0f};
    Vector3f worldHalfExtents{0.0f, 0.0f, 0.0f};
    Vector3f axisX{0.0f, 0.0f, 0.0f};
    Vector3f axisY{0.0f, 0.0f, 0.0f};
    Vector3f axisZ{0.0f, 0.0f, 0.0f};
    int32_t kind = kFree;
    int32_t nextFree = 0;
};

// r(a, b) of collisions and avoidance and s(a, b) of separation.
inline float AvoidanceRankFactor(uint8_t own, uint8_t other)
{
    return own == other ? 0.5f : (own < other ? 1.0f : 0.0f);
}
inline float SeparationRankFactor(uint8_t own, uint8_t other)
{
    return own == other ? 1.0f : (own < other ? 2.0f : 0.0f);
}
