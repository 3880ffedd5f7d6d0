// Candidate velocities and their costs against circles, segments and walls.
#include "Runtime/Navigation/Crowd/VelocitySampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/ObstacleShapes.h"

namespace
{
// Scores trial velocities for one agent on the XZ plane and returns the cheapest one. Reset stores
// the agent and empties three fixed arrays, the Add methods fill them with circles, walls and
// thick segments, and SampleAdaptive runs Prepare and then SampleCost on its candidates. Obstacles
// have to be added before Prepare, because it derives the direction and half length that the
// segment sweep reads. Circle radii and segment half widths already include the agent's own
// radius, so the sweeps can treat the agent as a point.
constexpr float kLargest = std::numeric_limits<float>::max();
// Squared, so it stands for a distance of 0.05.
constexpr float kTouchingDistanceSq = 0.0025f;
// Hit times are divided by this, so a wall reached at time 1 counts as reached at time 2.
constexpr float kWallWeight = 0.5f;
// Squared as well: a relative speed under 0.01 counts as no movement.
constexpr float kMinRelativeSpeedSq = 0.0001f;
constexpr float kParallelEpsilon = 0.000001f;
constexpr float kTwoPi = 6.28318530717958647692f;
// The centre plus 7 divisions on each of 3 rings gives 22 points; the clamps in SampleAdaptive
// must stay within these two limits.
constexpr int kMaxPatternPoints = 1 + 7 * 3;

// Projects the point onto the segment and clamps the result to its ends. A segment of zero length
// keeps t at 0, so the distance is measured to its start.
float SegmentDistanceSqXZ(float px, float pz, float sx, float sz, float ex, float ez)
{
    const float dx = ex - sx, dz = ez - sz;
    const float lengthSq = dx * dx + dz * dz;
    float t = 0.0f;
    if (lengthSq > 0.0f)
        t = std::clamp(((px - sx) * dx + (pz - sz) * dz) / lengthSq, 0.0f, 1.0f);
    const float qx = sx + dx * t - px, qz = sz + dz * t - pz;
    return qx * qx + qz * qz;
}

// Entry and exit times of a ray from the origin with velocity (ux, uz)
// through a circle at (sx, sz); false when it misses.
bool SweepCircle(float ux, float uz, float sx, float sz, float radius, float& tin, float& tout)
{
    // Solves |u * t - s| = radius as a quadratic whose factors of 2 cancel. With u = (1, 0), s =
    // (5, 0) and radius 1, a is 1, b is 5 and disc is 25 - 24 = 1, giving the times 4 and 6.
    const float a = ux * ux + uz * uz;
    if (a < kMinRelativeSpeedSq)
        return false;
    const float b = ux * sx + uz * sz;
    const float disc = b * b - a * (sx * sx + sz * sz - radius * radius);
    // A ray that just grazes the circle has disc 0 and still counts as a hit, with equal entry and
    // exit times.
    if (disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    tin = (b - root) / a;
    tout = (b + root) / a;
    return true;
}
}  // namespace

// Must run before the Add methods, which read the position, radius and height. Old array entries
// stay in memory, but the zeroed counts put them out of reach.
void VelocitySampler::Reset(const Vector3f& position, float radius, float height)
{
    m_Position = position;
    m_Radius = radius;
    m_Height = height;
    m_CircleCount = 0;
    m_WallCount = 0;
    m_SegmentCount = 0;
}

void VelocitySampler::AddCircle(const Vector3f& position, const Vector3f& velocity, float radius, float weight)
{
    // A full array drops further circles silently, so the order of adding decides which ones take
    // part.
    if (m_CircleCount >= kMaxCircles)
        return;
    m_Circles[m_CircleCount++] = Circle{position.x, position.z, velocity.x, velocity.z, m_Radius + radius, weight};
}

void VelocitySampler::AddWall(const Vector3f& start, const Vector3f& end)
{
    if (m_WallCount >= kMaxWalls)
        return;
    const float q = SegmentDistanceSqXZ(m_Position.x, m_Position.z, start.x, start.z, end.x, end.z);
    const bool touching = q < kTouchingDistanceSq;
    // The sign of this cross product tells the wall's two sides apart. For a wall from (0, 0) to
    // (1, 0), an agent at z = -1 gets 1 and keeps the wall, while one at z = 1 gets -1 and drops
    // it unless it is touching.
    const float side = (m_Position.x - start.x) * (end.z - start.z) - (end.x - start.x) * (m_Position.z - start.z);
    if (!touching && side < 0.0f)
        return;
    m_Walls[m_WallCount++] = Wall{start.x, start.z, end.x, end.z, kWallWeight, static_cast<uint8_t>(touching)};
}

void VelocitySampler::AddThickSegment(float sx, float sz, float ex, float ez, const Vector3f& velocity, float halfWidth)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    // The five zeros are the midpoint, direction and half length, which Prepare fills in. Weight 1
    // makes SampleCost measure against the obstacle's velocity alone.
    m_Segments[m_SegmentCount++] =
        ThickSegment{sx, sz, ex, ez, velocity.x, velocity.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, halfWidth, 1.0f};
}

void VelocitySampler::AddCapsuleObstacle(const CrowdObstacle& obstacle)
{
    Vector2f points[2];
    float radius = 0.0f;
    // The slice covers the agent's height range from its feet up. The points are two-dimensional,
    // so their y holds the world z.
    const int count = CapsuleSlice(points, radius, obstacle.position, obstacle.extents, obstacle.axisY, m_Position.y,
                                   m_Position.y + m_Height);
    for (int i = 0; i < count; ++i)
        AddCircle(Vector3f(points[i].x, 0.0f, points[i].y), obstacle.velocity, radius, 1.0f);
    // Two points form a stretched shape: the circles above are its round ends and this segment its
    // body. AddCircle adds the agent's radius itself, AddThickSegment does not, so it is added
    // here.
    if (count == 2)
        AddThickSegment(points[0].x, points[0].y, points[1].x, points[1].y, obstacle.velocity, radius + m_Radius);
}

void VelocitySampler::AddBoxObstacle(const CrowdObstacle& obstacle)
{
    Vector3f corners[8];
    MoxelNav::BoxCorners(&obstacle.position.x, &obstacle.extents.x, &obstacle.axisX.x, &obstacle.axisY.x,
                         &obstacle.axisZ.x, &corners[0].x);
    DynamicArray<ObstacleEdge> edges(kMemTempAllocId);
    DynamicArray<Vector2f> outline(kMemTempAllocId);
    const int count = BoxObstacleOutline(edges, outline, corners, m_Position.y, m_Position.y + m_Height, m_Radius);
    if (count < 3)
        return;
    const float mx = m_Position.x, mz = m_Position.z;
    bool facing[8 * 3] = {};
    // A bool takes one byte, so sizeof equals the number of entries, and the loops cannot run past
    // the array.
    const int kept = std::min(count, static_cast<int>(sizeof(facing)));
    for (int k = 0; k < kept; ++k)
    {
        // Wraps around, so for k = 0 of 4 the previous vertex is 3 and edge 0 closes the outline.
        const int previous = (k + kept - 1) % kept;
        const Vector2f& a = outline[previous];
        const Vector2f& b = outline[k];
        const ObstacleEdge& pushed = edges[previous];
        // An edge takes part when the cross product is zero or negative, or when the agent is
        // within 0.05 of the matching entry in edges. The sign is the reverse of AddWall's, which
        // drops negative sides.
        facing[k] = (mx - a.x) * (b.y - a.y) - (b.x - a.x) * (mz - a.y) <= 0.0f ||
                    SegmentDistanceSqXZ(mx, mz, pushed.start.x, pushed.start.y, pushed.end.x, pushed.end.y) <
                        kTouchingDistanceSq;
        if (facing[k])
            AddThickSegment(a.x, a.y, b.x, b.y, obstacle.velocity, m_Radius);
    }
    // Vertex k - 1 lies between edge k - 1 and edge k.
    for (int k = 0; k < kept; ++k)
    {
        // Vertex handling for k = 0 needs the flag of the last edge, so it waits in a second loop
        // until facing is complete. The circles are given radius 0 because AddCircle adds the
        // agent's radius, which rounds the corners between thick segments.
        const int previous = (k + kept - 1) % kept;
        if (facing[k] || facing[previous])
            AddCircle(Vector3f(outline[previous].x, 0.0f, outline[previous].y), obstacle.velocity, 0.0f, 1.0f);
    }
}

// Both maxSpeed and horizon are divided by, so they must not be zero; SampleAdaptive tests them
// first, and a direct caller has to do the same.
void VelocitySampler::Prepare(const AvoidanceQuality& quality, float maxSpeed, float horizon)
{
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        ThickSegment& segment = m_Segments[i];
        segment.mx = (segment.sx + segment.ex) * 0.5f;
        segment.mz = (segment.sz + segment.ez) * 0.5f;
        const float dx = segment.ex - segment.sx, dz = segment.ez - segment.sz;
        const float length = std::sqrt(dx * dx + dz * dz);
        // Too short to have a direction. A half length of 0 makes SampleCost sweep the segment as
        // a circle of radius halfWidth.
        if (length < kParallelEpsilon)
        {
            segment.halfLength = 0.0f;
            segment.dx = segment.dz = 0.0f;
        }
        else
        {
            segment.dx = dx / length;
            segment.dz = dz / length;
            segment.halfLength = length * 0.5f;
        }
    }
    m_Quality = quality;
    m_Horizon = horizon;
    m_InvHorizon = 1.0f / horizon;
    m_InvMaxSpeed = 1.0f / maxSpeed;
}

float VelocitySampler::SampleCost(const Vector3f& c, const Vector3f& p, const Vector3f& v, const Vector3f& dv) const
{
    // Starting at the horizon means that later hits change nothing and that a free path ends with
    // exactly the horizon.
    float tmin = m_Horizon;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        // With weight 1 the candidate is measured against the circle's velocity; with 0.5 it is
        // measured against the average of that and the agent's current velocity, so the agent
        // takes on part of the evasion.
        const float ux = c.x - (v.x * (1.0f - circle.weight) + circle.vx * circle.weight);
        const float uz = c.z - (v.z * (1.0f - circle.weight) + circle.vz * circle.weight);
        float t = 0.0f, t2 = 0.0f;
        if (!SweepCircle(ux, uz, circle.px - p.x, circle.pz - p.z, circle.radius, t, t2))
            continue;
        // The agent is already inside. The ratio turns a quick way out into a late hit and so a
        // low cost: times -1 and 4 give 0.5, while -1 and 1 give 2.
        if (t < 0.0f && t2 > 0.0f)
            t = -2.0f * t / t2;
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const ThickSegment& segment = m_Segments[i];
        const float ux = c.x - (v.x * (1.0f - segment.weight) + segment.vx * segment.weight);
        const float uz = c.z - (v.z * (1.0f - segment.weight) + segment.vz * segment.weight);
        float tin = -kLargest, tout = kLargest;
        const float ox = segment.mx - p.x, oz = segment.mz - p.z;
        if (segment.halfLength >= kParallelEpsilon)
        {
            // The segment is a box in its own axes, one along it and one across it, and the hit is
            // found by intersecting the time spans in which the ray is within each.
            const float axes[2][2] = {{segment.dx, segment.dz}, {-segment.dz, segment.dx}};
            const float halves[2] = {segment.halfLength, segment.halfWidth};
            bool usable = false;
            for (int axis = 0; axis < 2; ++axis)
            {
                const float speed = ux * axes[axis][0] + uz * axes[axis][1];
                if (std::fabs(speed) <= kParallelEpsilon)
                    continue;
                usable = true;
                // The ray's distance along the axis from the midpoint starts at -d.
                const float d = -(ox * axes[axis][0] + oz * axes[axis][1]);
                // Solves d + speed * t = -half and +half. With d = -5, half 1 and speed 1 the
                // times are 4 and 6; a negative speed yields them in reverse order, hence the
                // swap.
                float t0 = -(d + halves[axis]) / speed;
                float t1 = -(d - halves[axis]) / speed;
                if (t0 > t1)
                    std::swap(t0, t1);
                // The ray is inside the box while it is within both spans, so the latest entry and
                // the earliest exit count, and an entry after the exit is a miss.
                tin = std::max(tin, t0);
                tout = std::min(tout, t1);
            }
            if (!usable || tin > tout)
                continue;
        }
        else if (!SweepCircle(ux, uz, ox, oz, segment.halfWidth, tin, tout))
        {
            continue;
        }
        if (tin < 0.0f && tout > 0.0f)
            tin = -2.0f * tin / tout;
        const float ex = segment.ex - segment.sx, ez = segment.ez - segment.sz;
        const float lengthSq = ex * ex + ez * ez;
        float k = 0.0f;
        if (lengthSq > 0.0f)
            k = std::max(((p.x + ux * tin - segment.sx) * ex + (p.z + uz * tin - segment.sz) * ez) / lengthSq, 0.0f);
        // Shortens hits near the middle of the segment. With k as the place along it, k = 0.5
        // gives f = 1 and half the time, while k = 0 and k = 1 keep the full time, so going round
        // an end is cheaper than pushing at the centre.
        const float f = std::min(2.0f * k, 2.0f);
        const float t = tin * ((1.0f - f) * (1.0f - f) * 0.5f + 0.5f);
        if (t >= 0.0f && t < tmin)
            tmin = t;
    }
    for (int i = 0; i < m_WallCount; ++i)
    {
        const Wall& wall = m_Walls[i];
        // Same side measure as in AddWall, applied to the velocity: moving into a touched wall,
        // along it or not at all counts as an immediate hit. No hit can come earlier than 0, so
        // the loop ends.
        if (wall.touching != 0 && (wall.ez - wall.sz) * c.x - (wall.ex - wall.sx) * c.z <= 0.0f)
        {
            tmin = 0.0f;
            break;
        }
        const float dx = wall.ex - wall.sx, dz = wall.ez - wall.sz;
        const float den = dx * c.z - dz * c.x;
        float t = kLargest;
        // A candidate parallel to the wall never crosses its line and keeps kLargest.
        if (std::fabs(den) >= kParallelEpsilon)
        {
            // Crosses the ray with the wall's line. For a wall from (0, 0) to (2, 0), position (1,
            // -3) and velocity (0, 1), den is 2, hitT is 3 and k is 0.5, halfway along the wall.
            const float hitT = (dz * (p.x - wall.sx) - dx * (p.z - wall.sz)) / den;
            const float k = ((p.x - wall.sx) * c.z - (p.z - wall.sz) * c.x) / den;
            if (hitT >= 0.0f && k >= 0.0f && k <= 1.0f)
                t = hitT;
        }
        tmin = std::min(tmin, t / wall.weight);
    }
    const auto lengthXZ = [](float x, float z) {
        return std::sqrt(x * x + z * z);
    };
    // The 0.1 keeps the last term finite: it runs from weight / 1.1 on a free path up to ten times
    // the weight for an immediate hit.
    return m_Quality.desiredVelocityWeight * lengthXZ(c.x - dv.x, c.z - dv.z) * m_InvMaxSpeed +
           m_Quality.currentVelocityWeight * lengthXZ(c.x - v.x, c.z - v.z) * m_InvMaxSpeed +
           m_Quality.timeOfImpactWeight / (tmin * m_InvHorizon + 0.1f);
}

int VelocitySampler::SampleAdaptive(const Vector3f& v, const Vector3f& dv, Vector3f& nv,
                                    const AvoidanceQuality& quality, float maxSpeed, float horizon)
{
    // Segments need no test of their own, because the obstacle methods that add a segment also add
    // circles at its ends.
    if (horizon < 0.00001f || (m_WallCount == 0 && m_CircleCount == 0))
    {
        nv = dv;
        return 0;
    }
    nv = Vector3f(0.0f, 0.0f, 0.0f);
    // Leaves the agent standing and avoids the division by maxSpeed in Prepare.
    if (maxSpeed < 0.00001f)
        return 0;
    Prepare(quality, maxSpeed, horizon);
    const int divisions = std::clamp<int>(quality.divisions, 1, 7);
    const int rings = std::clamp<int>(quality.rings, 1, 3);
    float pattern[kMaxPatternPoints][2];
    int points = 0;
    pattern[points][0] = 0.0f;
    pattern[points][1] = 0.0f;
    ++points;
    // The pattern is turned towards the desired velocity, so the first point of the outer ring
    // lies straight along it.
    const float heading = std::atan2(dv.z, dv.x);
    const float step = kTwoPi / static_cast<float>(divisions);
    for (int ring = 0; ring < rings; ++ring)
    {
        // Rings run from the outside in: three rings have radii 1, 2/3 and 1/3. Every second ring
        // is turned by half a step so that its points fall between those of its neighbours.
        const float radius = static_cast<float>(rings - ring) / static_cast<float>(rings);
        float angle = heading + step * 0.5f * static_cast<float>(ring % 2);
        for (int i = 0; i < divisions; ++i, angle += step)
        {
            pattern[points][0] = radius * std::cos(angle);
            pattern[points][1] = radius * std::sin(angle);
            ++points;
        }
    }
    const float bias = quality.velocityBias;
    // The search starts around a shortened desired velocity, moved sideways by 4 percent of it.
    // For dv = (1, 0) the centre is (bias, -0.04), which tips a symmetric head-on meeting to one
    // side.
    float rx = bias * dv.x + 0.04f * dv.z;
    float rz = -0.04f * dv.x + bias * dv.z;
    float searchRadius = (1.0f - bias) * maxSpeed;
    // The small margin keeps points at full speed from being lost to rounding.
    const float limitSq = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    for (int level = 0; level < quality.depth; ++level)
    {
        float bestX = 0.0f, bestZ = 0.0f, bestCost = kLargest;
        for (int i = 0; i < points; ++i)
        {
            Vector3f candidate;
            // The exact desired velocity takes the place of the pattern's centre on the first
            // level and is not held to the speed limit.
            if (level == 0 && i == 0)
            {
                candidate = Vector3f(dv.x, 0.0f, dv.z);
            }
            else
            {
                candidate = Vector3f(rx + searchRadius * pattern[i][0], 0.0f, rz + searchRadius * pattern[i][1]);
                if (candidate.x * candidate.x + candidate.z * candidate.z > limitSq)
                    continue;
            }
            ++scored;
            const float cost = SampleCost(candidate, m_Position, v, dv);
            // The strict comparison lets the earlier candidate win a tie, so on the first level
            // the desired velocity beats equals.
            if (cost < bestCost)
            {
                bestCost = cost;
                bestX = candidate.x;
                bestZ = candidate.z;
            }
        }
        // The next level searches half as wide around the winner. Its point 0 scores the winner
        // again, so a level whose other points are worse does not lose it while it is within the
        // speed limit.
        rx = bestX;
        rz = bestZ;
        searchRadius *= 0.5f;
    }
    nv = Vector3f(rx, 0.0f, rz);
    return scored;
}
