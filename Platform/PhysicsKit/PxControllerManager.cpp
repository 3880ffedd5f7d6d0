// The character-controller library over Bullet's convex sweeps. A move has
// three passes: up by the upward part plus the step offset (when it walks),
// sideways with sliding, and down by the downward part plus what the first
// pass lifted. Surfaces steeper than the slope limit count as walls in the
// sideways pass; a step that lands the capsule higher on such a surface is
// taken back and the move made again without it. Every shape touched is
// reported once per move, after the move is settled.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PxCharacterController.h"
#include "Platform/PhysicsKit/SceneImpl.h"

namespace physx
{
namespace kit
{
namespace
{
// The gap a sweep leaves before what it meets.
constexpr btScalar kSkin = 1e-3f;
// Bounds how many surfaces one sideways pass can turn along. Motion still left after the fourth
// sweep is dropped.
constexpr int kSlideIterations = 4;
// Shorter vectors count as no motion or no direction, which keeps the divisions and normalizations
// further down away from a zero length.
constexpr btScalar kSmallestMotion = 1e-6f;
// How far past a contact, and from how high, the face under it is probed.
constexpr btScalar kProbeInset = 0.01f;
// The ray starts this far above the contact and ends as far below it, 0.1 in all.
constexpr btScalar kProbeReach = 0.05f;
// The capsule lies along the kit capsule's X; turned onto Y it stands.
const PxQuat kUpright(0.0f, 0.0f, 0.70710677f, 0.70710677f);
// One count for the whole process, shared by all managers and never reset here, so a measurement
// takes the difference of two readings.
PxU32 g_SweepCount = 0;

class ControllerManagerImpl;

// A null shape means nothing was met. The fraction starts at 1, the end of the motion, so a result
// must be nearer than that to be taken.
struct SweptHit
{
    const ShapeImpl* shape = nullptr;
    btScalar fraction = 1.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
    btVector3 point{0.0f, 0.0f, 0.0f};
};

// Keeps a blocked sweep until the move is settled. Surfaces met by an attempt that is later taken
// back can then be dropped without the report having heard of them.
struct TouchRecord
{
    const ShapeImpl* shape;
    btVector3 point;
    btVector3 normal;
    btVector3 direction;
    // The full length the sweep asked for, not the distance covered before the hit.
    btScalar length;
};

// Holds the position itself and makes the kinematic actor follow it. Sweeps use a temporary Bullet
// capsule built from the radius and height, so the actor's own shape serves only for what others
// collide with and query. Setters that change the size must therefore update both the members and
// the shape.
class CapsuleControllerImpl final : public PxCapsuleController
{
public:
    CapsuleControllerImpl(ControllerManagerImpl& manager, const PxCapsuleControllerDesc& desc, PxRigidDynamic& actor,
                          PxShape& shape);

    PxControllerShapeType::Enum getType() const override { return PxControllerShapeType::eCAPSULE; }
    void release() override;
    PxControllerCollisionFlags move(const PxVec3& disp, PxReal minDist, PxReal elapsedTime,
                                    const PxControllerFilters& filters, const PxObstacleContext* obstacles) override;
    bool setPosition(const PxExtendedVec3& position) override;
    const PxExtendedVec3& getPosition() const override { return m_Position; }
    PxRigidDynamic* getActor() const override { return &m_Actor; }
    // A negative, infinite or NaN offset is ignored and the old one stays. A new one takes effect
    // with the next move.
    void setStepOffset(PxReal offset) override
    {
        if (NonNegativeValue(offset))
            m_StepOffset = offset;
    }
    PxReal getStepOffset() const override { return m_StepOffset; }
    PxReal getContactOffset() const override { return m_ContactOffset; }
    PxReal getSlopeLimit() const override { return m_SlopeLimit; }
    PxVec3 getUpDirection() const override { return m_Up; }
    // Each move sweeps afresh from the stored position and keeps nothing about its surroundings,
    // so there is nothing to forget.
    void invalidateCache() override {}
    PxScene* getScene() override;
    void* getUserData() const override { return m_UserData; }
    void setUserData(void* userData) override { m_UserData = userData; }
    PxReal getRadius() const override { return m_Radius; }
    bool setRadius(PxReal radius) override;
    PxReal getHeight() const override { return m_Height; }
    bool setHeight(PxReal height) override;
    PxCapsuleClimbingMode::Enum getClimbingMode() const override { return m_ClimbingMode; }

    PxShape& Shape() const { return m_Shape; }
    ControllerManagerImpl& Manager() const { return m_Manager; }

private:
    static bool NonNegativeValue(PxReal value) { return IsFinite(value) && value >= 0.0f; }
    // Narrows the stored doubles to Bullet's scalar; sweeps and placement both start from this
    // value.
    btVector3 Centre() const
    {
        return btVector3(static_cast<btScalar>(m_Position.x), static_cast<btScalar>(m_Position.y),
                         static_cast<btScalar>(m_Position.z));
    }
    void Place(const btVector3& centre);
    void Reshape();
    bool Walkable(const btVector3& normal) const;
    // Whether the surface met at the point is walkable: contact normals at
    // edges lean, so the face just past the point decides.
    bool WalkableAt(const btVector3& point, const btVector3& centre, const btVector3& contactNormal,
                    const PxControllerFilters& filters);
    // One attempt of the three passes from start; the flags and the
    // touches of that attempt.
    PxControllerCollisionFlags Attempt(const btVector3& start, const btVector3& disp, btScalar stepUp,
                                       const PxControllerFilters& filters, btVector3& end,
                                       std::vector<TouchRecord>& touches, bool& steppedOntoSteep);
    bool Sweep(const btVector3& from, const btVector3& motion, const PxControllerFilters& filters, SweptHit& hit);
    // Moves pos along motion up to what blocks it; true when blocked.
    bool SweepMove(btVector3& pos, const btVector3& motion, const PxControllerFilters& filters,
                   std::vector<TouchRecord>& touches, SweptHit& hit);
    bool SlideMove(btVector3& pos, const btVector3& motion, const PxControllerFilters& filters,
                   std::vector<TouchRecord>& touches);
    void Report(const std::vector<TouchRecord>& touches);

    ControllerManagerImpl& m_Manager;
    PxRigidDynamic& m_Actor;
    PxShape& m_Shape;
    // The capsule's centre, not its feet. Place keeps it in step with the actor's pose.
    PxExtendedVec3 m_Position;
    // Used as a unit vector: dot products with it are read directly as heights and as cosines.
    PxVec3 m_Up;
    PxReal m_SlopeLimit;
    // Widens the swept capsule only; the actor's shape keeps the plain radius.
    PxReal m_ContactOffset;
    PxReal m_StepOffset;
    PxReal m_Radius;
    // The cylinder alone. With its caps the capsule stands height + 2 × radius tall.
    PxReal m_Height;
    PxCapsuleClimbingMode::Enum m_ClimbingMode;
    // Not owned, and may be null, in which case touches are collected but not reported.
    PxUserControllerHitReport* m_Report;
    void* m_UserData;
};

// Owns the controllers it makes and lists them, so that a sweep can tell another controller's
// actor from an ordinary one.
class ControllerManagerImpl final : public PxControllerManager
{
public:
    explicit ControllerManagerImpl(PxScene& scene) : m_Scene(scene) {}
    ~ControllerManagerImpl()
    {
        // Each release takes the controller off this list through Forget, which is what ends the
        // loop. Iterating over the vector instead would break as it shrinks.
        while (!m_Controllers.empty())
            m_Controllers.back()->release();
    }
    void release() override { Delete(this); }
    PxScene& getScene() const override { return m_Scene; }
    PxU32 getNbControllers() const override { return static_cast<PxU32>(m_Controllers.size()); }
    PxController* getController(PxU32 index) override
    {
        return index < m_Controllers.size() ? m_Controllers[index] : nullptr;
    }
    PxController* createController(const PxCapsuleControllerDesc& desc) override;

    // Only drops the pointer; the controller frees itself in its release.
    void Forget(CapsuleControllerImpl& controller) { std::erase(m_Controllers, &controller); }
    CapsuleControllerImpl* ControllerOf(const PxRigidActor& actor) const
    {
        // Compares actor addresses, so only this manager's controllers are found. The capsule of a
        // different manager is filtered like other dynamic actors.
        for (CapsuleControllerImpl* controller : m_Controllers)
            if (controller->getActor() == &actor)
                return controller;
        return nullptr;
    }
    // The static shapes' world and the moving actors' query world.
    std::array<btCollisionWorld*, 2> Worlds() const
    {
        // Holds only for scenes the kit made itself, since the cast is not checked at run time.
        auto& scene = static_cast<SceneImpl&>(m_Scene);
        return {&scene.World(), &scene.QueryWorld()};
    }

private:
    PxScene& m_Scene;
    std::vector<CapsuleControllerImpl*> m_Controllers;
};

// Whether the shape stops the controller's move under its filters.
bool BlocksMove(CapsuleControllerImpl& self, const PxControllerFilters& filters, const ShapeImpl& shape)
{
    // The sweep starts where the controller's own shape stands and would otherwise be stopped by
    // it.
    if (&shape == &self.Shape())
        return false;
    const PxShapeFlags flags = shape.getFlags();
    // Triggers, and shapes hidden from scene queries, let the controller pass.
    if (!(flags & PxShapeFlag::eSCENE_QUERY_SHAPE) || (flags & PxShapeFlag::eTRIGGER_SHAPE))
        return false;
    PxRigidActor& actor = shape.Actor().Owner();
    const bool isStatic = actor.getType() == PxActorType::eRIGID_STATIC;
    // Whatever is not static, kinematic actors included, goes by the dynamic flag.
    if (!(filters.mFilterFlags & (isStatic ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC)))
        return false;
    // Other controllers are settled here and never reach the prefilter. Without a callback they
    // block.
    if (CapsuleControllerImpl* other = self.Manager().ControllerOf(actor))
        return filters.mCCTFilterCallback == nullptr || filters.mCCTFilterCallback->filter(self, *other);
    if ((filters.mFilterFlags & PxQueryFlag::ePREFILTER) && filters.mFilterCallback != nullptr)
    {
        PxHitFlags hitFlags = 0;
        // The prefilter takes its data by reference, so a default one stands in when the caller
        // gave none.
        const PxFilterData data = filters.mFilterData != nullptr ? *filters.mFilterData : PxFilterData();
        // A touch result blocks just as a block result does; only eNONE lets the controller
        // through. The hit flags the callback may write are not used.
        return filters.mFilterCallback->preFilter(data, &shape, &actor, hitFlags) != PxQueryHitType::eNONE;
    }
    return true;
}

// The face below a point, as a short ray down finds it among the shapes
// that block the move.
class SurfaceProbe final : public btCollisionWorld::ClosestRayResultCallback
{
public:
    SurfaceProbe(CapsuleControllerImpl& self, const PxControllerFilters& filters, const btVector3& from,
                 const btVector3& to)
        : ClosestRayResultCallback(from, to), m_Self(self), m_Filters(filters)
    {}
    // Replaces Bullet's own group and mask test, so the kit's filters alone decide. Objects
    // without a kit shape are skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const ShapeImpl* shape = KitShapeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return shape != nullptr && BlocksMove(m_Self, m_Filters, *shape);
    }

private:
    CapsuleControllerImpl& m_Self;
    const PxControllerFilters& m_Filters;
};

// The closest shape the swept capsule moves into, of those the filters
// let block it.
class CapsuleSweep final : public btCollisionWorld::ConvexResultCallback
{
public:
    CapsuleSweep(CapsuleControllerImpl& self, const PxControllerFilters& filters, const btVector3& direction)
        : m_Self(self), m_Filters(filters), m_Direction(direction)
    {}

    // Applies the same rule as the probe, so the ray cannot find a face on a shape that the sweep
    // would ignore.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const ShapeImpl* shape = KitShapeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return shape != nullptr && BlocksMove(m_Self, m_Filters, *shape);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // Bullet may give the normal in the object's frame; it has to be in world space before it
        // is compared with the motion.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces the capsule moves away from do not hold it.
        if (normal.dot(m_Direction) >= 0.0f || result.m_hitFraction >= m_Hit.fraction)
            return m_closestHitFraction;
        m_Hit.shape = KitShapeOf(result.m_hitCollisionObject);
        m_Hit.fraction = result.m_hitFraction;
        m_Hit.normal = normal.normalized();
        m_Hit.point = result.m_hitPointLocal;
        // Tells Bullet to skip anything farther. The callback serves both worlds in turn, so the
        // limit carries over: after a hit at 0.6 in the first world, one at 0.8 in the second is
        // dropped and one at 0.4 replaces it.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    const SweptHit& Hit() const { return m_Hit; }

private:
    CapsuleControllerImpl& m_Self;
    const PxControllerFilters& m_Filters;
    // The unit direction of the sweep; only the sign of its dot product with a normal matters.
    btVector3 m_Direction;
    SweptHit m_Hit;
};

CapsuleControllerImpl::CapsuleControllerImpl(ControllerManagerImpl& manager, const PxCapsuleControllerDesc& desc,
                                             PxRigidDynamic& actor, PxShape& shape)
    : m_Manager(manager), m_Actor(actor), m_Shape(shape), m_Position(desc.position), m_Up(desc.upDirection),
      m_SlopeLimit(desc.slopeLimit), m_ContactOffset(desc.contactOffset), m_StepOffset(desc.stepOffset),
      m_Radius(desc.radius), m_Height(desc.height), m_ClimbingMode(desc.climbingMode), m_Report(desc.reportCallback),
      m_UserData(desc.userData)
{}

// The order matters: the manager forgets the controller first, so no lookup meets a dying one,
// then the actor goes, and the object frees itself last because the earlier steps read its
// members.
void CapsuleControllerImpl::release()
{
    m_Manager.Forget(*this);
    m_Actor.release();
    Delete(this);
}

PxScene* CapsuleControllerImpl::getScene() { return &m_Manager.getScene(); }

// The one place where the stored position and the actor's pose change together. The actor keeps an
// identity rotation, since the shape's local pose already stands the capsule up.
void CapsuleControllerImpl::Place(const btVector3& centre)
{
    m_Position = PxExtendedVec3(centre.x(), centre.y(), centre.z());
    m_Actor.setGlobalPose(PxTransform(FromBullet(centre), PxQuat()));
}

// Nothing is swept or tested for overlap, and the answer is true in every case. Place writes the
// narrowed centre back, so getPosition returns the value in Bullet's precision.
bool CapsuleControllerImpl::setPosition(const PxExtendedVec3& position)
{
    m_Position = position;
    Place(Centre());
    return true;
}

// The geometry takes half the cylinder's height. The centre stays where it is, so a change grows
// both ways: from height 1 to 2 the feet sink by 0.5 and the head rises by 0.5.
void CapsuleControllerImpl::Reshape() { m_Shape.setGeometry(PxCapsuleGeometry(m_Radius, m_Height * 0.5f)); }

// False, with nothing changed, for zero, negative or non-finite values. No sweep checks whether
// the new size fits.
bool CapsuleControllerImpl::setRadius(PxReal radius)
{
    if (!IsFinite(radius) || radius <= 0.0f)
        return false;
    m_Radius = radius;
    Reshape();
    return true;
}

bool CapsuleControllerImpl::setHeight(PxReal height)
{
    if (!IsFinite(height) || height <= 0.0f)
        return false;
    m_Height = height;
    Reshape();
    return true;
}

// Compares cosines, so a larger dot product is a gentler slope. With a limit of 0.707, a slope of
// 30 degrees (0.866) is walkable and one of 60 degrees (0.5) is not. A limit of 0 accepts even
// walls and ceilings.
bool CapsuleControllerImpl::Walkable(const btVector3& normal) const
{
    return m_SlopeLimit <= 0.0f || normal.dot(ToBullet(m_Up)) >= m_SlopeLimit;
}

bool CapsuleControllerImpl::WalkableAt(const btVector3& point, const btVector3& centre, const btVector3& contactNormal,
                                       const PxControllerFilters& filters)
{
    const btVector3 up = ToBullet(m_Up);
    // The horizontal way from the capsule's axis to the contact, which leads past an edge and onto
    // the surface behind it.
    btVector3 inward = point - centre;
    inward -= up * inward.dot(up);
    // Right below or above the axis there is no such way to go, so the contact normal has to
    // decide.
    if (inward.length() < kSmallestMotion)
        return Walkable(contactNormal);
    // With Y up, the centre at the origin and a contact at (0.3, -0.5, 0), the ray runs from
    // (0.31, -0.45, 0) down to (0.31, -0.55, 0).
    const btVector3 from = point + inward.normalized() * kProbeInset + up * kProbeReach;
    const btVector3 to = from - up * (2.0f * kProbeReach);
    SurfaceProbe probe(*this, filters, from, to);
    // The same probe goes through both worlds and keeps the nearer hit.
    for (btCollisionWorld* world : m_Manager.Worlds())
        world->rayTest(from, to, probe);
    // When the ray finds no face, the contact normal is all there is to judge by.
    return probe.hasHit() ? Walkable(probe.m_hitNormalWorld) : Walkable(contactNormal);
}

bool CapsuleControllerImpl::Sweep(const btVector3& from, const btVector3& motion, const PxControllerFilters& filters,
                                  SweptHit& hit)
{
    // Counted once per sweep, though two worlds are tested.
    ++g_SweepCount;
    // Bullet's capsule lies along Y and takes the cylinder's height without the caps, so the
    // identity rotations below leave it standing.
    btCapsuleShape capsule(m_Radius + m_ContactOffset, m_Height);
    // The motion must not be zero here; SweepMove turns such motions away before calling.
    CapsuleSweep callback(*this, filters, motion.normalized());
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + motion);
    for (btCollisionWorld* world : m_Manager.Worlds())
        world->convexSweepTest(&capsule, start, end, callback, 0.0f);
    hit = callback.Hit();
    return hit.shape != nullptr;
}

bool CapsuleControllerImpl::SweepMove(btVector3& pos, const btVector3& motion, const PxControllerFilters& filters,
                                      std::vector<TouchRecord>& touches, SweptHit& hit)
{
    const btScalar length = motion.length();
    // Too short to sweep: position, touches and hit all stay as they were, and the pass counts as
    // not blocked.
    if (length < kSmallestMotion)
        return false;
    if (!Sweep(pos, motion, filters, hit))
    {
        pos += motion;
        return false;
    }
    const btVector3 direction = motion / length;
    // Stops just short of the surface so that the next sweep does not start in contact. A fraction
    // of 0.5 over a length of 0.2 moves 0.099. The clamp keeps a hit nearer than the gap from
    // pushing the capsule backwards.
    pos += direction * std::max(btScalar(0.0f), hit.fraction * length - kSkin);
    touches.push_back(TouchRecord{hit.shape, hit.point, hit.normal, direction, length});
    return true;
}

// Sweeps, and at each hit turns the rest of the motion along the surface. Returns true if anything
// blocked it, even when the slide then used up the whole motion.
bool CapsuleControllerImpl::SlideMove(btVector3& pos, const btVector3& motion, const PxControllerFilters& filters,
                                      std::vector<TouchRecord>& touches)
{
    const btVector3 up = ToBullet(m_Up);
    btVector3 remaining = motion;
    bool blocked = false;
    for (int i = 0; i < kSlideIterations && remaining.length() > kSmallestMotion; ++i)
    {
        SweptHit hit;
        const btVector3 before = pos;
        if (!SweepMove(pos, remaining, filters, touches, hit))
            break;
        blocked = true;
        btVector3 normal = hit.normal;
        // A slope too steep to walk is treated as an upright wall: without the upward part of its
        // normal, the slide cannot carry the capsule up it. Walkable slopes keep their normal, so
        // the slide climbs them.
        if (normal.dot(up) > 0.0f && !Walkable(normal))
        {
            normal -= up * normal.dot(up);
            if (normal.length() < kSmallestMotion)
                break;
            normal.normalize();
        }
        // What this sweep did not cover, including the small gap left before the surface.
        const btVector3 left = remaining - (pos - before);
        // Takes out the part that runs into the surface. With (1, 0, 1) left and a wall normal of
        // (-1, 0, 0), the dot product is -1 and (0, 0, 1) remains.
        remaining = left - normal * left.dot(normal);
        // In a corner the second surface can turn the slide back against the motion asked for;
        // stopping there keeps the capsule from bouncing between the two.
        if (remaining.dot(motion) <= 0.0f)
            break;
    }
    return blocked;
}

// Works on a local position and leaves the controller and its actor alone, so move can call it
// again from the same start.
PxControllerCollisionFlags CapsuleControllerImpl::Attempt(const btVector3& start, const btVector3& disp,
                                                          btScalar stepUp, const PxControllerFilters& filters,
                                                          btVector3& end, std::vector<TouchRecord>& touches,
                                                          bool& steppedOntoSteep)
{
    const btVector3 up = ToBullet(m_Up);
    const btScalar vertical = disp.dot(up);
    const btVector3 side = disp - up * vertical;
    PxControllerCollisionFlags flags = 0;
    btVector3 pos = start;
    SweptHit hit;
    const btScalar rise = std::max(vertical, btScalar(0.0f)) + stepUp;
    // The flag is also set when only the step's lift met something, as under a low ceiling.
    if (rise > 0.0f && SweepMove(pos, up * rise, filters, touches, hit))
        flags |= PxControllerCollisionFlag::eCOLLISION_UP;
    // The height the step really gained, which a ceiling may have cut short; only this much is
    // given back on the way down. A step of 0.5 stopped by a ceiling after 0.2 gives 0.199.
    const btScalar lifted = std::min((pos - start).dot(up), stepUp);
    if (side.length() > kSmallestMotion && SlideMove(pos, side, filters, touches))
        flags |= PxControllerCollisionFlag::eCOLLISION_SIDES;
    // With a downward part of 0.1 and a lift of 0.199 the capsule sweeps down 0.299, so on level
    // ground it settles back rather than staying raised.
    const btScalar fall = std::max(-vertical, btScalar(0.0f)) + std::max(lifted, btScalar(0.0f));
    steppedOntoSteep = false;
    if (fall > 0.0f && SweepMove(pos, -up * fall, filters, touches, hit))
    {
        flags |= PxControllerCollisionFlag::eCOLLISION_DOWN;
        // A step is refused only if it was tried, left the capsule higher than it began, and both
        // the contact normal and the face behind it are too steep. The probe matters at a stair's
        // edge: the contact there may lean to 0.5, but the ray finds the flat top at 1.0 and the
        // step stands. It comes last because it casts rays.
        steppedOntoSteep = stepUp > 0.0f && (pos - start).dot(up) > kSkin && !Walkable(hit.normal) &&
                           !WalkableAt(hit.point, pos, hit.normal, filters);
    }
    end = pos;
    return flags;
}

void CapsuleControllerImpl::Report(const std::vector<TouchRecord>& touches)
{
    if (m_Report == nullptr)
        return;
    // Several passes can meet the same shape; only its first touch, in sweep order, is reported.
    std::vector<const ShapeImpl*> reported;
    for (const TouchRecord& touch : touches)
    {
        if (std::find(reported.begin(), reported.end(), touch.shape) != reported.end())
            continue;
        reported.push_back(touch.shape);
        PxRigidActor& actor = touch.shape->Actor().Owner();
        // Another controller is reported as a controller, with no shape hit for its capsule as
        // well.
        if (CapsuleControllerImpl* other = m_Manager.ControllerOf(actor))
        {
            PxControllersHit hit;
            hit.controller = this;
            hit.other = other;
            hit.worldPos = PxExtendedVec3(touch.point.x(), touch.point.y(), touch.point.z());
            hit.worldNormal = FromBullet(touch.normal);
            hit.dir = FromBullet(touch.direction);
            hit.length = touch.length;
            m_Report->onControllerHit(hit);
            continue;
        }
        PxControllerShapeHit hit;
        hit.controller = this;
        // Sweeps keep shapes const, while the hit hands out a mutable pointer.
        hit.shape = const_cast<ShapeImpl*>(touch.shape);
        hit.actor = &actor;
        hit.worldPos = PxExtendedVec3(touch.point.x(), touch.point.y(), touch.point.z());
        hit.worldNormal = FromBullet(touch.normal);
        hit.dir = FromBullet(touch.direction);
        hit.length = touch.length;
        m_Report->onShapeHit(hit);
    }
}

// Tries the move with the step and, if that ends on a steep surface, repeats it without. Only the
// final result is placed and reported.
PxControllerCollisionFlags CapsuleControllerImpl::move(const PxVec3& disp, PxReal minDist, PxReal,
                                                       const PxControllerFilters& filters, const PxObstacleContext*)
{
    const btVector3 motion = ToBullet(disp);
    // A non-finite or too short displacement leaves the controller in place, reports nothing and
    // returns no flags.
    if (!disp.isFinite() || motion.length() < minDist)
        return 0;
    const btVector3 up = ToBullet(m_Up);
    const btVector3 start = Centre();
    // Only level or downward motion with a sideways part gets the step: (0.1, -0.05, 0) does,
    // while a jump of (0.1, 0.2, 0) or a straight fall does not.
    const bool walks = (motion - up * motion.dot(up)).length() > kSmallestMotion && motion.dot(up) <= 0.0f;
    std::vector<TouchRecord> touches;
    btVector3 end;
    bool steppedOntoSteep = false;
    PxControllerCollisionFlags flags =
        Attempt(start, motion, walks ? m_StepOffset : 0.0f, filters, end, touches, steppedOntoSteep);
    if (steppedOntoSteep)
    {
        // The refused attempt's touches must not reach the report. Its flags and end are simply
        // overwritten.
        touches.clear();
        flags = Attempt(start, motion, 0.0f, filters, end, touches, steppedOntoSteep);
    }
    // Comes before the report, so a callback that asks for the position or the actor's pose sees
    // where the move ended.
    Place(end);
    Report(touches);
    return flags;
}

PxController* ControllerManagerImpl::createController(const PxCapsuleControllerDesc& desc)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxControllerManager::createController: desc.isValid() fails.");
        return nullptr;
    }
    PxPhysics& physics = m_Scene.getPhysics();
    const PxVec3 centre(static_cast<PxReal>(desc.position.x), static_cast<PxReal>(desc.position.y),
                        static_cast<PxReal>(desc.position.z));
    PxRigidDynamic* actor = physics.createRigidDynamic(PxTransform(centre, PxQuat()));
    if (actor == nullptr)
        return nullptr;
    // Set before the actor enters the scene, so it is never simulated there as a body that gravity
    // moves.
    actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    PxMaterial* material = desc.material;
    PxShape* shape = actor->createShape(PxCapsuleGeometry(desc.radius, desc.height * 0.5f), &material, 1,
                                        PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    // The actor is not in the scene or owned by a controller yet, so it has to be released here.
    if (shape == nullptr)
    {
        actor->release();
        return nullptr;
    }
    // Stands the capsule up inside an actor whose own rotation stays identity.
    shape->setLocalPose(PxTransform(PxVec3(), kUpright));
    m_Scene.addActor(*actor);
    auto* controller = New<CapsuleControllerImpl>(*this, desc, *actor, *shape);
    // From here on other controllers' sweeps recognise this actor, and the manager releases the
    // controller if nobody does so sooner.
    m_Controllers.push_back(controller);
    return controller;
}
}  // namespace
}  // namespace kit

bool PxCapsuleControllerDesc::isValid() const
{
    // A NaN in a field compared here fails its comparison, so it is refused too. With a radius of
    // 0.3 and a height of 1, the step offset may be at most 1.6.
    return getType() == PxControllerShapeType::eCAPSULE && scaleCoeff >= 0.0f && volumeGrowth >= 1.0f &&
           density >= 0.0f && slopeLimit >= 0.0f && stepOffset >= 0.0f && contactOffset > 0.0f && material != nullptr &&
           radius > 0.0f && height > 0.0f && stepOffset <= height + 2.0f * radius;
}

// The caller ends the manager with release, which frees it by the Delete that matches this New.
PxControllerManager* PxCreateControllerManager(PxScene& scene) { return kit::New<kit::ControllerManagerImpl>(scene); }

PxU32 PxGetControllerSweepCount() { return kit::g_SweepCount; }
}  // namespace physx
