// The geometries' checks, their Bullet shapes, the exact ray tests of the
// box, sphere and capsule (Bullet's ray test for height fields and meshes)
// and their world bounds.
#include "Platform/PhysicsKit/PxGeometry.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Platform/PhysicsKit/KitInternals.h"

namespace physx
{
namespace
{
// Keeps its own copy of the samples, unchanged after construction. Bullet's terrain shape reads
// that array in place, so the field must outlive every shape MakeBulletShape builds from it.
class HeightFieldImpl final : public PxHeightField
{
public:
    // Takes the heights ReadSamples made of the description's words.
    HeightFieldImpl(const PxHeightFieldDesc& desc, std::vector<int16_t>&& heights, bool splitsFromFirstCorner)
        : m_Rows(desc.nbRows), m_Columns(desc.nbColumns), m_Thickness(desc.thickness),
          m_ConvexEdgeThreshold(desc.convexEdgeThreshold), m_SplitsFromFirstCorner(splitsFromFirstCorner),
          m_Heights(std::move(heights))
    {
        // The iterators are dereferenced at once, so the heights must not be empty; isValid's
        // minimum of two rows and two columns sees to that.
        const auto [low, high] = std::minmax_element(m_Heights.begin(), m_Heights.end());
        m_Lowest = *low;
        m_Highest = *high;
    }
    void release() override { kit::Delete(this); }
    PxU32 getNbRows() const override { return m_Rows; }
    PxU32 getNbColumns() const override { return m_Columns; }
    PxReal getHeight(PxU32 row, PxU32 column) const override
    {
        // Column by column, matching ReadSamples: with 3 rows, row 1 of column 2 is at 2 * 3 + 1 =
        // 7. Row and column are not range-checked.
        return m_Heights[static_cast<size_t>(column) * m_Rows + row];
    }
    PxReal getThickness() const override { return m_Thickness; }
    PxReal getConvexEdgeThreshold() const override { return m_ConvexEdgeThreshold; }
    const int16_t* Heights() const { return m_Heights.data(); }
    float Lowest() const { return m_Lowest; }
    float Highest() const { return m_Highest; }
    // Whether each cell is split from (row, column) to (row + 1, column + 1).
    bool SplitsFromFirstCorner() const { return m_SplitsFromFirstCorner; }

private:
    PxU32 m_Rows;
    PxU32 m_Columns;
    PxReal m_Thickness;
    PxReal m_ConvexEdgeThreshold;
    bool m_SplitsFromFirstCorner;
    std::vector<int16_t> m_Heights;
    // The extremes in raw sample units, before heightScale. MakeBulletShape needs both for the
    // terrain's box and to undo Bullet's centring in height.
    float m_Lowest = 0.0f;
    float m_Highest = 0.0f;
};

// The description's 16-bit heights in the order Bullet reads them, x (the
// rows) fastest while the description is row-major; answers how many
// samples carry the tessellation bit.
size_t ReadSamples(const PxHeightFieldDesc& desc, std::vector<int16_t>& heights)
{
    // The product is formed in size_t so that large row and column counts don't wrap at 32 bits.
    heights.resize(static_cast<size_t>(desc.nbRows) * desc.nbColumns);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples.data);
    size_t tessellated = 0;
    for (PxU32 row = 0; row < desc.nbRows; ++row)
        for (PxU32 column = 0; column < desc.nbColumns; ++column)
        {
            PxHeightFieldSample sample;
            std::memcpy(&sample, bytes + (static_cast<size_t>(row) * desc.nbColumns + column) * desc.samples.stride,
                        sizeof(sample));
            // This transposes the grid. With 2 rows and 3 columns, sample (1, 0) is read from
            // position 3 and written to position 1.
            heights[static_cast<size_t>(column) * desc.nbRows + row] = sample.height;
            tessellated += sample.tessFlag() ? 1 : 0;
        }
    return tessellated;
}

btVector3 Rotate(const PxQuat& q, const btVector3& v) { return quatRotate(kit::ToBullet(q), v); }

// The ray in the pose's frame.
void ToLocal(const PxTransform& pose, const PxVec3& origin, const PxVec3& direction, btVector3& localOrigin,
             btVector3& localDirection)
{
    // The position is taken off before the rotation is undone, the reverse of how a pose is
    // applied. The direction is only rotated and keeps its length, so a distance found in the
    // local frame is also the world distance.
    const btQuaternion inverse = kit::ToBullet(pose.q).inverse();
    localOrigin = quatRotate(inverse, kit::ToBullet(origin) - kit::ToBullet(pose.p));
    localDirection = quatRotate(inverse, kit::ToBullet(direction));
}

// Smallest t in [0, maxT] where origin + t·dir meets the sphere; the normal
// is the outward one there.
bool RaySphere(const btVector3& origin, const btVector3& dir, const btVector3& center, float radius, float maxT,
               float& t)
{
    // Solves t² + 2bt + c = 0, which takes dir to be of unit length. From (-5, 0, 0) along +X
    // against radius 1 at the origin, b is -5 and c is 24, the discriminant is 1 and t is 4.
    const btVector3 offset = origin - center;
    const float c = offset.dot(offset) - radius * radius;
    // A start inside or on the sphere is a hit at distance zero. Past this point the start is
    // outside, so the smaller root is the entry.
    if (c <= 0.0f)
    {
        t = 0.0f;
        return true;
    }
    const float b = offset.dot(dir);
    const float discriminant = b * b - c;
    // With the start outside, a positive b means the ray is heading away, and a negative
    // discriminant means its line passes the sphere by.
    if (b > 0.0f || discriminant < 0.0f)
        return false;
    t = -b - std::sqrt(discriminant);
    return t <= maxT;
}

// Cuts the ray against the three pairs of faces and keeps the stretch inside all of them. From
// (-3, 0, 0) along +X against half sizes of 1, the X faces give 2 and 4, so t is 2, axis 0 and
// side -1. An axis of -1 tells the caller that no face was crossed after the start, as when the
// ray begins inside.
bool RayBox(const btVector3& origin, const btVector3& dir, const btVector3& half, float maxT, float& t, int& axis,
            float& side)
{
    float nearT = 0.0f;
    float farT = maxT;
    axis = -1;
    side = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to this pair of faces never crosses them, and dividing by its component
        // would give huge or infinite values. It either lies between them all along or misses.
        if (std::fabs(dir[i]) < 1e-12f)
        {
            if (origin[i] < -half[i] || origin[i] > half[i])
                return false;
            continue;
        }
        const float inverse = 1.0f / dir[i];
        float t0 = (-half[i] - origin[i]) * inverse;
        float t1 = (half[i] - origin[i]) * inverse;
        // Has to be worked out before the swap, because the order of t0 and t1 tells which face is
        // met first: the negative one when t0 is smaller.
        const float entrySide = t0 < t1 ? -1.0f : 1.0f;
        if (t0 > t1)
            std::swap(t0, t1);
        // Strictly greater, so when two faces are entered at the same distance the lower axis
        // supplies the normal.
        if (t0 > nearT)
        {
            nearT = t0;
            axis = i;
            side = entrySide;
        }
        farT = std::min(farT, t1);
        // Also rejects a box wholly behind the start, where farT turns negative while nearT stays
        // at zero or above.
        if (nearT > farT)
            return false;
    }
    t = nearT;
    return true;
}

// The capsule along X from -halfHeight to +halfHeight.
bool RayCapsule(const btVector3& origin, const btVector3& dir, float radius, float halfHeight, float maxT, float& t,
                btVector3& normal)
{
    // The nearest point to the start on the capsule's inner segment; a start within radius of it
    // is inside. The clamp needs halfHeight not to be negative.
    const float along = std::clamp(origin.x(), -halfHeight, halfHeight);
    if ((origin - btVector3(along, 0.0f, 0.0f)).length2() <= radius * radius)
    {
        t = 0.0f;
        // No surface is crossed from inside, so the normal simply faces back along the ray.
        normal = -dir;
        return true;
    }
    bool found = false;
    float best = maxT;
    // The side: y² + z² = r² with |x| ≤ halfHeight.
    const float a = dir.y() * dir.y() + dir.z() * dir.z();
    // When the ray runs along X this is practically zero and the side can't be entered, so only
    // the end spheres are tried.
    if (a > 1e-12f)
    {
        const float b = origin.y() * dir.y() + origin.z() * dir.z();
        const float c = origin.y() * origin.y() + origin.z() * origin.z() - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f)
        {
            // The near root of a·t² + 2bt + c = 0. Here a is not 1 in general, since the X part of
            // the direction is left out. From (0, 5, 0) along -Y with radius 1, a is 1, b is -5
            // and c is 24, so the hit is at 4.
            const float hitT = (-b - std::sqrt(discriminant)) / a;
            const float x = origin.x() + hitT * dir.x();
            // The formula describes an endless cylinder, so a hit beyond either end is thrown away
            // and left to the end spheres.
            if (hitT >= 0.0f && hitT <= best && x >= -halfHeight && x <= halfHeight)
            {
                best = hitT;
                found = true;
                const btVector3 point = origin + dir * hitT;
                normal = btVector3(0.0f, point.y(), point.z()).normalized();
            }
        }
    }
    // Both whole spheres are tested although half of each lies within the capsule. That does no
    // harm: a ray from outside meets the capsule's real surface no later than those hidden halves,
    // and the nearest hit wins.
    for (const float end : {-halfHeight, halfHeight})
    {
        float hitT = 0.0f;
        const btVector3 center(end, 0.0f, 0.0f);
        // The search is already limited to best. The extra test lets a first hit exactly at maxT
        // count, while a tie with an earlier hit leaves that one in place.
        if (RaySphere(origin, dir, center, radius, best, hitT) && (!found || hitT < best))
        {
            best = hitT;
            found = true;
            normal = (origin + dir * hitT - center).normalized();
        }
    }
    t = best;
    return found;
}

// The closest hit with the triangle it struck, for meshes.
struct ClosestRayWithFace : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Bullet's triangle tests report only hits nearer than the last one accepted, so the face
    // stored last belongs to the closest hit kept by the base class.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        face = result.m_localShapeInfo != nullptr ? static_cast<PxU32>(result.m_localShapeInfo->m_triangleIndex)
                                                  : 0xFFFFFFFFu;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    // All bits set means no face.
    PxU32 face = 0xFFFFFFFFu;
};

// A ray against any Bullet shape, for the geometries without an exact test:
// the collision object already built for the geometry when given, else a
// shape built here.
// Narrows [enter, exit] to the stretch of the ray inside the box; false when
// the ray misses it there.
bool ClipRayToBox(const btVector3& origin, const btVector3& unitDir, const btVector3& lowest, const btVector3& highest,
                  float& enter, float& exit)
{
    // The caller sets enter and exit to the range it wants, and each axis can only shrink it. With
    // a range of 0 to 100, a start at x = -3, direction +X and a box from -1 to 1, the X axis
    // leaves 2 to 4.
    for (int axis = 0; axis < 3; ++axis)
    {
        // Dividing by an exact zero could multiply zero by infinity for a start on the face and
        // yield a value that is not a number.
        if (unitDir[axis] == 0.0f)
        {
            if (origin[axis] < lowest[axis] || origin[axis] > highest[axis])
                return false;
            continue;
        }
        const float inverse = 1.0f / unitDir[axis];
        float near = (lowest[axis] - origin[axis]) * inverse;
        float far = (highest[axis] - origin[axis]) * inverse;
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
    }
    return enter <= exit;
}

// Uses the shape of built when there is one, but places it by the pose argument and not by the
// object's own transform. The object must have been built for this same geometry, which otherwise
// only supplies the type.
bool RayBulletShape(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose,
                    PxReal maxDist, btCollisionObject* built, PxRaycastHit& hit)
{
    // Declared before made so that it is destroyed after it: a height field's compound holds a
    // plain pointer to the terrain that child owns.
    std::unique_ptr<btCollisionShape> child;
    std::unique_ptr<btCollisionShape> made;
    btCollisionObject madeObject;
    if (built == nullptr)
    {
        made = kit::MakeBulletShape(geometry, child);
        if (made == nullptr)
            return false;
        madeObject.setCollisionShape(made.get());
        built = &madeObject;
    }
    // Bullet walks a height field's cells all along the segment it is given,
    // so an unbounded ray would take forever: cast only the part inside the
    // shape's box, grown a little so that a surface on the box's face is not
    // left at the very end of the segment, where Bullet does not count it.
    btVector3 lowest, highest;
    built->getCollisionShape()->getAabb(kit::ToBullet(pose), lowest, highest);
    // One hundredth of the size plus 0.01 on each side. A box 100 wide grows by 1.01 each way, and
    // a perfectly flat field still gets 0.01 of height.
    const btVector3 slack = (highest - lowest) * 0.01f + btVector3(0.01f, 0.01f, 0.01f);
    lowest -= slack;
    highest += slack;
    float enter = 0.0f;
    float exit = maxDist;
    if (!ClipRayToBox(kit::ToBullet(origin), kit::ToBullet(unitDir), lowest, highest, enter, exit))
        return false;
    const btVector3 from = kit::ToBullet(origin) + kit::ToBullet(unitDir) * enter;
    const btVector3 to = kit::ToBullet(origin) + kit::ToBullet(unitDir) * exit;
    ClosestRayWithFace callback(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), built, built->getCollisionShape(),
                                    kit::ToBullet(pose), callback);
    if (!callback.hasHit())
        return false;
    // Bullet's fraction runs over the clipped segment, so it is mapped back onto the full ray:
    // with enter 2, exit 4 and a fraction of 0.5 the distance is 3.
    hit.distance = enter + callback.m_closestHitFraction * (exit - enter);
    hit.position = kit::FromBullet(callback.m_hitPointWorld);
    hit.normal = kit::FromBullet(callback.m_hitNormalWorld.normalized());
    // Bullet can fill in an index for other shapes as well, so the number is passed on only for
    // triangle meshes.
    hit.faceIndex = geometry.getType() == PxGeometryType::eTRIANGLEMESH ? callback.face : 0xFFFFFFFFu;
    return true;
}

// The rotation must be exactly the identity because MakeBulletShape hands Bullet nothing but the
// three scale factors. Zero and mirroring factors are refused.
bool IsValidMeshScale(const PxMeshScale& scale)
{
    const PxQuat& r = scale.rotation;
    return scale.scale.isFinite() && scale.scale.x > 0.0f && scale.scale.y > 0.0f && scale.scale.z > 0.0f &&
           r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 1.0f;
}

PxBounds3 BoundsAround(const btVector3& center, const btVector3& extents, PxReal inflation)
{
    // The inflation is a factor, not a distance: 1 leaves the box as it is, and half extents of 2
    // with a factor of 1.5 become 3.
    const btVector3 grown = extents * inflation;
    return PxBounds3{kit::FromBullet(center - grown), kit::FromBullet(center + grown)};
}

// Half extents of a box of the half sizes, rotated.
btVector3 RotatedExtents(const PxQuat& q, const btVector3& half)
{
    // Each world axis collects the absolute share of all three half sizes, which gives the
    // tightest axis-aligned box. Half sizes (2, 1, 1) turned 90 degrees about Z become (1, 2, 1).
    const btMatrix3x3 basis(kit::ToBullet(q));
    return btVector3(basis[0].absolute().dot(half), basis[1].absolute().dot(half), basis[2].absolute().dot(half));
}
}  // namespace

bool PxBoxGeometry::isValid() const
{
    // The finite check is needed beside the comparisons, since infinity is also greater than zero.
    return halfExtents.isFinite() && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f;
}

bool PxSphereGeometry::isValid() const { return kit::IsFinite(radius) && radius > 0.0f; }

bool PxCapsuleGeometry::isValid() const
{
    return kit::IsFinite(radius) && kit::IsFinite(halfHeight) && radius > 0.0f && halfHeight > 0.0f;
}

bool PxHeightFieldDesc::isValid() const
{
    // Two rows and two columns make the smallest field with a cell in it. The thickness and edge
    // threshold need only be finite; the shape built from the field doesn't use them.
    return nbRows >= 2 && nbColumns >= 2 && format == PxHeightFieldFormat::eS16_TM && samples.data != nullptr &&
           samples.stride >= sizeof(PxHeightFieldSample) && kit::IsFinite(thickness) &&
           kit::IsFinite(convexEdgeThreshold);
}

bool PxHeightFieldGeometry::isValid() const
{
    // The null test covers the field only; its samples were checked when CreateHeightField made
    // it.
    return heightField != nullptr && kit::IsFinite(heightScale) && kit::IsFinite(rowScale) &&
           kit::IsFinite(columnScale) && heightScale > 0.0f && rowScale > 0.0f && columnScale > 0.0f;
}

bool PxConvexMeshGeometry::isValid() const { return convexMesh != nullptr && IsValidMeshScale(scale); }

bool PxTriangleMeshGeometry::isValid() const { return triangleMesh != nullptr && IsValidMeshScale(scale); }

void PxGeometryHolder::storeAny(const PxGeometry& geometry)
{
    // The type is stored first and then picks both the member and the cast, so getType has to
    // match the real class of the geometry.
    mType = geometry.getType();
    switch (mType)
    {
    case PxGeometryType::eBOX:
        mBox = static_cast<const PxBoxGeometry&>(geometry);
        break;
    case PxGeometryType::eSPHERE:
        mSphere = static_cast<const PxSphereGeometry&>(geometry);
        break;
    case PxGeometryType::eCAPSULE:
        mCapsule = static_cast<const PxCapsuleGeometry&>(geometry);
        break;
    case PxGeometryType::eHEIGHTFIELD:
        mHeightField = static_cast<const PxHeightFieldGeometry&>(geometry);
        break;
    case PxGeometryType::eCONVEXMESH:
        mConvexMesh = static_cast<const PxConvexMeshGeometry&>(geometry);
        break;
    case PxGeometryType::eTRIANGLEMESH:
        mTriangleMesh = static_cast<const PxTriangleMeshGeometry&>(geometry);
        break;
    default:
        // An unknown type marks the holder invalid instead of leaving a type with no geometry
        // stored for it.
        mType = PxGeometryType::eINVALID;
        break;
    }
}

const PxGeometry& PxGeometryHolder::any() const
{
    switch (mType)
    {
    case PxGeometryType::eSPHERE:
        return mSphere;
    case PxGeometryType::eCAPSULE:
        return mCapsule;
    case PxGeometryType::eHEIGHTFIELD:
        return mHeightField;
    case PxGeometryType::eCONVEXMESH:
        return mConvexMesh;
    case PxGeometryType::eTRIANGLEMESH:
        return mTriangleMesh;
    // Both a box and an invalid holder come out as mBox, so a caller that may have an invalid one
    // must look at the type first.
    default:
        return mBox;
    }
}

PxU32 PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry,
                               const PxTransform& pose, PxReal maxDist, PxHitFlags hitFlags, PxU32 maxHits,
                               PxRaycastHit* rayHits)
{
    // A distance that is not a number needs its own test because it compares false with
    // everything, including maxDist < 0. Infinity is allowed and is cut to the largest finite
    // float below, which keeps the later subtractions and products from starting with infinity.
    if (maxHits == 0 || rayHits == nullptr || !origin.isFinite() || !unitDir.isFinite() || !pose.isValid() ||
        std::isnan(maxDist) || maxDist < 0.0f || !kit::IsValidGeometry(geometry))
    {
        PX_KIT_INVALID_PARAMETER("PxGeometryQuery::raycast(): invalid parameters");
        return 0;
    }
    PxRaycastHit hit;
    if (!kit::RaycastGeometry(origin, unitDir, geometry, pose, std::min(maxDist, PX_MAX_F32), hit))
        return 0;
    // Position, normal and distance are filled in for every hit; the flags only tell the caller
    // which of those it asked for. At most one hit is written, whatever maxHits is.
    hit.flags = hitFlags & (PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE);
    rayHits[0] = hit;
    return 1;
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, PxReal inflation)
{
    const btVector3 center = kit::ToBullet(pose.p);
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX:
        return BoundsAround(
            center, RotatedExtents(pose.q, kit::ToBullet(static_cast<const PxBoxGeometry&>(geometry).halfExtents)),
            inflation);
    case PxGeometryType::eSPHERE: {
        const float r = static_cast<const PxSphereGeometry&>(geometry).radius;
        return BoundsAround(center, btVector3(r, r, r), inflation);
    }
    case PxGeometryType::eCAPSULE: {
        const auto& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // The capsule's box is that of its rotated inner segment grown by the radius. A half
        // height of 2 and a radius of 1 give half extents of (3, 1, 1) while the capsule lies
        // along X.
        const btVector3 axis = Rotate(pose.q, btVector3(capsule.halfHeight, 0.0f, 0.0f)).absolute();
        const float r = capsule.radius;
        return BoundsAround(center, axis + btVector3(r, r, r), inflation);
    }
    default: {
        std::unique_ptr<btCollisionShape> child;
        std::unique_ptr<btCollisionShape> shape = kit::MakeBulletShape(geometry, child);
        // With no shape to measure, the bounds shrink to the single point of the pose.
        if (shape == nullptr)
            return PxBounds3{pose.p, pose.p};
        btVector3 minimum, maximum;
        shape->getAabb(kit::ToBullet(pose), minimum, maximum);
        // Turned into a centre and half extents so that the inflation works about the middle of
        // the shape. For a height field, which starts at its pose and extends from there, that
        // middle is not pose.p.
        return BoundsAround((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f, inflation);
    }
    }
}

namespace kit
{
PxHeightField* CreateHeightField(const PxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createHeightField: desc.isValid() failed");
        return nullptr;
    }
    std::vector<int16_t> heights;
    // The count must be zero or the full number of samples. A 2 by 2 field passes with 0 or 4 bits
    // set and is refused with 3.
    const size_t tessellated = ReadSamples(desc, heights);
    // Bullet splits every cell of a field the same way.
    if (tessellated != 0 && tessellated != heights.size())
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createHeightField: the samples' tessellation bits differ");
        return nullptr;
    }
    // The heights are moved, not copied; the local vector is not used afterwards.
    return kit::New<HeightFieldImpl>(desc, std::move(heights), tessellated != 0);
}

// The type chooses the cast and an unknown type is invalid. The raycast runs this first, because
// the code that builds shapes follows the mesh and field pointers without checking them.
bool IsValidGeometry(const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX:
        return static_cast<const PxBoxGeometry&>(geometry).isValid();
    case PxGeometryType::eSPHERE:
        return static_cast<const PxSphereGeometry&>(geometry).isValid();
    case PxGeometryType::eCAPSULE:
        return static_cast<const PxCapsuleGeometry&>(geometry).isValid();
    case PxGeometryType::eHEIGHTFIELD:
        return static_cast<const PxHeightFieldGeometry&>(geometry).isValid();
    case PxGeometryType::eCONVEXMESH:
        return static_cast<const PxConvexMeshGeometry&>(geometry).isValid();
    case PxGeometryType::eTRIANGLEMESH:
        return static_cast<const PxTriangleMeshGeometry&>(geometry).isValid();
    default:
        return false;
    }
}

// The caller owns both results and must keep child alive as long as the returned shape. Only a
// height field fills child; for the other types it is left empty. Null comes back for an unknown
// type.
std::unique_ptr<btCollisionShape> MakeBulletShape(const PxGeometry& geometry, std::unique_ptr<btCollisionShape>& child)
{
    child.reset();
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: {
        auto box = std::make_unique<btBoxShape>(ToBullet(static_cast<const PxBoxGeometry&>(geometry).halfExtents));
        box->setMargin(0.0f);
        return box;
    }
    case PxGeometryType::eSPHERE:
        return std::make_unique<btSphereShape>(static_cast<const PxSphereGeometry&>(geometry).radius);
    case PxGeometryType::eCAPSULE: {
        const auto& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // Bullet wants the full length between the centres of the round ends, so a half height of
        // 2 is passed as 4.
        return std::make_unique<btCapsuleShapeX>(capsule.radius, 2.0f * capsule.halfHeight);
    }
    case PxGeometryType::eHEIGHTFIELD: {
        const auto& description = static_cast<const PxHeightFieldGeometry&>(geometry);
        const auto* field = static_cast<const HeightFieldImpl*>(description.heightField);
        // Rows run along X, columns along Z, and the 1 before PHY_SHORT makes Y the up axis.
        // Heights go in unscaled with a factor of 1, because the local scaling below applies
        // heightScale to samples and limits alike.
        auto terrain = std::make_unique<btHeightfieldTerrainShape>(
            static_cast<int>(field->getNbRows()), static_cast<int>(field->getNbColumns()), field->Heights(), 1.0f,
            field->Lowest(), field->Highest(), 1, PHY_SHORT, field->SplitsFromFirstCorner());
        terrain->setLocalScaling(btVector3(description.rowScale, description.heightScale, description.columnScale));
        // Bullet centres a height field on its box; the kit's starts at sample (0, 0).
        const btVector3 offset(0.5f * static_cast<float>(field->getNbRows() - 1) * description.rowScale,
                               0.5f * (field->Lowest() + field->Highest()) * description.heightScale,
                               0.5f * static_cast<float>(field->getNbColumns() - 1) * description.columnScale);
        // The offset needs a compound because a shape has no position of its own. With a single
        // child, the compound's bounding tree is turned off.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), offset), terrain.get());
        // The compound has only a plain pointer, so ownership moves to the caller's child; moving
        // the pointer does not move the terrain itself.
        child = std::move(terrain);
        return compound;
    }
    case PxGeometryType::eCONVEXMESH: {
        const auto& description = static_cast<const PxConvexMeshGeometry&>(geometry);
        const PxConvexMesh& mesh = *description.convexMesh;
        // The stride is given because PxVec3 is three floats, while Bullet's default assumes its
        // own 16-byte vectors.
        auto hull = std::make_unique<btConvexHullShape>(&mesh.getVertices()->x, static_cast<int>(mesh.getNbVertices()),
                                                        static_cast<int>(sizeof(PxVec3)));
        // Bullet adds the margin around a hull's points, so anything above zero would make the
        // bounds larger than the mesh.
        hull->setMargin(0.0f);
        hull->setLocalScaling(ToBullet(description.scale.scale));
        return hull;
    }
    case PxGeometryType::eTRIANGLEMESH: {
        const auto& description = static_cast<const PxTriangleMeshGeometry&>(geometry);
        auto& mesh = static_cast<TriangleMeshImpl&>(*description.triangleMesh);
        // A thin wrapper that adds a scale to the mesh's own Bullet shape. Geometries with
        // different scales can share one mesh, which has to outlive them.
        return std::make_unique<btScaledBvhTriangleMeshShape>(&mesh.BulletMesh(), ToBullet(description.scale.scale));
    }
    default:
        return nullptr;
    }
}

// Boxes, spheres and capsules are solved in their own frame and the result is turned back to the
// world; the other types go to Bullet. The hit is written only on success, and built matters only
// to the Bullet path.
bool RaycastGeometry(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose,
                     PxReal maxDist, PxRaycastHit& hit, btCollisionObject* built)
{
    const PxGeometryType::Enum type = geometry.getType();
    if (type != PxGeometryType::eBOX && type != PxGeometryType::eSPHERE && type != PxGeometryType::eCAPSULE)
        return RayBulletShape(origin, unitDir, geometry, pose, maxDist, built, hit);
    btVector3 localOrigin, localDir;
    ToLocal(pose, origin, unitDir, localOrigin, localDir);
    float t = 0.0f;
    btVector3 localNormal;
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: {
        int axis = -1;
        float side = 1.0f;
        if (!RayBox(localOrigin, localDir, ToBullet(static_cast<const PxBoxGeometry&>(geometry).halfExtents), maxDist,
                    t, axis, side))
            return false;
        // From inside the box no face was entered, so the normal faces back along the ray.
        // Otherwise it is the unit vector of the entered face, such as (-1, 0, 0) for axis 0 and
        // side -1.
        localNormal = axis < 0 ? -localDir : btVector3(0.0f, 0.0f, 0.0f);
        if (axis >= 0)
            localNormal[axis] = side;
        break;
    }
    case PxGeometryType::eSPHERE:
        if (!RaySphere(localOrigin, localDir, btVector3(0.0f, 0.0f, 0.0f),
                       static_cast<const PxSphereGeometry&>(geometry).radius, maxDist, t))
            return false;
        // At t = 0 the start may be the centre itself, where the outward direction has no length
        // to normalize, so the reversed ray direction is used.
        localNormal = t > 0.0f ? (localOrigin + localDir * t).normalized() : -localDir;
        break;
    case PxGeometryType::eCAPSULE: {
        const auto& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        if (!RayCapsule(localOrigin, localDir, capsule.radius, capsule.halfHeight, maxDist, t, localNormal))
            return false;
        break;
    }
    default:
        return false;
    }
    hit.distance = t;
    // Since t is the same in both frames, the point is taken on the world ray and need not be
    // carried back through the pose.
    hit.position = FromBullet(ToBullet(origin) + ToBullet(unitDir) * t);
    // A normal is a direction, so it is rotated but not moved by the pose.
    hit.normal = FromBullet(Rotate(pose.q, localNormal));
    hit.faceIndex = 0xFFFFFFFF;
    return true;
}
}  // namespace kit
}  // namespace physx
