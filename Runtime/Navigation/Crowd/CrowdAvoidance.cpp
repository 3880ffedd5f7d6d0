// The crowd's local steering inputs: the neighbour grid, each member's
// neighbours and walls, and the avoidance that picks its new velocity.
#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/Crowd/CrowdMath.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/Crowd/VelocitySampler.h"

using namespace MoxelNav;
using CrowdMath::Length3;

namespace
{
// Sizes both the ids asked of the grid and the candidates. An id yields at most one candidate, so
// the second array needs no more room than the first.
constexpr int kNeighbourQueryRoom = 64;
constexpr float kForwardSpeedMin = 0.01f;

// index is the grid id: an active member's slot, or m_ActiveMemberCount plus an active obstacle's
// slot. timeToReach is negative for a neighbour that already overlaps.
struct NeighbourCandidate
{
    int32_t index;
    float timeToReach;
};
}  // namespace

// Files members and obstacles under the box each sweeps within the horizon. Cells are as wide as
// the average sweep, but at least 1: with horizon 2, two members of radius 0.5 and x speeds of 3
// and 0 sweep 7 and 1, which gives cells 4 wide.
void NavCrowd::RebuildGrid()
{
    // Members take the grid's room first and obstacles get what is left; those beyond it are not
    // filed.
    const int members = std::min(m_ActiveMemberCount, NeighbourHashGrid::kMaxItems);
    const int obstacles = std::min(m_ActiveObstacleCount, NeighbourHashGrid::kMaxItems - members);
    if (members + obstacles == 0)
    {
        m_Grid.Clear(1.0f, 1.0f);
        return;
    }
    const float horizon = m_TimeHorizon;
    float sumX = 0.0f, sumZ = 0.0f;
    for (int i = 0; i < members; ++i)
    {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        sumX += 2.0f * member.params.radius + horizon * std::fabs(member.velocity.x);
        sumZ += 2.0f * member.params.radius + horizon * std::fabs(member.velocity.z);
    }
    for (int j = 0; j < obstacles; ++j)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        sumX += 2.0f * obstacle.worldHalfExtents.x + horizon * std::fabs(obstacle.velocity.x);
        sumZ += 2.0f * obstacle.worldHalfExtents.z + horizon * std::fabs(obstacle.velocity.z);
    }
    const float total = static_cast<float>(members + obstacles);
    m_Grid.Clear(std::max(1.0f, sumX / total), std::max(1.0f, sumZ / total));
    const auto insert = [&](int id, const Vector3f& p, const Vector3f& v, float halfX, float halfZ) {
        // The box spans the start and end positions: x = 0, speed 2, horizon 2 and half width 0.5
        // give -0.5 to 4.5.
        const float endX = p.x + horizon * v.x, endZ = p.z + horizon * v.z;
        m_Grid.AddItem(static_cast<uint16_t>(id), std::min(p.x, endX) - halfX, std::min(p.z, endZ) - halfZ,
                       std::max(p.x, endX) + halfX, std::max(p.z, endZ) + halfZ);
    };
    for (int i = 0; i < members; ++i)
    {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        insert(i, member.position, member.velocity, member.params.radius, member.params.radius);
    }
    for (int j = 0; j < obstacles; ++j)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        // Obstacle ids start at the full active member count because FindNeighbours and Avoid tell
        // the two kinds apart there.
        insert(m_ActiveMemberCount + j, obstacle.position, obstacle.velocity, obstacle.worldHalfExtents.x,
               obstacle.worldHalfExtents.z);
    }
}

void NavCrowd::FindNeighbours(int active, CrowdMember& member)
{
    member.neighbourCount = 0;
    const float horizon = m_TimeHorizon;
    const float radius = member.params.radius;
    // This is as far as the member itself can get within the horizon; the movement of others is
    // already in their filed boxes.
    const float reach = radius + member.params.maxSpeed * horizon;
    uint16_t ids[kNeighbourQueryRoom];
    const int found = m_Grid.QueryItems(member.position.x - reach, member.position.z - reach, member.position.x + reach,
                                        member.position.z + reach, ids, kNeighbourQueryRoom);
    const float desiredLength = Length3(member.desiredVelocity);
    const bool hasForward = desiredLength > kForwardSpeedMin;
    const float fx = hasForward ? member.desiredVelocity.x / desiredLength : 0.0f;
    const float fz = hasForward ? member.desiredVelocity.z / desiredLength : 0.0f;
    const float bottom = member.position.y, top = member.position.y + member.params.height;
    NeighbourCandidate candidates[kNeighbourQueryRoom];
    int candidateCount = 0;
    for (int i = 0; i < found; ++i)
    {
        const int id = ids[i];
        Vector3f position, velocity;
        float otherRadius, otherBottom, otherTop;
        if (id < m_ActiveMemberCount)
        {
            if (id == active)
                continue;
            const CrowdMember& other = m_Members[m_ActiveMembers[id]];
            // Of two members with different ranks, only the one with the lower rank can list the
            // other, which Avoid turns into a weight. Members of equal rank can list each other.
            if (other.params.avoidanceRank < member.params.avoidanceRank)
                continue;
            position = other.position;
            velocity = other.velocity;
            otherRadius = other.params.radius;
            otherBottom = other.position.y;
            otherTop = other.position.y + other.params.height;
        }
        else
        {
            const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveMemberCount]];
            position = obstacle.position;
            velocity = obstacle.velocity;
            const Vector3f& half = obstacle.worldHalfExtents;
            // The radius is that of the circle around the box's footprint: half extents of 3 and 4
            // give 5.
            otherRadius = std::sqrt(half.x * half.x + half.z * half.z);
            otherBottom = obstacle.position.y - half.y;
            otherTop = obstacle.position.y + half.y;
        }
        const float dx = position.x - member.position.x, dz = position.z - member.position.z;
        // Drops what lies wholly behind the desired direction: with radii of 0.5 each, anything
        // more than 1 behind.
        if (hasForward && fx * dx + fz * dz < -(radius + otherRadius))
            continue;
        if (top < otherBottom || otherTop < bottom)
            continue;
        // Time to close the gap at the member's top speed plus the other's current speed, as if
        // they headed straight for each other. Distance 6, radii of 0.5 each and speeds 3 and 2
        // give 5 / 5 = 1. Overlapping neighbours come out negative and sort first.
        const float t =
            (std::sqrt(dx * dx + dz * dz) - otherRadius - radius) / (member.params.maxSpeed + Length3(velocity));
        if (t <= horizon)
            candidates[candidateCount++] = NeighbourCandidate{id, t};
    }
    // With the soonest contact first, the cut to kMaxNeighbours drops the least urgent; equal
    // times keep the grid's order.
    std::stable_sort(
        candidates, candidates + candidateCount,
        [](const NeighbourCandidate& a, const NeighbourCandidate& b) { return a.timeToReach < b.timeToReach; });
    const int kept = std::min(candidateCount, CrowdMember::kMaxNeighbours);
    for (int i = 0; i < kept; ++i)
        member.neighbours[i] = CrowdMember::Neighbour{candidates[i].index, candidates[i].timeToReach};
    member.neighbourCount = kept;
}

void NavCrowd::UpdateWalls(CrowdMember& member, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    const PolyCorridor& corridor = member.corridor;
    const bool endsHere = member.cornerCount > 0 &&
                          (member.cornerFlags[0] & (NavStraightPathEnd | NavStraightPathOffMeshConnection)) != 0;
    // With a single polygon in the corridor, or with the path's end or an off-mesh connection as
    // the first corner, the walls are cleared and Avoid steers without them.
    if (corridor.GetCount() == 0 || corridor.GetLastPoly() == corridor.GetFirstPoly() || endsHere)
    {
        member.walls.Reset();
        return;
    }
    const float range = member.params.radius + m_TimeHorizon * Length3(member.velocity);
    // The walls are gathered again once the member is a quarter of the current range from where
    // they were last taken. The test is squared, hence 16: a range of 4 refreshes after moving 1.
    const float dx = member.walls.center.x - member.position.x, dz = member.walls.center.z - member.position.z;
    // The cleared center is the largest float, whose square overflows to infinity: always far.
    if (dx * dx + dz * dz >= range * range / 16.0f)
        member.walls.Update(corridor.GetFirstPoly(), member.position, range, query, filter);
}

void NavCrowd::FindNeighboursAndWalls(int sliceIndex)
{
    const Slice& slice = m_Slices[sliceIndex];
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        CrowdMember& member = m_Members[m_ActiveMembers[a]];
        if ((member.params.behaviourFlags & CrowdMemberParams::kAvoidance) == 0 || member.state == MemberOnLink)
        {
            // The list is emptied because ListsNeighbour, called for other members, would
            // otherwise read stale entries.
            member.neighbourCount = 0;
            continue;
        }
        FindNeighbours(a, member);
    }
    dtNavMeshQuery& query = *JobQuery(sliceIndex);
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        const int index = m_ActiveMembers[a];
        CrowdMember& member = m_Members[index];
        if ((member.params.behaviourFlags & CrowdMemberParams::kAvoidance) == 0 || member.state == MemberOnLink)
            continue;
        // Filters are stored by member index, while the grid ids are active slots.
        UpdateWalls(member, query, m_Filters[index]);
    }
}

bool NavCrowd::ListsNeighbour(const CrowdMember& member, int active) const
{
    for (int i = 0; i < member.neighbourCount; ++i)
    {
        if (member.neighbours[i].index == active)
            return true;
    }
    return false;
}

void NavCrowd::Avoid(int active, CrowdMember& member)
{
    if ((member.params.behaviourFlags & CrowdMemberParams::kAvoidance) == 0)
    {
        member.newVelocity = member.desiredVelocity;
        return;
    }
    VelocitySampler sampler;
    sampler.Reset(member.position, member.params.radius, member.params.height);
    for (int i = 0; i < member.neighbourCount; ++i)
    {
        const int id = member.neighbours[i].index;
        if (id < m_ActiveMemberCount)
        {
            const CrowdMember& other = m_Members[m_ActiveMembers[id]];
            // A neighbour that lists this member too takes part in the avoidance, so the weight
            // comes from both ranks; for one that does not, it is 1. Since this reads other
            // members' lists, FindNeighbours has to be done for them first.
            const float weight = ListsNeighbour(other, active)
                                     ? AvoidanceRankFactor(member.params.avoidanceRank, other.params.avoidanceRank)
                                     : 1.0f;
            // Position and velocity come from the snapshot, which is indexed by active slot; the
            // radius is read from the member itself.
            const Snapshot& seen = m_Snapshot[id];
            sampler.AddCircle(seen.position, seen.velocity, other.params.radius, weight);
        }
        else
        {
            const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveMemberCount]];
            if (obstacle.kind == CrowdObstacle::kBox)
                sampler.AddBoxObstacle(obstacle);
            else
                sampler.AddCapsuleObstacle(obstacle);
        }
    }
    for (int i = 0; i < member.walls.count; ++i)
        sampler.AddWall(member.walls.segments[i].start, member.walls.segments[i].end);
    // A quality past the last level uses the last one, which keeps the index within m_Quality.
    const int quality = std::min<int>(member.params.avoidanceQuality, kQualityLevels - 1);
    sampler.SampleAdaptive(member.velocity, member.desiredVelocity, member.newVelocity, m_Quality[quality],
                           member.desiredSpeed, m_TimeHorizon);
}
