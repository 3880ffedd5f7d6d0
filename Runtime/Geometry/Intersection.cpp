// Ray, box, sphere, plane and triangle predicates.
#include "Runtime/Geometry/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Numerics/MatrixInversion.h"

namespace
{
// Compared with the absolute cosine between two unit axes, so axes more than about 0.006 degrees
// off a right angle count as sheared.
constexpr float kShearTolerance = 1e-4f;
// Guards two divisions: normalising a face normal of a sheared box and normalising a segment's
// direction.
constexpr float kMinimumAxisLength = 1e-5f;
// The transform-type bit of non-uniform and negative scale.
constexpr int kTransformNeedsGeneralPath = 2;

// An axis other than 0 or 1 reads z, so callers keep to 0, 1 and 2.
float Axis(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Columns 0 to 2 are the matrix's axes with their scale left in, column 3 its translation; the
// fourth row is dropped.
Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}
}  // namespace

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return IntersectRayTriangle(ray, a, b, c, nullptr);
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float* outDistance)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    // Keeps its sign, since dividing by it below is what lets both faces count. With edges (1,0,0)
    // and (0,1,0) from a at the origin and a ray from (0.25,0.25,-2) along (0,0,1), det is -1 and
    // u, v and distance come out as 0.25, 0.25 and 2.
    const float det = Dot(e1, p);
    if (std::fabs(det) < kRayTriangleEpsilon)
        return false;
    const Vector3f t = ray.origin - a;
    // u is the weight of b and v, below, that of c; a gets 1 - u - v, which is why u + v may not
    // pass 1.
    const float u = Dot(t, p) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(t, e1);
    const float v = Dot(ray.direction, q) / det;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // Counted in lengths of ray.direction, so it is a world distance only for a unit direction.
    const float distance = Dot(e2, q) / det;
    // Written as "not at least 0" so that a NaN ray or corner, which passes
    // every test above, misses here.
    if (!(distance >= 0.0f))
        return false;
    if (outDistance != nullptr)
        *outDistance = distance;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry)
{
    return IntersectRayAABB(ray, box, outEntry, nullptr);
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outEntry, float* outExit)
{
    // Starts as the whole line and is narrowed by each slab. If all three direction components are
    // 0 and the origin is inside, these infinities are what the caller receives.
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = Axis(box.center, axis) - Axis(ray.origin, axis);
        const float extent = Axis(box.extents, axis);
        const float direction = Axis(ray.direction, axis);
        // Comparisons with NaN are false, so without this test a NaN axis would leave entry and
        // exit as they were and pass as no limit.
        if (std::isnan(d) || std::isnan(extent) || std::isnan(direction))
            return false;
        if (direction == 0.0f)
        {
            // 0 x infinity would be NaN: a ray along a face would hit or
            // miss by how min and max treat it.
            if (std::fabs(d) > extent)
                return false;
            continue;
        }
        const float r = 1.0f / direction;
        // The order of t1 and t2 depends on the direction's sign, hence the min and max below.
        // Centre 5, extent 1, origin 0 and direction 2 give t1 = 3 and t2 = 2, so the slab spans 2
        // to 3.
        const float t1 = r * (d + extent);
        const float t2 = r * (d - extent);
        entry = std::max(entry, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        // Equality passes both tests: a ray grazing an edge hits, and so does one whose origin
        // lies on the face it leaves by.
        if (exit < entry || exit < 0.0f)
            return false;
    }
    if (outEntry != nullptr)
        *outEntry = entry;
    if (outExit != nullptr)
        *outExit = exit;
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negated so that a NaN centre or extent counts as separated.
        if (!(std::fabs(Axis(a.center, axis) - Axis(b.center, axis)) < Axis(a.extents, axis) + Axis(b.extents, axis)))
            return false;
    }
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(std::fabs(Axis(a.center, axis) - Axis(b.center, axis)) <= Axis(a.extents, axis) + Axis(b.extents, axis)))
            return false;
    }
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // A box still at min +infinity, max -infinity meets no finite box.
        if (Axis(a.min, axis) > Axis(b.max, axis) || Axis(a.max, axis) < Axis(b.min, axis))
            return false;
    }
    return true;
}

bool IntersectionOfMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& outBox)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    // Boxes that only touch give an overlap of zero thickness. Each assignment reads just the
    // corners it replaces, so outBox may be a or b.
    outBox.min = Vector3f(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::max(a.min.z, b.min.z));
    outBox.max = Vector3f(std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y), std::min(a.max.z, b.max.z));
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Being strict, a sphere of radius 0 meets nothing, even with its centre inside the box.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, int transformType,
                                    const Sphere& sphere)
{
    // This path measures only column 0, so it relies on the three axes being perpendicular and
    // equally long.
    if ((transformType & kTransformNeedsGeneralPath) == 0)
    {
        // Rotation and uniform scale: the sphere goes into box space.
        const float k = transformType != 0 ? 1.0f / Magnitude(Column(localToWorld, 0)) : 1.0f;
        const Vector3f d = sphere.center - Column(localToWorld, 3);
        // One k turns the column into a unit axis, the other takes the scale out of the offset.
        // With scale 2, k is 0.5, and an offset of 4 along an axis gives a dot product of 8 and a
        // local coordinate of 2.
        const Vector3f q(k * k * Dot(d, Column(localToWorld, 0)), k * k * Dot(d, Column(localToWorld, 1)),
                         k * k * Dot(d, Column(localToWorld, 2)));
        const float radius = k * sphere.radius;
        return SqrDistancePointAABB(q, localBox) < radius * radius;
    }

    // From here on all is measured in world space from the box's centre. A sphere that holds this
    // centre is accepted before the costlier axis work.
    const Vector3f d = sphere.center - localToWorld.MultiplyPoint3(localBox.center);
    if (SqrMagnitude(d) < sphere.radius * sphere.radius)
        return true;
    Vector3f axes[3], units[3];
    float lengths[3];
    for (int i = 0; i < 3; ++i)
    {
        axes[i] = Column(localToWorld, i);
        lengths[i] = Magnitude(axes[i]);
        // An axis scaled to zero stays a zero vector instead of becoming NaN.
        units[i] = lengths[i] > 0.0f ? axes[i] / lengths[i] : axes[i];
    }
    const float skew = std::max(
        {std::fabs(Dot(units[0], units[1])), std::fabs(Dot(units[1], units[2])), std::fabs(Dot(units[2], units[0]))});
    const bool sheared = skew > kShearTolerance;
    float halfSizes[3];
    if (sheared)
    {
        // The face normals of the sheared box: the inverse transpose's axes.
        Matrix4x4f basis;
        // Built from the unit axes, so scale stays out of the inversion; it comes back through
        // axes[i] in the half sizes.
        basis.SetBasis(units[0], units[1], units[2]);
        Matrix4x4f inverse;
        InvertMatrix4x4Affine(basis, inverse);
        inverse.Transpose();
        for (int i = 0; i < 3; ++i)
        {
            const Vector3f normal = Column(inverse, i);
            const float length = Magnitude(normal);
            // A zero normal makes both the half size and the distance 0, so that axis can't
            // separate the sphere from the box.
            units[i] = length > kMinimumAxisLength ? normal / length : Vector3f(0.0f, 0.0f, 0.0f);
            // Half the box's thickness between its two faces, not the length of its edge. With
            // axes (1,0,0) and (0.6,0.8,0) and a y extent of 2, the y normal is (0,1,0) and the
            // half size 1.6.
            halfSizes[i] = std::fabs(Axis(localBox.extents, i) * Dot(axes[i], units[i]));
        }
    }
    else
    {
        for (int i = 0; i < 3; ++i)
            halfSizes[i] = std::fabs(Axis(localBox.extents, i) * lengths[i]);
    }
    float outside[3];
    for (int i = 0; i < 3; ++i)
        outside[i] = std::max(std::fabs(Dot(d, units[i])) - halfSizes[i], 0.0f);
    // Sheared face normals aren't perpendicular, so their distances can't be summed as squares.
    // The largest is a lower bound on the true distance, so near edges and corners this leans
    // towards a hit: 3, 3 and 0 against radius 4 pass here, while the sum below, 18 against 16,
    // would miss.
    if (sheared)
        return std::max({outside[0], outside[1], outside[2]}) < sphere.radius;
    return outside[0] * outside[0] + outside[1] * outside[1] + outside[2] * outside[2] < sphere.radius * sphere.radius;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float* outDistance)
{
    const float denominator = Dot(ray.direction, plane.normal);
    if (std::fabs(denominator) <= kRayPlaneEpsilon)
        return false;
    // The plane is dot(normal, p) + distance = 0. For normal (0,1,0), distance -2 and a ray going
    // down from y = 5 at unit speed, this is (-5 + 2) / -1 = 3. outDistance must not be null, and
    // it is written for planes behind the origin too.
    const float distance = (-Dot(plane.normal, ray.origin) - plane.distance) / denominator;
    *outDistance = distance;
    return distance > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(plane.normal, ab);
    // A segment lying in the plane also ends here, so it yields no point.
    if (std::fabs(denominator) <= kRayPlaneEpsilon)
        return false;
    const float t = (-Dot(plane.normal, a) - plane.distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

Vector3f TriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p)
{
    // Each component is twice the signed area of the triangle projected along that axis; dropping
    // the largest one keeps the divisor as far from 0 as possible.
    const Vector3f normal = Cross(b - a, c - a);
    const float nx = std::fabs(normal.x);
    const float ny = std::fabs(normal.y);
    const float nz = std::fabs(normal.z);
    // The two kept axes in the order whose signed area is the dropped
    // component of the normal.
    int first = 0;
    int second = 1;
    float denominator = normal.z;
    if (nx >= ny && nx >= nz)
    {
        first = 1;
        second = 2;
        denominator = normal.x;
    }
    else if (ny >= nz)
    {
        first = 2;
        second = 0;
        denominator = normal.y;
    }
    if (denominator == 0.0f || !std::isfinite(denominator))
        return Vector3f(1.0f, 0.0f, 0.0f);
    // Also twice a signed area, so the factor cancels against the denominator.
    const auto area = [first, second](const Vector3f& q, const Vector3f& r, const Vector3f& s) {
        return (Axis(r, first) - Axis(q, first)) * (Axis(s, second) - Axis(q, second)) -
               (Axis(s, first) - Axis(q, first)) * (Axis(r, second) - Axis(q, second));
    };
    // u weights a, v weights b and the rest c, unlike the u and v of the ray test. For a (0,0,0),
    // b (4,0,0), c (0,4,0) and p (1,2,0), the areas 4 and 4 over 16 give (0.25, 0.25, 0.5).
    // Outside the triangle a weight turns negative.
    const float u = area(p, b, c) / denominator;
    const float v = area(p, c, a) / denominator;
    return Vector3f(u, v, 1.0f - u - v);
}

Vector2f ClosestPointOnSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    Vector2f direction = b - a;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Skipped for tiny segments to avoid dividing by 0; the result then stays within about 1e-10
    // of a.
    if (length > kMinimumAxisLength)
        direction = direction / length;
    const Vector2f toPoint = p - a;
    // With a unit direction t is a length along the segment: for a (0,0), b (10,0) and p (13,4) it
    // is 13, clamped to 10, which gives b.
    const float t = std::clamp(toPoint.x * direction.x + toPoint.y * direction.y, 0.0f, length);
    return a + direction * t;
}
