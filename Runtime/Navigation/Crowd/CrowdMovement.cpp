// The crowd's moving parts: steering along corners with arrival, braking
// and separation, integration, collisions, the corridor follow and the
// traversal of off-mesh links.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Navigation/Crowd/CrowdMath.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/ObstacleShapes.h"

using namespace MoxelNav;
using namespace CrowdMath;

namespace
{
// Advances the active members by one step of m_DeltaTime, each pass handing its results on through
// the member records. Steering turns corners into a desired velocity, integration moves positions,
// collisions push them apart, and the corridor follow ties them back to their corridors and
// refreshes the corners that the link pass tests. The sliced passes take one range of
// m_ActiveMembers, while collisions and links walk the whole list. Collisions read neighbours'
// live positions, so integration has to be done for every slice first. Integration, collisions and
// the corridor follow leave a MemberOnLink member's position alone, since UpdateOffMeshLinks sets
// it.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMinOptimizeDistance = 0.01f;
constexpr float kSeparationRangeScale = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kPushWeight = 0.7f;
constexpr float kCoincidentDistance = 0.0001f;
constexpr float kCoincidentPush = 0.01f;
constexpr int kCollisionIterations = 4;
constexpr float kLinkTriggerRadiusScale = 2.25f;
constexpr float kLinkApproachShare = 0.15f;

// Gives the zero vector when both points share x and z, so callers can multiply by a speed without
// testing for zero length.
Vector3f DirectionXZ(const Vector3f& from, const Vector3f& to)
{
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = LengthXZ(dx, dz);
    return length > 0.0f ? Vector3f(dx / length, 0.0f, dz / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Moves from toward to by at most step.
Vector3f MoveToward(const Vector3f& from, const Vector3f& to, float step)
{
    const Vector3f delta = to - from;
    const float length = Length3(delta);
    // Also catches from equal to to, which keeps a zero length out of the division below.
    if (length <= step)
        return to;
    return from + delta * (step / length);
}

// Does not clamp t: a value above 1 lands beyond b, as the last step of a link traversal can.
Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
}  // namespace

// Finds the next corners and measures the way left along them. With optimize set it may then
// shorten the corridor, but the corner arrays keep what was found before that until the next call.
void NavCrowd::UpdateCornersAndDistance(CrowdMember& member, dtNavMeshQuery& query, bool optimize,
                                        const dtQueryFilter& filter)
{
    PolyCorridor& corridor = member.corridor;
    int count = 0;
    const NavStatus status = corridor.FindCorners(member.cornerPoints, member.cornerFlags, member.cornerPolys, count,
                                                  CrowdMember::kMaxCorners, query);
    member.cornerCount = count;
    // Only a corner list that reaches the path's end gives a true length. With corners 3 ahead and
    // then 4 further on, the remaining distance is 7.
    if (count > 0 && (member.cornerFlags[count - 1] & NavStraightPathEnd) != 0)
    {
        float distance = Length3(member.cornerPoints[0] - member.position);
        for (int i = 1; i < count; ++i)
            distance += Length3(member.cornerPoints[i] - member.cornerPoints[i - 1]);
        member.remainingDistance = distance;
    }
    else if (count == 0 && corridor.GetCount() == 1)
    {
        member.remainingDistance = Length3(corridor.GetTarget() - member.position);
    }
    else
    {
        // Infinity keeps the stopping test in SteerAlongCorners from firing on a corner list that
        // was cut short.
        member.remainingDistance = kInfinity;
    }
    if (!optimize)
        return;
    const Vector3f& from = corridor.GetPosition();
    if (count == 1)
    {
        // A lone corner from a partial result means the corridor can't be followed to its end, so
        // it is marked invalid instead of being optimized.
        if (NavStatusHasDetail(status, NavStatusPartialResult))
            corridor.SetValid(false);
        else if (DistanceXZ(from, member.cornerPoints[0]) >= kMinOptimizeDistance)
            corridor.OptimizeVisibility(member.cornerPoints[0], query, filter);
    }
    else if (count >= 2 && DistanceXZ(from, member.cornerPoints[1]) >= kMinOptimizeDistance)
    {
        NavRaycastHit hit;
        query.castRay(corridor.GetFirstPoly(), &from.x, &member.cornerPoints[1].x, filter, &hit, nullptr, nullptr, 0);
        const float direct = hit.pathCost;
        // The shortcut to the second corner is taken only if its cast costs at least 1 and less
        // than the two casts by way of the first corner together. Costs of 5 direct against 3 + 4
        // optimize; 5 against 2 + 3 do not.
        if (direct < 1.0f)
            return;
        query.castRay(corridor.GetFirstPoly(), &from.x, &member.cornerPoints[0].x, filter, &hit, nullptr, nullptr, 0);
        const float first = hit.pathCost;
        query.castRay(member.cornerPolys[0], &member.cornerPoints[0].x, &member.cornerPoints[1].x, filter, &hit,
                      nullptr, nullptr, 0);
        if (direct < first + hit.pathCost)
            corridor.OptimizeVisibility(member.cornerPoints[1], query, filter);
    }
}

// Sets desiredSpeed and desiredVelocity for one slice: direction from the first corner, speed from
// maxSpeed cut by stopping and braking, then separation added on top. Members that aren't walking
// get zero, which is what holds a MemberAtLink member in its place while it waits.
void NavCrowd::SteerAlongCorners(int sliceIndex)
{
    const Slice& slice = m_Slices[sliceIndex];
    dtNavMeshQuery& query = *JobQuery(sliceIndex);
    const float dt = m_DeltaTime;
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        const int index = m_ActiveMembers[a];
        CrowdMember& member = m_Members[index];
        if (member.state == MemberWalking)
            UpdateCornersAndDistance(member, query, true, m_Filters[index]);
        // Braking is decided afresh each step; Integrate reads the flag later in the same step.
        member.flags &= ~CrowdMember::kBraking;
        if (member.state != MemberWalking)
        {
            member.desiredSpeed = 0.0f;
            member.desiredVelocity = Vector3f(0.0f, 0.0f, 0.0f);
            continue;
        }
        PolyCorridor& corridor = member.corridor;
        const CrowdMemberParams& params = member.params;
        Vector3f direction(0.0f, 0.0f, 0.0f);
        if (member.cornerCount > 0)
            direction = DirectionXZ(member.position, member.cornerPoints[0]);
        else if (corridor.GetCount() > 0)
            direction = DirectionXZ(member.position, corridor.GetTarget());
        float speed = params.maxSpeed;
        if (member.remainingDistance < params.stoppingDistance && (member.cornerCount > 0 || corridor.GetCount() > 1))
            speed = 0.0f;
        if ((params.behaviourFlags & CrowdMemberParams::kAutoBraking) != 0)
        {
            // Braking acts within two radii of the end. toEnd is the straight distance to the last
            // corner, not the length along the corners.
            const float reach = 2.0f * params.radius;
            bool hasEnd = false;
            float toEnd = 0.0f;
            if (member.cornerCount > 0 && (member.cornerFlags[member.cornerCount - 1] & NavStraightPathEnd) != 0)
            {
                hasEnd = true;
                toEnd = DistanceXZ(member.position, member.cornerPoints[member.cornerCount - 1]);
            }
            else if (member.cornerCount == 0)
            {
                hasEnd = true;
                toEnd = DistanceXZ(member.position, corridor.GetTarget());
            }
            const float current = Length3(member.velocity);
            const float travel = dt * current;
            // True when this step's travel would reach or pass the end. The member is then put on
            // the target at once, so it can't overshoot and swing back.
            if (hasEnd &&
                ((std::min(toEnd, reach) < travel + 0.0001f && toEnd < reach) || (reach < travel && toEnd < travel)))
            {
                speed = 0.0f;
                corridor.CollapseToTarget();
                // Read back from the corridor so that member and corridor agree on the place after
                // the collapse.
                member.position = corridor.GetPosition();
                member.velocity = Vector3f(0.0f, 0.0f, 0.0f);
                member.walls.Reset();
                member.flags |= CrowdMember::kBraking;
            }
            else if (hasEnd && toEnd < reach && toEnd * params.maxSpeed < reach * current)
            {
                // Slows by v * v / (2 * d), the constant deceleration that stops at the end. At
                // speed 2 with 0.5 to go and dt 0.1 that is 2 - 0.1 * 4 / 1 = 1.6. The arrival
                // case above has already taken any toEnd within this step's travel, so toEnd isn't
                // zero here and the result stays above half the current speed.
                speed = current - dt * current * current / (2.0f * toEnd);
                member.walls.Reset();
                member.flags |= CrowdMember::kBraking;
            }
        }
        member.desiredSpeed = speed;
        member.desiredVelocity = Vector3f(direction.x * speed, 0.0f, direction.z * speed);
        if (member.neighbourCount == 0)
            continue;
        const float range = kSeparationRangeScale * params.radius;
        const float rangeSq = range * range;
        float sumX = 0.0f, sumZ = 0.0f, count = 0.0f;
        // Positions come from m_Snapshot because the braking case above rewrites member.position;
        // this way the result doesn't depend on which member was steered first.
        const Vector3f& own = m_Snapshot[a].position;
        for (int i = 0; i < member.neighbourCount; ++i)
        {
            const int id = member.neighbours[i].index;
            // Indices from m_ActiveMemberCount up name obstacles, which take no part in
            // separation.
            if (id >= m_ActiveMemberCount)
                continue;
            const CrowdMember& other = m_Members[m_ActiveMembers[id]];
            const Vector3f& seen = m_Snapshot[id].position;
            const float dx = own.x - seen.x, dz = own.z - seen.z;
            const float q = dx * dx + dz * dz;
            // The lower bound keeps the division by sqrt(q) away from zero for members on the same
            // spot.
            if (q < 0.00001f || q > rangeSq)
                continue;
            // Fades with the squared distance. With radius 0.4 the range is 1, so an equal-ranked
            // neighbour at 0.5 weighs 0.75 * 0.7 / 0.5 = 1.05 and adds a push of 0.525. The lower
            // avoidanceRank gets double the push and the higher one none, yet that neighbour still
            // counts in the average.
            const float weight = (1.0f - q / rangeSq) * kSeparationWeight *
                                 SeparationRankFactor(params.avoidanceRank, other.params.avoidanceRank) / std::sqrt(q);
            sumX += dx * weight;
            sumZ += dz * weight;
            count += 1.0f;
        }
        if (count > 0.0001f)
        {
            member.desiredVelocity.x += sumX / count;
            member.desiredVelocity.z += sumZ / count;
            const float lengthSq = member.desiredVelocity.x * member.desiredVelocity.x +
                                   member.desiredVelocity.z * member.desiredVelocity.z;
            const float speedSq = member.desiredSpeed * member.desiredSpeed;
            // The factor is a ratio of squares, so a sum of length 4 at desiredSpeed 3 becomes 4 *
            // 9 / 16 = 2.25. With desiredSpeed 0 it becomes zero, so separation can't move a
            // member that has been told to stop.
            if (lengthSq > speedSq)
                member.desiredVelocity = member.desiredVelocity * (speedSq / lengthSq);
        }
    }
}

// Moves by the velocity of the step before and only then turns the velocity toward its goal, so a
// new velocity first shows in the position one step later.
void NavCrowd::Integrate(CrowdMember& member)
{
    const float dt = m_DeltaTime;
    member.position = member.position + member.velocity * dt;
    const float step = dt * member.params.maxAcceleration;
    if ((member.flags & CrowdMember::kBraking) == 0)
    {
        member.velocity = MoveToward(member.velocity, member.newVelocity, step);
        return;
    }
    const Vector3f& desired = member.desiredVelocity;
    const float desiredSq = desired.x * desired.x + desired.y * desired.y + desired.z * desired.z;
    const Vector3f& v = member.velocity;
    // A braking member takes the desired velocity at once when it is no faster than the current
    // one, without the acceleration limit and in place of newVelocity. Limiting it here could
    // carry the member past its end.
    if (desiredSq <= v.x * v.x + v.y * v.y + v.z * v.z)
    {
        member.velocity = member.newVelocity = desired;
        return;
    }
    member.velocity = MoveToward(member.velocity, desired, step);
    member.desiredVelocity = member.newVelocity = member.velocity;
}

void NavCrowd::AvoidAndIntegrate(int sliceIndex)
{
    const Slice& slice = m_Slices[sliceIndex];
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        CrowdMember& member = m_Members[m_ActiveMembers[a]];
        if (member.state == MemberOnLink)
            continue;
        Avoid(a, member);
        Integrate(member);
    }
}

// Each iteration works out all displacements from unchanged positions and applies them in a second
// loop, so the order of members doesn't matter. The neighbour lists are reused as they stand. A
// member on a link isn't pushed itself, but still pushes the neighbours that list it.
void NavCrowd::ResolveCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (int a = 0; a < m_ActiveMemberCount; ++a)
        {
            CrowdMember& member = m_Members[m_ActiveMembers[a]];
            member.displacement = Vector3f(0.0f, 0.0f, 0.0f);
            if (member.state == MemberOnLink)
                continue;
            float sumX = 0.0f, sumZ = 0.0f, count = 0.0f;
            const float bottom = member.position.y, top = member.position.y + member.params.height;
            for (int i = 0; i < member.neighbourCount; ++i)
            {
                const int id = member.neighbours[i].index;
                if (id < m_ActiveMemberCount)
                {
                    const CrowdMember& other = m_Members[m_ActiveMembers[id]];
                    const float dx = member.position.x - other.position.x;
                    const float dz = member.position.z - other.position.z;
                    const float q = dx * dx + dz * dz;
                    const float reach = member.params.radius + other.params.radius;
                    if (q > reach * reach)
                        continue;
                    const float distance = std::sqrt(q);
                    if (distance >= kCoincidentDistance)
                    {
                        // Each side takes a share by rank. With radii of 0.5 each, a distance of
                        // 0.6 and equal ranks, the push is 0.4 * 0.5 * 0.7 = 0.14 per member; the
                        // overlap left over falls to the next iterations. With unequal ranks the
                        // lower one moves 0.28 and the higher one not at all.
                        const float push =
                            (reach - distance) *
                            AvoidanceRankFactor(member.params.avoidanceRank, other.params.avoidanceRank) * kPushWeight /
                            distance;
                        sumX += dx * push;
                        sumZ += dz * push;
                    }
                    else
                    {
                        const Vector3f& dv = member.desiredVelocity;
                        // No direction can be had from coincident centres, so the push goes
                        // sideways to the member's own desired velocity. The sign follows the
                        // order in the active list, which sends two members with the same heading
                        // to opposite sides.
                        const float side = id < a ? 1.0f : -1.0f;
                        sumX += -dv.z * kCoincidentPush * side;
                        sumZ += dv.x * kCoincidentPush * side;
                    }
                    count += 1.0f;
                    continue;
                }
                // Obstacles follow the members in the neighbour numbering, hence the subtraction.
                const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveMemberCount]];
                float depth = 0.0f;
                bool touching = false;
                if (obstacle.kind == CrowdObstacle::kBox)
                {
                    Vector3f corners[8];
                    BoxCorners(&obstacle.position.x, &obstacle.extents.x, &obstacle.axisX.x, &obstacle.axisY.x,
                               &obstacle.axisZ.x, &corners[0].x);
                    touching = BoxObstacleDepth(depth, corners, member.position, member.params.radius, bottom, top);
                }
                else
                {
                    touching = CapsuleObstacleDepth(depth, obstacle.position, obstacle.extents, obstacle.axisY,
                                                    member.position, member.params.radius, bottom, top);
                }
                if (!touching)
                    continue;
                Vector3f away = DirectionXZ(obstacle.position, member.position);
                // Above the obstacle's centre there is no usable direction, so +x is picked to get
                // the member out at all.
                if (DistanceXZ(obstacle.position, member.position) < kCoincidentDistance)
                    away = Vector3f(1.0f, 0.0f, 0.0f);
                // No rank factor applies: the obstacle doesn't move, so the member takes the whole
                // correction.
                sumX += away.x * depth * kPushWeight;
                sumZ += away.z * depth * kPushWeight;
                count += 1.0f;
            }
            // The average, not the sum, keeps a member touched from several sides from being
            // thrown too far.
            if (count > 0.0001f)
                member.displacement = Vector3f(sumX / count, 0.0f, sumZ / count);
        }
        for (int a = 0; a < m_ActiveMemberCount; ++a)
        {
            CrowdMember& member = m_Members[m_ActiveMembers[a]];
            if (member.state != MemberOnLink)
                member.position = member.position + member.displacement;
        }
    }
}

// Moves each corridor to its member's new position and takes back the place the corridor settled
// on. The corners found here are the ones UpdateOffMeshLinks tests.
void NavCrowd::FollowCorridors(int sliceIndex)
{
    const Slice& slice = m_Slices[sliceIndex];
    dtNavMeshQuery& query = *JobQuery(sliceIndex);
    for (int a = slice.begin; a < slice.begin + slice.count; ++a)
    {
        const int index = m_ActiveMembers[a];
        CrowdMember& member = m_Members[index];
        if (member.state == MemberOnLink)
        {
            member.remainingDistance = kInfinity;
            continue;
        }
        PolyCorridor& corridor = member.corridor;
        corridor.MovePosition(member.position, query, m_Filters[index]);
        member.position = corridor.GetPosition();
        // An idle member keeps no path, only the polygon it stands on, so being pushed around
        // doesn't build up a corridor behind it.
        if (member.state == MemberIdle)
            corridor.Reset(corridor.GetFirstPoly(), corridor.GetPosition());
        UpdateCornersAndDistance(member, query, false, m_Filters[index]);
        // Comes last so that the corridor and remainingDistance work with the corridor's own
        // height; only member.position is adjusted.
        if (m_HeightQuery != nullptr)
            m_HeightQuery->AdjustHeight(member.position);
    }
}

// Starts link traversals and moves the members already on a link. A member enters once its last
// corner is a link start close enough, and waits in MemberAtLink while the link is taken.
void NavCrowd::UpdateOffMeshLinks()
{
    const float dt = m_DeltaTime;
    for (int a = 0; a < m_ActiveMemberCount; ++a)
    {
        const int index = m_ActiveMembers[a];
        CrowdMember& member = m_Members[index];
        LinkTraversal& link = m_Links[index];
        if (member.state != MemberOnLink)
        {
            const int last = member.cornerCount - 1;
            // The second distance test catches fast members: with radius 0.4 the trigger is 0.9
            // away, but at speed 10 and dt 0.1 a member covers 1.0 and could step over it.
            const bool triggered =
                last >= 0 && (member.cornerFlags[last] & NavStraightPathOffMeshConnection) != 0 &&
                (DistanceXZ(member.position, member.cornerPoints[last]) <
                     kLinkTriggerRadiusScale * member.params.radius ||
                 DistanceXZ(member.position, member.cornerPoints[last]) < dt * Length3(member.velocity));
            if (triggered)
            {
                member.state = MemberAtLink;
                const NavPolyRef connection = member.cornerPolys[last];
                // One member at a time per connection. The others stay in MemberAtLink and try
                // again each step for as long as they are within the trigger.
                if (m_TraversedLinks.count(connection) == 0)
                {
                    if (!member.corridor.MoveOverOffMeshConnection(connection, link.startPoint, link.endPoint))
                    {
                        member.corridor.SetValid(false);
                    }
                    else
                    {
                        m_TraversedLinks.insert(connection);
                        link.beginPosition = member.position;
                        link.linkRef = connection;
                        link.travelled = 0.0f;
                        link.length = DistanceXZ(link.startPoint, link.endPoint);
                        member.state = MemberOnLink;
                        // These corners lead up to the link just entered; left in place, they
                        // could trigger it again.
                        member.cornerCount = 0;
                        member.neighbourCount = 0;
                    }
                }
            }
            else if (member.state == MemberAtLink)
            {
                member.state = MemberWalking;
            }
        }
        // Without kAutoTraverseLinks the member stays in MemberOnLink and isn't moved here.
        if (link.linkRef == 0 || (member.params.behaviourFlags & CrowdMemberParams::kAutoTraverseLinks) == 0)
            continue;
        link.travelled += 2.0f * member.params.maxSpeed * dt;
        const float length = link.length;
        // The first part of the travel brings the member from where it triggered to the link's
        // start, the rest crosses the link. With radius 0.4 and length 4, approach is min(0.9,
        // 0.6) = 0.6.
        const float approach = std::min(kLinkTriggerRadiusScale * member.params.radius, kLinkApproachShare * length);
        Vector3f direction;
        if (link.travelled < approach)
        {
            const float u = approach > 0.0f ? link.travelled / approach : 1.0f;
            member.position = Lerp(link.beginPosition, link.startPoint, u);
            direction = DirectionXZ(link.beginPosition, link.startPoint);
        }
        else
        {
            // Continuing that example, travelled 2.3 gives 1.7 / 3.4 = 0.5, halfway over. A link
            // of zero length has approach 0 and goes straight to its end.
            const float u = length > approach ? (link.travelled - approach) / (length - approach) : 1.0f;
            member.position = Lerp(link.startPoint, link.endPoint, u);
            direction = DirectionXZ(link.startPoint, link.endPoint);
            if (link.travelled >= length)
            {
                // Copied because link refers to the record in m_Links, and the end point is still
                // needed after EndTraversal.
                const Vector3f end = link.endPoint;
                EndTraversal(index);
                member.corridor.MovePosition(member.position, *m_Query, m_Filters[index]);
                member.position = member.corridor.GetPosition();
                // The heading on leaving is the way from the link's end to the place the corridor
                // settled on; it is zero if the two coincide in x and z.
                direction = DirectionXZ(end, member.position);
            }
        }
        const float speed = member.params.maxSpeed;
        member.velocity = member.newVelocity = Vector3f(direction.x * speed, 0.0f, direction.z * speed);
    }
}
