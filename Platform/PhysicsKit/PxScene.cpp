// The scene over Bullet: membership, pair filtering through the shader,
// stepping through the CPU dispatcher, the combined friction and
// restitution of a contact by the two materials' modes, and the ray and
// overlap queries with their filters and hit buffers.
#include "Platform/PhysicsKit/ClothInternals.h"
#include "Platform/PhysicsKit/SceneImpl.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <utility>

#include "Runtime/Core/Assert.h"

namespace physx
{
namespace kit
{
// Marks the collision objects that are the kit's shapes, since Bullet's
// combine callbacks are the process's and see every world's objects.
constexpr int kKitShapeMarker = 0x50785368;

// The marker is compared before the user pointer is cast, because that pointer may be of another
// type on objects which AddShape did not mark. A null object gives null.
const ShapeImpl* KitShapeOf(const btCollisionObject* object)
{
    return object != nullptr && object->getUserIndex() == kKitShapeMarker
               ? static_cast<const ShapeImpl*>(object->getUserPointer())
               : nullptr;
}

namespace
{
// Extra length that ReachOfRay adds, so a ray ends clearly beyond the far corner of the world's
// bounds.
constexpr float kRayReachMargin = 1.0f;
// Manifold points closer than this count as touching.
constexpr float kContactReportDistance = 0.01f;

// A shape's material; for a body, its first simulation shape's.
const PxMaterial* MaterialOf(const btCollisionObject* object)
{
    // One Bullet object stands for all shapes of a body, so its contacts take the material of the
    // first simulation shape, whichever shape was hit. The result is null for objects that are not
    // the kit's and for bodies without such a shape.
    if (const ShapeImpl* shape = KitShapeOf(object))
        return shape->Material();
    if (const PxRigidDynamic* body = KitBodyOf(object))
        for (const ShapeImpl* shape : CoreOf(*body).Shapes())
            if (shape->getFlags() & PxShapeFlag::eSIMULATION_SHAPE)
                return shape->Material();
    return nullptr;
}

// For 0.2 and 0.6 the minimum is 0.2, the product 0.12, the maximum 0.6 and the average, which is
// the default, 0.4.
float Combine(float a, float b, PxCombineMode::Enum mode)
{
    switch (mode)
    {
    case PxCombineMode::eMIN:
        return std::min(a, b);
    case PxCombineMode::eMULTIPLY:
        return a * b;
    case PxCombineMode::eMAX:
        return std::max(a, b);
    default:
        return 0.5f * (a + b);
    }
}

// The getters are template arguments because Bullet's callbacks are plain function pointers that
// cannot carry state; each instantiation is one callback.
template <PxReal (PxMaterial::*Value)() const, PxCombineMode::Enum (PxMaterial::*Mode)() const>
btScalar CombineMaterials(const btCollisionObject* body0, const btCollisionObject* body1)
{
    const PxMaterial* material0 = MaterialOf(body0);
    const PxMaterial* material1 = MaterialOf(body1);
    // Objects without a kit material get the plain product of Bullet's own coefficients. The
    // getter itself tells which of the two properties is being combined.
    if (material0 == nullptr || material1 == nullptr)
        return Value == &PxMaterial::getRestitution ? body0->getRestitution() * body1->getRestitution()
                                                    : body0->getFriction() * body1->getFriction();
    const PxMaterial& a = *material0;
    const PxMaterial& b = *material1;
    // When the materials ask for different modes, the larger enumerator wins. This and the
    // symmetric formulas make the result independent of the order of the bodies.
    return Combine((a.*Value)(), (b.*Value)(), std::max((a.*Mode)(), (b.*Mode)()));
}

// These pointers are shared by the whole process. Each scene's constructor sets them again to the
// same functions, so the number of scenes makes no difference. Friction comes from the materials'
// dynamic coefficient.
void InstallCombineCallbacks()
{
    gCalculateCombinedFrictionCallback =
        &CombineMaterials<&PxMaterial::getDynamicFriction, &PxMaterial::getFrictionCombineMode>;
    gCalculateCombinedRestitutionCallback =
        &CombineMaterials<&PxMaterial::getRestitution, &PxMaterial::getRestitutionCombineMode>;
}

// Whether two objects touch or overlap.
struct AnyContact final : btCollisionWorld::ContactResultCallback
{
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet also reports points that are still slightly apart, so the distance is checked;
        // once one point touches, later ones cannot undo the answer.
        found = found || point.getDistance() <= 0.0f;
        return 0.0f;
    }
};

// Installed on the simulation broadphase, where it takes the place of Bullet's own group and mask
// test when pairs are created. The decision itself is the scene's, in FilterBodyPair.
class PairFilter final : public btOverlapFilterCallback
{
public:
    explicit PairFilter(SceneImpl& scene) : m_Scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        auto* object0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
        auto* object1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
        PxRigidDynamic* body0 = KitBodyOf(object0);
        PxRigidDynamic* body1 = KitBodyOf(object1);
        // Shapes' own objects in this world are static: two of them never
        // meet.
        if (body0 == nullptr && body1 == nullptr)
            return false;
        return m_Scene.FilterBodyPair(object0, body0, object1, body1);
    }

private:
    SceneImpl& m_Scene;
};

// What a query asks of every shape before the exact test.
struct QueryRules
{
    // The rules live for one query call and refer to the caller's filter data without copying it.
    const PxQueryFilterData& filterData;
    PxQueryFilterCallback* filterCall;
    PxQueryHitType::Enum defaultType;

    // The cheap flag and word tests come first, so the user's callback is asked only about shapes
    // that pass them. The callback may also change hitFlags, which the caller therefore passes as
    // a copy per shape.
    PxQueryHitType::Enum PreFilter(const ShapeImpl& shape, PxHitFlags& hitFlags) const
    {
        if (!(shape.getFlags() & PxShapeFlag::eSCENE_QUERY_SHAPE))
            return PxQueryHitType::eNONE;
        const bool isStatic = shape.Actor().Owner().getType() == PxActorType::eRIGID_STATIC;
        if (!(filterData.flags & (isStatic ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC)))
            return PxQueryHitType::eNONE;
        const PxFilterData& asked = filterData.data;
        // All zero words mean that no data filter is wanted. Otherwise one common bit in the same
        // word is enough: asked word0 = 6 against own word0 = 2 passes, while a bit shared between
        // word0 and word1 does not count.
        if (asked.word0 | asked.word1 | asked.word2 | asked.word3)
        {
            const PxFilterData own = shape.getQueryFilterData();
            if (((asked.word0 & own.word0) | (asked.word1 & own.word1) | (asked.word2 & own.word2) |
                 (asked.word3 & own.word3)) == 0)
                return PxQueryHitType::eNONE;
        }
        PxQueryHitType::Enum type = defaultType;
        // The callback's answer replaces the default type altogether, so it can turn a block into
        // a touch or the reverse.
        if ((filterData.flags & PxQueryFlag::ePREFILTER) && filterCall != nullptr)
            type = filterCall->preFilter(asked, &shape, &shape.Actor().Owner(), hitFlags);
        return Demote(type);
    }

    // Runs after the exact test, with the hit filled in. An answer of eNONE is possible here too,
    // and HitCollector::Add then drops the hit.
    PxQueryHitType::Enum PostFilter(const PxQueryHit& hit, PxQueryHitType::Enum type) const
    {
        if ((filterData.flags & PxQueryFlag::ePOSTFILTER) && filterCall != nullptr)
            type = filterCall->postFilter(filterData.data, hit);
        return Demote(type);
    }

    // Applied after both callbacks, since either may answer eBLOCK in a query that was told to
    // have no blocks.
    PxQueryHitType::Enum Demote(PxQueryHitType::Enum type) const
    {
        return type == PxQueryHitType::eBLOCK && (filterData.flags & PxQueryFlag::eNO_BLOCK) ? PxQueryHitType::eTOUCH
                                                                                             : type;
    }
};

// Collects hits into a callback: the nearest block, and touches handed
// over whenever the buffer is full.
template <class Hit> class HitCollector
{
public:
    // The caller's buffer may still hold an earlier query's outcome, so it is reset before
    // anything is collected.
    explicit HitCollector(PxHitCallback<Hit>& callback) : m_Callback(callback)
    {
        m_Callback.hasBlock = false;
        m_Callback.nbTouches = 0;
    }
    bool Stopped() const { return m_Stopped; }
    // The distance beyond which hits no longer count.
    float Limit(float maximum) const { return m_Callback.hasBlock ? BlockDistance() : maximum; }

    void Add(const Hit& hit, PxQueryHitType::Enum type)
    {
        if (type == PxQueryHitType::eBLOCK)
        {
            // Only a strictly nearer hit replaces the block, so the first one found wins a tie.
            // Overlap hits all have distance zero, and their first block stays.
            if (!m_Callback.hasBlock || DistanceOf(hit) < BlockDistance())
            {
                m_Callback.block = hit;
                m_Callback.hasBlock = true;
            }
            return;
        }
        // Hits of type eNONE end here, as do touches when the caller gave no room for them.
        if (type != PxQueryHitType::eTOUCH || m_Callback.maxNbTouches == 0 || m_Callback.touches == nullptr)
            return;
        m_Callback.touches[m_Callback.nbTouches++] = hit;
        if (m_Callback.nbTouches == m_Callback.maxNbTouches)
        {
            const PxU32 count = m_Callback.nbTouches;
            // A refusal leaves the count as it is, so the last batch remains readable in the
            // buffer, and m_Stopped keeps Finish from handing the same batch over again.
            if (!m_Callback.processTouches(m_Callback.touches, count))
                m_Stopped = true;
            else
                m_Callback.nbTouches = 0;
        }
    }

    // Must be called once the broadphases have been walked: it trims and delivers the touches
    // still buffered, then closes the query. Batches already given to processTouches are past
    // recall and are not trimmed.
    bool Finish()
    {
        if (m_Callback.hasBlock)
        {
            // Touches behind the block are hidden by it.
            PxU32 kept = 0;
            // Packs the array in place, which works because kept never passes i. With a block at
            // 6, touches at 3, 8 and 5 become 3 and 5.
            for (PxU32 i = 0; i < m_Callback.nbTouches; ++i)
                if (DistanceOf(m_Callback.touches[i]) <= BlockDistance())
                    m_Callback.touches[kept++] = m_Callback.touches[i];
            m_Callback.nbTouches = kept;
        }
        if (!m_Stopped && m_Callback.nbTouches > 0)
            m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches);
        m_Callback.finalizeQuery();
        return m_Callback.hasAnyHits();
    }

private:
    // Overlap hits have no distance. Zero for all of them means that no touch is ever behind a
    // block.
    static float DistanceOf(const Hit& hit)
    {
        if constexpr (std::is_base_of_v<PxRaycastHit, Hit>)
            return hit.distance;
        else
            return 0.0f;
    }
    float BlockDistance() const { return DistanceOf(m_Callback.block); }

    PxHitCallback<Hit>& m_Callback;
    bool m_Stopped = false;
};

// The broadphase offers shapes whose bounds the ray crosses; process then runs the filter, the
// exact test, the second filter and the collector. One object serves both broadphases of a
// raycast, so the block found in the first shortens the search in the second.
class RayQuery final : public btBroadphaseRayCallback
{
public:
    RayQuery(const PxVec3& origin, const PxVec3& direction, float distance, PxHitFlags hitFlags,
             const QueryRules& rules, HitCollector<PxRaycastHit>& collector)
        : m_Origin(origin), m_Direction(direction), m_Distance(distance), m_HitFlags(hitFlags), m_Rules(rules),
          m_Collector(collector)
    {}

    // Fills the fields that Bullet's tree walk reads, so it must run before rayTest, and the two
    // ends must differ for the direction to exist. From the origin to (0, 0, -4) the inverse is
    // (large, large, -1), the Z sign is set and the maximum is 4.
    void SetSegment(const btVector3& from, const btVector3& to)
    {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Tested at every call, because the walk of the second broadphase starts anew with the
        // same collector after the first was stopped.
        if (m_Collector.Stopped())
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ShapeImpl* shape = KitShapeOf(object);
        // The simulation world also holds the bodies' own objects. They are skipped here, as a
        // body's shapes are met one by one in the query world.
        if (shape == nullptr)
            return true;
        PxHitFlags hitFlags = m_HitFlags;
        const PxQueryHitType::Enum type = m_Rules.PreFilter(*shape, hitFlags);
        if (type == PxQueryHitType::eNONE)
            return true;
        PxRaycastHit hit;
        // The reach shrinks to the nearest block so far, so shapes wholly behind it cost no
        // further work.
        if (!RaycastGeometry(m_Origin, m_Direction, shape->Geometry().any(), shape->WorldPose(),
                             m_Collector.Limit(m_Distance), hit, &const_cast<ShapeImpl*>(shape)->Object()))
            return true;
        hit.shape = const_cast<ShapeImpl*>(shape);
        hit.actor = &shape->Actor().Owner();
        // The hit reports only those of the wanted flags that name a field of a ray hit.
        hit.flags = hitFlags & (PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE | PxHitFlag::eUV);
        m_Collector.Add(hit, m_Rules.PostFilter(hit, type));
        return true;
    }

private:
    PxVec3 m_Origin;
    PxVec3 m_Direction;
    float m_Distance;
    PxHitFlags m_HitFlags;
    const QueryRules& m_Rules;
    HitCollector<PxRaycastHit>& m_Collector;
};

// Works as RayQuery does, but the exact test is a contact test between the probe and the
// candidate.
class OverlapQuery final : public btBroadphaseAabbCallback
{
public:
    OverlapQuery(btCollisionWorld& world, btCollisionObject& probe, const QueryRules& rules,
                 HitCollector<PxOverlapHit>& collector)
        : m_World(world), m_Probe(probe), m_Rules(rules), m_Collector(collector)
    {}

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (m_Collector.Stopped())
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ShapeImpl* shape = KitShapeOf(object);
        if (shape == nullptr)
            return true;
        PxHitFlags hitFlags = 0;
        const PxQueryHitType::Enum type = m_Rules.PreFilter(*shape, hitFlags);
        // The filter is asked first because the contact test is the costly part.
        if (type == PxQueryHitType::eNONE || !Touches(*object))
            return true;
        PxOverlapHit hit;
        hit.shape = const_cast<ShapeImpl*>(shape);
        hit.actor = &shape->Actor().Owner();
        m_Collector.Add(hit, m_Rules.PostFilter(hit, type));
        return true;
    }

private:
    bool Touches(btCollisionObject& object) const
    {
        AnyContact contact;
        // The probe belongs to no world; contactPairTest takes the two objects directly, so it
        // also serves candidates from the query world.
        m_World.contactPairTest(&m_Probe, &object, contact);
        return contact.found;
    }

    btCollisionWorld& m_World;
    btCollisionObject& m_Probe;
    const QueryRules& m_Rules;
    HitCollector<PxOverlapHit>& m_Collector;
};
}  // namespace

// The closest shape a body's swept sphere meets, of those the pair filter
// keeps for the body; shapes without contact response are passed through.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweepCallback(btCollisionObject& body, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
        : ClosestConvexResultCallback(from, to), m_Body(body), m_Pairs(pairs)
    {}
    // The last test leads through the pair cache to PairFilter and FilterBodyPair, which asks for
    // the continuous detection flag while the scene is sweeping. The body must be excluded by
    // hand, as its own bounds lie on the path.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &m_Body && other->hasContactResponse() && ClosestConvexResultCallback::needsCollision(proxy) &&
               m_Pairs.needsBroadphaseCollision(proxy, m_Body.getBroadphaseHandle());
    }

private:
    btCollisionObject& m_Body;
    btOverlappingPairCache& m_Pairs;
};

// Bullet's world with the kit's continuous detection: after integration, a body that
// moved farther than its motion threshold sweeps its sphere from where it
// was, and stops where the sphere first meets a shape whose pair asks for
// continuous detection.
class SweepingWorld final : public btDiscreteDynamicsWorld
{
public:
    SweepingWorld(SceneImpl& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
    {}

protected:
    // Bullet's predictive contacts for fast convex bodies would stop them at
    // pairs the kit's sweep refuses; the sweep is the one continuous test.
    void createPredictiveContacts(btScalar) override {}

    // The order is fixed: note where fast bodies start, switch Bullet's own sweep off, integrate,
    // switch the thresholds back on, then sweep.
    void integrateTransforms(btScalar timeStep) override
    {
        m_Starts.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Sleeping and kinematic bodies are left out, as are those whose threshold is zero,
            // which stands for no continuous detection.
            if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdMotionThreshold() > 0.0f)
                m_Starts.push_back({body, body->getWorldTransform(), body->getCcdMotionThreshold()});
        }
        // Bullet would sweep a body of one convex shape itself, without the
        // kit's pair filter; with its threshold off for the integration
        // only the sweep below decides.
        for (const SweepStart& start : m_Starts)
            start.body->setCcdMotionThreshold(0.0f);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        // The thresholds have to be back before the sweeps, because Sweep compares the distance
        // moved with the body's threshold.
        for (const SweepStart& start : m_Starts)
            start.body->setCcdMotionThreshold(start.threshold);
        // While this is set, FilterBodyPair keeps only pairs that ask for continuous detection. It
        // must be cleared afterwards, or ordinary pairs would be refused in the next step.
        m_Scene.SetSweeping(true);
        for (const SweepStart& start : m_Starts)
            Sweep(*start.body, start.pose, timeStep);
        m_Scene.SetSweeping(false);
    }

private:
    void Sweep(btRigidBody& body, const btTransform& start, btScalar timeStep)
    {
        const btTransform end = body.getWorldTransform();
        // Squares are compared to avoid a root: with a threshold of 0.5, a move of 0.4 gives 0.16
        // against 0.25 and needs no sweep.
        if ((end.getOrigin() - start.getOrigin()).length2() <= body.getCcdSquareMotionThreshold())
            return;
        btSphereShape sphere(body.getCcdSweptSphereRadius());
        SweepCallback callback(body, start.getOrigin(), end.getOrigin(), *getBroadphase()->getOverlappingPairCache());
        // A new callback starts with Bullet's default group and mask, so the body's own are copied
        // for the base class test in needsCollision.
        callback.m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
        callback.m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
        // Both ends share one basis, since turning a sphere changes nothing and the sweep is
        // purely linear.
        const btTransform from(start.getBasis(), start.getOrigin());
        const btTransform to(start.getBasis(), end.getOrigin());
        convexSweepTest(&sphere, from, to, callback, getDispatchInfo().m_allowedCcdPenetration);
        if (!callback.hasHit() || !(callback.m_closestHitFraction < 1.0f))
            return;
        btTransform stopped;
        // The body goes back to its start and is integrated again for part of the step, so its
        // rotation is cut short as well. A fraction of 0.25 in a step of 0.02 s moves it for 0.005
        // s. The prediction starts from the world transform, hence the reset first.
        body.setWorldTransform(start);
        body.predictIntegratedTransform(timeStep * callback.m_closestHitFraction, stopped);
        body.proceedToTransform(stopped);
    }

    // What a body was like before integration; the entries are rebuilt at each step.
    struct SweepStart
    {
        btRigidBody* body;
        btTransform pose;
        btScalar threshold;
    };

    SceneImpl& m_Scene;
    std::vector<SweepStart> m_Starts;
};

// There are two worlds: the simulation world holds the bodies and the static shapes, and the query
// world holds the shapes of dynamic actors. They share the dispatcher and the configuration, and
// the query world's null pair cache keeps no pairs.
SceneImpl::SceneImpl(PhysicsImpl& physics, const PxSceneDesc& desc)
    : m_Physics(physics), m_Gravity(desc.gravity), m_BounceThreshold(desc.bounceThresholdVelocity), m_Flags(desc.flags),
      m_FilterShader(desc.filterShader), m_Dispatcher(desc.cpuDispatcher),
      m_EventCallback(desc.simulationEventCallback), m_WakeCounter(desc.wakeCounterResetValue),
      m_Configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_CollisionDispatcher(std::make_unique<btCollisionDispatcher>(m_Configuration.get())),
      m_Broadphase(std::make_unique<btDbvtBroadphase>()),
      m_Solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_World(std::make_unique<SweepingWorld>(*this, m_CollisionDispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                              m_Configuration.get())),
      m_PairFilter(std::make_unique<PairFilter>(*this)), m_QueryPairs(std::make_unique<btNullPairCache>()),
      m_QueryBroadphase(std::make_unique<btDbvtBroadphase>(m_QueryPairs.get())),
      m_QueryWorld(std::make_unique<btCollisionWorld>(m_CollisionDispatcher.get(), m_QueryBroadphase.get(),
                                                      m_Configuration.get()))
{
    InstallCombineCallbacks();
    // Pairs are found as objects move beyond their fattened bounds, so
    // bodies at rest cost the pair search nothing. Bullet drops pairs whose
    // bounds parted only a tenth at a time while it keeps processing them,
    // so bodies join the world where they are, and a placed static shape
    // leaves its pairs behind (UpdateShapeBounds).
    m_Broadphase->m_deferedcollide = false;
    m_World->setGravity(ToBullet(m_Gravity));
    // Set before any object can join, so no pair is created without passing through the filter.
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_PairFilter.get());
    // The query objects pair with nothing, so moving them searches nothing.
    m_QueryBroadphase->m_deferedcollide = true;
    CountScene(1);
}

// A running step is waited for first, since it uses the lists and worlds taken apart here; its
// pending events are still delivered. Actors and cloths are detached, not destroyed, and each
// removal shortens its list, which ends the loops.
SceneImpl::~SceneImpl()
{
    fetchResults(true);
    while (!m_Actors.empty())
        removeActor(*m_Actors.back(), false);
    while (!m_Cloths.empty())
        removeActor(*m_Cloths.back());
    CountScene(-1);
}

void SceneImpl::release() { Delete(this); }

PxPhysics& SceneImpl::getPhysics() { return reinterpret_cast<PxPhysics&>(m_Physics); }

// An actor belongs to one scene at a time, and adding it twice is reported and ignored. The step
// walks m_Actors without a lock, so actors may be added or removed only while no step runs.
void SceneImpl::addActor(PxRigidActor& actor)
{
    ActorCore& core = CoreOf(actor);
    if (core.Scene() != nullptr)
        return PX_KIT_INVALID_PARAMETER(
            "PxScene::addActor(): Actor already assigned to a scene. Call will be ignored!");
    core.SetScene(this);
    m_Actors.push_back(&actor);
    for (ShapeImpl* shape : core.Shapes())
        AddShape(*shape);
    if (PxRigidDynamic* body = actor.is<PxRigidDynamic>())
        AttachBody(*body);
}

// The joints go first, while the body is still in the world, then the body and its shapes. The
// actor's scene is cleared last. Safe to reach from an event handler in fetchResults, because
// RemoveShape allows for changes still being delivered.
void SceneImpl::removeActor(PxRigidActor& actor, bool)
{
    ActorCore& core = CoreOf(actor);
    if (core.Scene() != this)
        return PX_KIT_INVALID_PARAMETER(
            "PxScene::removeActor(): Actor is not assigned to this scene. Call will be ignored!");
    RemoveJointsOf(actor);
    if (PxRigidDynamic* body = actor.is<PxRigidDynamic>())
        DetachBody(*m_World, *body);
    for (ShapeImpl* shape : core.Shapes())
        RemoveShape(*shape);
    std::erase(m_Actors, &actor);
    core.SetScene(nullptr);
}

namespace
{
// Any rigid actor that is not static counts as dynamic.
bool IsSelected(const PxRigidActor& actor, PxU32 typeSelection)
{
    const PxU32 bit = actor.getType() == PxActorType::eRIGID_STATIC ? PxActorTypeSelectionFlag::eRIGID_STATIC
                                                                    : PxActorTypeSelectionFlag::eRIGID_DYNAMIC;
    return (typeSelection & bit) != 0;
}
}  // namespace

PxU32 SceneImpl::getNbActors(PxU32 typeSelection) const
{
    const PxU32 cloths =
        (typeSelection & PxActorTypeSelectionFlag::eCLOTH) != 0 ? static_cast<PxU32>(m_Cloths.size()) : 0;
    return cloths + static_cast<PxU32>(
                        std::count_if(m_Actors.begin(), m_Actors.end(), [typeSelection](const PxRigidActor* actor) {
                            return IsSelected(*actor, typeSelection);
                        }));
}

void SceneImpl::addActor(PxCloth& cloth)
{
    auto& impl = static_cast<ClothImpl&>(cloth);
    if (impl.Scene() != nullptr)
        return PX_KIT_INVALID_PARAMETER("PxScene::addActor: cloth already belongs to a scene");
    impl.SetScene(this);
    m_Cloths.push_back(&impl);
}

void SceneImpl::removeActor(PxCloth& cloth)
{
    auto& impl = static_cast<ClothImpl&>(cloth);
    const auto found = std::find(m_Cloths.begin(), m_Cloths.end(), &impl);
    if (found == m_Cloths.end())
        return PX_KIT_INVALID_PARAMETER("PxScene::removeActor: cloth is not in this scene");
    m_Cloths.erase(found);
    impl.SetScene(nullptr);
}

PxU32 SceneImpl::getActors(PxU32 typeSelection, PxCloth** buffer, PxU32 bufferSize, PxU32 startIndex) const
{
    // The index is tested first because the unsigned subtraction below would wrap. With 5 cloths,
    // a start of 3 and room for 10, two are written.
    if ((typeSelection & PxActorTypeSelectionFlag::eCLOTH) == 0 || startIndex >= m_Cloths.size())
        return 0;
    const PxU32 written = std::min(bufferSize, static_cast<PxU32>(m_Cloths.size()) - startIndex);
    std::copy_n(m_Cloths.begin() + startIndex, written, buffer);
    return written;
}

PxU32 SceneImpl::getActors(PxU32 typeSelection, PxRigidActor** buffer, PxU32 bufferSize, PxU32 startIndex) const
{
    PxU32 seen = 0;
    PxU32 written = 0;
    for (PxRigidActor* actor : m_Actors)
    {
        // The start index counts selected actors only: seen is not raised for an actor of another
        // type, because the first condition already ends the test.
        if (!IsSelected(*actor, typeSelection) || seen++ < startIndex)
            continue;
        if (written == bufferSize)
            break;
        buffer[written++] = actor;
    }
    return written;
}

void SceneImpl::setGravity(const PxVec3& gravity)
{
    // A rejected value leaves the former gravity in force, both here and in Bullet's world.
    if (!gravity.isFinite())
        return PX_KIT_INVALID_PARAMETER("PxScene::setGravity(): invalid float");
    m_Gravity = gravity;
    m_World->setGravity(ToBullet(gravity));
}

// Zero, negative and non-finite values are reported and the former threshold stays.
void SceneImpl::setBounceThresholdVelocity(PxReal velocity)
{
    if (!IsFinite(velocity) || velocity <= 0.0f)
        return PX_KIT_INVALID_PARAMETER(
            "PxScene::setBounceThresholdVelocity(): threshold value has to be in (0, PX_MAX_F32)!");
    m_BounceThreshold = velocity;
}

// Client 0 is the only one supported; the getter answers null for others.
void SceneImpl::setSimulationEventCallback(PxSimulationEventCallback* callback, PxU32 client)
{
    if (client != 0)
        return PX_KIT_INVALID_PARAMETER("PxScene::setSimulationEventCallback(): invalid client");
    m_EventCallback = callback;
}

PxSimulationEventCallback* SceneImpl::getSimulationEventCallback(PxU32 client) const
{
    return client == 0 ? m_EventCallback : nullptr;
}

// Preparation happens on the caller's thread, and the step itself runs as a task. Each accepted
// call has to be followed by fetchResults, which waits for the step and delivers its events.
void SceneImpl::simulate(PxReal elapsedTime, PxBaseTask* completionTask)
{
    if (!IsFinite(elapsedTime) || elapsedTime <= 0.0f)
        return PX_KIT_INVALID_PARAMETER("PxScene::simulate: The elapsed time must be positive!");
    // The state the step reads must not be prepared again under a running step, so a second call
    // is refused before anything is changed.
    if (m_Simulating.load())
        return ReportError(
            PxErrorCode::eINVALID_OPERATION, __FILE__, __LINE__,
            "PxScene::simulate: Simulation is still processing last simulate call, you should call fetchResults()!");
    m_StepTime = elapsedTime;
    // Has to precede the step, which compares its touches with the last ones; a removed shape
    // would otherwise be reported as a lost touch through a dead pointer.
    ForgetRemovedTouches();
    PrepareBodies();
    PrepareJoints(*this, *m_World, m_StepTime);
    m_Completion = completionTask;
    // The flag and the completion task are set before the task is submitted, since a worker may
    // finish the step before submitTask returns.
    m_Simulating.store(true);
    if (m_Dispatcher != nullptr)
        m_Dispatcher->submitTask(m_StepTask);
    else
    {
        // Without a dispatcher the step runs right here, and its results are ready when simulate
        // returns.
        m_StepTask.run();
        m_StepTask.release();
    }
}

void SceneImpl::Step()
{
    // Zero substeps make Bullet take one step of exactly the given length, instead of cutting the
    // time into fixed pieces and carrying a remainder.
    m_World->stepSimulation(m_StepTime, 0, m_StepTime);
    CollectJoints(*this, m_BrokenJoints);
    for (PxRigidActor* actor : m_Actors)
        if (PxRigidDynamic* body = actor->is<PxRigidDynamic>())
            CollectBody(*body, m_StepTime);
    // Cloths are stepped by the kit rather than by Bullet's world, so the scene's gravity is
    // handed to them directly.
    for (ClothImpl* cloth : m_Cloths)
        cloth->Step(m_StepTime, m_Gravity);
    FindTriggerChanges();
    FindContactChanges();
}

void SceneImpl::FinishStep()
{
    MOXEL_ASSERT(m_Simulating.load(std::memory_order_relaxed));
    // Read before the flag drops: from then on fetchResults returns and the
    // scene, with its step task, may be freed.
    PxBaseTask* completion = std::exchange(m_Completion, nullptr);
    // Copied for the same reason as the completion task: no member may be touched after the flag
    // is cleared.
    PxCpuDispatcher* dispatcher = m_Dispatcher;
    // The release store pairs with the acquire loads in fetchResults, so a thread that sees the
    // flag down also sees everything the step wrote.
    m_Simulating.store(false, std::memory_order_release);
    if (completion == nullptr)
        return;
    if (dispatcher != nullptr)
        dispatcher->submitTask(*completion);
    else
    {
        completion->run();
        completion->release();
    }
}

// Without block it returns false while a step is running; with it the caller yields until the step
// ends. Event handlers run on the calling thread, and calling it with no step pending simply
// returns true.
bool SceneImpl::fetchResults(bool block)
{
    if (!block && m_Simulating.load(std::memory_order_acquire))
        return false;
    while (m_Simulating.load(std::memory_order_acquire))
        std::this_thread::yield();
    if (!m_BrokenJoints.empty())
    {
        std::vector<PxConstraintInfo> broken;
        // Taken out of the member first, so the list is already empty while the handler runs.
        broken.swap(m_BrokenJoints);
        if (m_EventCallback != nullptr)
            m_EventCallback->onConstraintBreak(broken.data(), static_cast<PxU32>(broken.size()));
    }
    // A handler may remove shapes that later changes name: the lists stay in
    // place, indexed, and RemoveShape empties those changes meanwhile.
    m_DeliveringChanges = true;
    // The callback is tested at each turn because a handler may replace or clear it; changes left
    // over after that are dropped by the clear below.
    for (size_t i = 0; i < m_ContactChanges.size() && m_EventCallback != nullptr; ++i)
    {
        ContactChange& change = m_ContactChanges[i];
        if (change.pair.shapes[0] == nullptr)
            continue;
        // The points are owned by the change itself, so the pointer given to the handler is good
        // only during the call.
        change.pair.points = change.points.data();
        change.pair.pointCount = static_cast<PxU32>(change.points.size());
        PxContactPairHeader header;
        header.actors[0] = change.pair.shapes[0]->getActor();
        header.actors[1] = change.pair.shapes[1]->getActor();
        m_EventCallback->onContact(header, &change.pair, 1);
    }
    m_ContactChanges.clear();
    for (size_t i = 0; i < m_TriggerChanges.size() && m_EventCallback != nullptr; ++i)
    {
        // The handler gets a copy, so a shape removal that empties the list's entry does not alter
        // the pair it is reading.
        PxTriggerPair pair = m_TriggerChanges[i];
        if (pair.triggerShape != nullptr)
            m_EventCallback->onTrigger(&pair, 1);
    }
    m_TriggerChanges.clear();
    m_DeliveringChanges = false;
    return true;
}

// An exact test on two objects taken directly, so the trigger and the other shape may be filed in
// different worlds.
bool SceneImpl::Overlaps(ShapeImpl& trigger, ShapeImpl& other)
{
    AnyContact contact;
    m_World->contactPairTest(&trigger.Object(), &other.Object(), contact);
    return contact.found;
}

// Turns Bullet's view of a contact into a kit shape: a static object is the shape itself, while
// for a body the child index selects among its compound shapes.
ShapeImpl* SceneImpl::ContactShape(const btCollisionObject* object, int childIndex) const
{
    if (const ShapeImpl* shape = KitShapeOf(object))
        return const_cast<ShapeImpl*>(shape);
    if (PxRigidDynamic* body = KitBodyOf(object))
    {
        const std::vector<ShapeImpl*>& shapes = BodyOf(*body).compoundShapes;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < shapes.size())
            return shapes[static_cast<size_t>(childIndex)];
        // An index outside the list is accepted for a body of one shape, where there is no doubt
        // which was hit. With several shapes the result is null and the point is left out.
        return shapes.size() == 1 ? shapes.front() : nullptr;
    }
    return nullptr;
}

// Gathers this step's touching pairs from Bullet's manifolds, compares them with the previous
// step's set to tell found, persisting and lost touches, and then keeps the new set for the next
// comparison.
void SceneImpl::FindContactChanges()
{
    constexpr PxPairFlags kReported =
        PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST;
    // Keyed by the ordered pair, so points from several manifolds between the same two shapes come
    // together in one report.
    std::map<ShapePair, std::vector<PxContactPairPoint>> touching;
    btDispatcher& dispatcher = *m_World->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (KitBodyOf(manifold.getBody0()) == nullptr && KitBodyOf(manifold.getBody1()) == nullptr)
            continue;
        for (int p = 0; p < manifold.getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // The limit is a little above zero so that a resting contact with a tiny gap does not
            // flicker: 0.005 counts as touching, 0.02 does not.
            if (point.getDistance() > kContactReportDistance)
                continue;
            ShapeImpl* shape0 = ContactShape(manifold.getBody0(), point.m_index0);
            ShapeImpl* shape1 = ContactShape(manifold.getBody1(), point.m_index1);
            if (shape0 == nullptr || shape1 == nullptr || !(getPairFlags(*shape0, *shape1) & kReported))
                continue;
            // Bullet's normal points from the second object to the first. It is turned round when
            // the key swaps the shapes, so the reported normal leads from the pair's second shape
            // to its first.
            const bool inOrder = Key(*shape0, *shape1).first == shape0;
            const btVector3 normal = inOrder ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            touching[Key(*shape0, *shape1)].push_back(
                PxContactPairPoint{FromBullet(point.getPositionWorldOnB()), FromBullet(normal)});
        }
    }
    const auto report = [this](const ShapePair& key, PxPairFlags event, std::vector<PxContactPairPoint> points) {
        // The flags are looked up at the time of the report. A pair whose filter answer was
        // forgotten has no flags, so its lost touch goes unreported.
        const PxPairFlags flags = getPairFlags(*key.first, *key.second);
        if (!(flags & event))
            return;
        ContactChange change;
        change.pair.shapes[0] = const_cast<PxShape*>(key.first);
        change.pair.shapes[1] = const_cast<PxShape*>(key.second);
        change.pair.events = event;
        if (flags & PxPairFlag::eNOTIFY_CONTACT_POINTS)
            change.points = std::move(points);
        m_ContactChanges.push_back(std::move(change));
    };
    std::set<ShapePair> touches;
    for (auto& [key, points] : touching)
    {
        touches.insert(key);
        report(key,
               m_ContactTouches.contains(key) ? PxPairFlag::eNOTIFY_TOUCH_PERSISTS : PxPairFlag::eNOTIFY_TOUCH_FOUND,
               std::move(points));
    }
    // Touches of the last step that are missing now are lost. There are no points to give for
    // them.
    for (const ShapePair& key : m_ContactTouches)
        if (!touches.contains(key))
            report(key, PxPairFlag::eNOTIFY_TOUCH_LOST, {});
    m_ContactTouches.swap(touches);
}

// Finds the shapes overlapping each trigger afresh at every step and reports only the differences
// from the previous step's set.
void SceneImpl::FindTriggerChanges()
{
    std::set<std::pair<PxShape*, PxShape*>> touches;
    for (PxRigidActor* actor : m_Actors)
    {
        for (ShapeImpl* trigger : CoreOf(*actor).Shapes())
        {
            if (!(trigger->getFlags() & PxShapeFlag::eTRIGGER_SHAPE))
                continue;
            btVector3 minimum, maximum;
            trigger->Object().getCollisionShape()->getAabb(trigger->Object().getWorldTransform(), minimum, maximum);
            // Candidates are gathered first and tested afterwards, so no filter or contact test
            // runs inside the broadphase walk.
            struct Candidates final : btBroadphaseAabbCallback
            {
                std::vector<ShapeImpl*> shapes;
                bool process(const btBroadphaseProxy* proxy) override
                {
                    if (const ShapeImpl* shape = KitShapeOf(static_cast<btCollisionObject*>(proxy->m_clientObject)))
                        shapes.push_back(const_cast<ShapeImpl*>(shape));
                    return true;
                }
            } candidates;
            // Static shapes are found in the simulation broadphase and shapes of dynamic actors in
            // the query one, so both are asked.
            m_Broadphase->aabbTest(minimum, maximum, candidates);
            // The second broadphase may hold outdated boxes for shapes that moved. After the first
            // trigger there is normally nothing left to renew.
            RefreshQueryBounds();
            m_QueryBroadphase->aabbTest(minimum, maximum, candidates);
            for (ShapeImpl* other : candidates.shapes)
            {
                // Triggers do not report each other.
                if (other == trigger || (other->getFlags() & PxShapeFlag::eTRIGGER_SHAPE))
                    continue;
                // The filter's answer is cached after its first use, so it is asked before the
                // costlier overlap test. It also refuses shapes of the same actor and pairs in
                // which neither is dynamic.
                if (FilterPair(*trigger, *other) && Overlaps(*trigger, *other))
                    touches.emplace(trigger, other);
            }
        }
    }
    for (const auto& pair : touches)
        if (!m_TriggerTouches.contains(pair))
            m_TriggerChanges.push_back(PxTriggerPair{pair.first, pair.second, PxPairFlag::eNOTIFY_TOUCH_FOUND});
    for (const auto& pair : m_TriggerTouches)
        if (!touches.contains(pair))
            m_TriggerChanges.push_back(PxTriggerPair{pair.first, pair.second, PxPairFlag::eNOTIFY_TOUCH_LOST});
    // Done after both comparisons, which need the old and the new set side by side.
    m_TriggerTouches.swap(touches);
}

// Ordering by address gives (a, b) and (b, a) the same key, so each pair has one filter answer and
// one touch entry.
SceneImpl::ShapePair SceneImpl::Key(const PxShape& a, const PxShape& b)
{
    return &a < &b ? ShapePair(&a, &b) : ShapePair(&b, &a);
}

// m_PairPartners lists for each shape those it has an answer with, so its entries in m_Pairs are
// found without walking the whole map. Both must change together: each answer is named in the
// lists of both its shapes.
void SceneImpl::ForgetPairsOf(const PxShape& shape)
{
    const auto found = m_PairPartners.find(&shape);
    if (found == m_PairPartners.end())
        return;
    for (const PxShape* partner : found->second)
    {
        m_Pairs.erase(Key(shape, *partner));
        const auto partners = m_PairPartners.find(partner);
        MOXEL_ASSERT(partners != m_PairPartners.end());
        // A partner is never the shape itself, because FilterPair refuses two shapes of one actor;
        // the list being walked is therefore not changed here.
        std::erase(partners->second, &shape);
        if (partners->second.empty())
            m_PairPartners.erase(partners);
    }
    m_PairPartners.erase(found);
}

// The removed shapes may be destroyed by now, so their addresses are only compared, never
// followed. A new shape that gets a reused address starts without the old one's touches.
void SceneImpl::ForgetRemovedTouches()
{
    if (m_RemovedShapes.empty())
        return;
    const auto removed = [this](const PxShape* a, const PxShape* b) {
        return m_RemovedShapes.contains(a) || m_RemovedShapes.contains(b);
    };
    std::erase_if(m_TriggerTouches, [&removed](const auto& pair) { return removed(pair.first, pair.second); });
    std::erase_if(m_ContactTouches, [&removed](const ShapePair& pair) { return removed(pair.first, pair.second); });
    m_RemovedShapes.clear();
}

// Answers whether two shapes may interact and remembers the answer, so the shader runs once for a
// pair until ForgetPairsOf drops it. A change of filter data takes effect only after that.
bool SceneImpl::FilterPair(ShapeImpl& shape0, ShapeImpl& shape1)
{
    if (&shape0.Actor() == &shape1.Actor())
        return false;
    const PxFilterObjectAttributes attributes0 = shape0.FilterAttributes();
    const PxFilterObjectAttributes attributes1 = shape1.FilterAttributes();
    if (!(attributes0 & kFilterObjectRigidDynamic) && !(attributes1 & kFilterObjectRigidDynamic))
        return false;
    const ShapePair key = Key(shape0, shape1);
    if (auto found = m_Pairs.find(key); found != m_Pairs.end())
        return found->second.kept;
    // These defaults stand when there is no shader; a shader receives them and may replace them.
    PxPairFlags pairFlags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT;
    PxFilterFlags filterFlags = PxFilterFlag::eDEFAULT;
    if (m_FilterShader != nullptr)
        filterFlags = m_FilterShader(attributes0, shape0.getSimulationFilterData(), attributes1,
                                     shape1.getSimulationFilterData(), pairFlags, nullptr, 0);
    // Killed and suppressed pairs are treated alike: both are refused, and stay refused until the
    // answer is forgotten.
    const bool kept = (filterFlags & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS)) == 0;
    // Refused pairs are stored too, with no flags, so they are not put to the shader again and
    // getPairFlags gives zero for them.
    m_Pairs.emplace(key, PairAnswer{kept, kept ? pairFlags : 0});
    m_PairPartners[&shape0].push_back(&shape1);
    m_PairPartners[&shape1].push_back(&shape0);
    return kept;
}

void SceneImpl::PrepareBodies()
{
    // Bullet has one iteration count for the whole world, so the largest request among the awake
    // bodies serves them all: 4 and 8 give 8. It never falls below one.
    PxU32 iterations = 1;
    for (PxRigidActor* actor : m_Actors)
    {
        PxRigidDynamic* body = actor->is<PxRigidDynamic>();
        if (body == nullptr)
            continue;
        PrepareBody(*m_World, *body, m_Gravity, m_StepTime, m_WakeCounter);
        if (!body->isSleeping())
            iterations = std::max(iterations, BodyOf(*body).positionIterations);
    }
    m_World->getSolverInfo().m_numIterations = static_cast<int>(iterations);
}

// Bullet pairs whole bodies, so a pair is kept as soon as one combination of their simulation
// shapes is. PairFilter calls it for new pairs, and SweepCallback reaches it during the sweeps.
bool SceneImpl::FilterBodyPair(btCollisionObject* object0, PxRigidDynamic* body0, btCollisionObject* object1,
                               PxRigidDynamic* body1)
{
    // A body meets other bodies and static simulation shapes.
    const auto simulates = [](const ShapeImpl& shape) {
        return (shape.getFlags() & PxShapeFlag::eSIMULATION_SHAPE) != 0;
    };
    // Gives null for objects that are not static simulation shapes, static triggers among them, so
    // a body makes no pair with those.
    const auto staticShape = [&](btCollisionObject* object) -> ShapeImpl* {
        const ShapeImpl* shape = KitShapeOf(object);
        if (shape == nullptr || shape->Actor().Owner().getType() != PxActorType::eRIGID_STATIC || !simulates(*shape))
            return nullptr;
        return const_cast<ShapeImpl*>(shape);
    };
    const auto anyKept = [&](const std::vector<ShapeImpl*>& left, const std::vector<ShapeImpl*>& right) {
        // FilterPair comes before getPairFlags in this test because it is what stores the flags
        // the sweep condition reads.
        for (ShapeImpl* a : left)
            for (ShapeImpl* b : right)
                if (simulates(*a) && simulates(*b) && FilterPair(*a, *b) &&
                    (!m_Sweeping || (getPairFlags(*a, *b) & PxPairFlag::eDETECT_CCD_CONTACT)))
                    return true;
        return false;
    };
    if (body0 != nullptr && body1 != nullptr)
        return body0 != body1 && anyKept(CoreOf(*body0).Shapes(), CoreOf(*body1).Shapes());
    PxRigidDynamic* body = body0 != nullptr ? body0 : body1;
    ShapeImpl* other = staticShape(body0 != nullptr ? object1 : object0);
    return other != nullptr && anyKept(CoreOf(*body).Shapes(), {other});
}

// Only looks up what FilterPair stored and never runs the shader, so a pair not yet filtered has
// no flags.
PxPairFlags SceneImpl::getPairFlags(const PxShape& shape0, const PxShape& shape1) const
{
    auto found = m_Pairs.find(Key(shape0, shape1));
    return found != m_Pairs.end() ? found->second.flags : 0;
}

// Adding, updating and removing a shape must all reach the same world, which is why each asks
// here. Shapes of dynamic actors stay out of the simulation world, where the body's own object
// stands for them.
btCollisionWorld& SceneImpl::WorldOf(const ShapeImpl& shape) const
{
    return shape.Actor().Owner().getType() == PxActorType::eRIGID_STATIC ? *m_World : *m_QueryWorld;
}

void SceneImpl::AddShape(ShapeImpl& shape)
{
    const bool isStatic = shape.Actor().Owner().getType() == PxActorType::eRIGID_STATIC;
    // The mark has to be set before the object enters a world, as KitShapeOf would not recognise
    // it in the filters otherwise.
    shape.Object().setUserIndex(kKitShapeMarker);
    // Filed as Bullet files its own static bodies: asleep, so that a pair of
    // it and a sleeping body costs the narrow phase nothing, while an awake
    // body still meets it.
    if (isStatic)
        shape.Object().setActivationState(ISLAND_SLEEPING);
    // The pose comes before the object is added, since Bullet computes the broadphase box at that
    // moment.
    shape.UpdateWorldPose();
    WorldOf(shape).addCollisionObject(&shape.Object(),
                                      isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
}

void SceneImpl::RemoveShape(ShapeImpl& shape)
{
    // No stale box outlives its shape; renewing them all keeps the list
    // empty for the shapes that leave after this one.
    RefreshQueryBounds();
    // No broadphase handle means that the object is in no world, and there is nothing to take out.
    if (shape.Object().getBroadphaseHandle() != nullptr)
        WorldOf(shape).removeCollisionObject(&shape.Object());
    ForgetPairsOf(shape);
    // A shape that leaves takes its trigger overlaps and touches with it,
    // unreported. Changes not yet fetched go at once; the last step's
    // touches go before the next step compares, in one walk for every
    // shape removed meanwhile.
    m_RemovedShapes.insert(&shape);
    const auto namesTrigger = [&shape](const PxTriggerPair& pair) {
        return pair.triggerShape == &shape || pair.otherShape == &shape;
    };
    const auto namesContact = [&shape](const ContactChange& change) {
        return change.pair.shapes[0] == &shape || change.pair.shapes[1] == &shape;
    };
    // Entries may be erased only outside delivery. While fetchResults walks the lists by index,
    // erasing would shift the ones not yet delivered and destroy the one being read.
    if (!m_DeliveringChanges)
    {
        std::erase_if(m_TriggerChanges, namesTrigger);
        std::erase_if(m_ContactChanges, namesContact);
        return;
    }
    // Emptied entries keep their place and are skipped by fetchResults, which looks for null
    // shapes.
    for (PxTriggerPair& pair : m_TriggerChanges)
        if (namesTrigger(pair))
            pair = PxTriggerPair{};
    for (ContactChange& change : m_ContactChanges)
        if (namesContact(change))
            change.pair.shapes[0] = change.pair.shapes[1] = nullptr;
}

// Called for a shape that has moved. The two worlds differ: query boxes are only marked here and
// renewed later, while a static shape is updated at once.
void SceneImpl::UpdateShapeBounds(ShapeImpl& shape)
{
    btBroadphaseProxy* proxy = shape.Object().getBroadphaseHandle();
    if (proxy == nullptr)
        return;
    btCollisionWorld& world = WorldOf(shape);
    if (&world == m_QueryWorld.get())
    {
        // Boxes are renewed in one go by RefreshQueryBounds, so a shape that moves several times
        // between queries is updated once.
        if (shape.MarkQueryBoundsStale())
            m_StaleQueryBounds.push_back(&shape);
        return;
    }
    // A static shape is placed, not simulated: pairs where it was go with
    // it, and the broadphase finds those where it is now.
    world.getPairCache()->cleanProxyFromPairs(proxy, m_CollisionDispatcher.get());
    world.updateSingleAabb(&shape.Object());
}

// Every query and trigger search has to call this before it reads the query broadphase, or it
// would miss shapes that have moved. After a move the first caller does the writing, so that call
// must not overlap with others.
void SceneImpl::RefreshQueryBounds() const
{
    // Nothing stale: a query writes nothing, so several may run at once.
    if (m_StaleQueryBounds.empty())
        return;
    for (ShapeImpl* shape : m_StaleQueryBounds)
    {
        shape->ClearQueryBoundsStale();
        // A shape that is in no world has no box to renew.
        if (shape->Object().getBroadphaseHandle() != nullptr)
            m_QueryWorld->updateSingleAabb(&shape->Object());
    }
    m_StaleQueryBounds.clear();
}

// Makes the shape's pairs be decided anew. Pairs and answers go first, and the object then leaves
// and rejoins its world so that the broadphase finds its neighbours again and asks the filter
// about them.
void SceneImpl::ResetFiltering(ShapeImpl& shape)
{
    btBroadphaseProxy* proxy = shape.Object().getBroadphaseHandle();
    if (proxy != nullptr)
        WorldOf(shape).getPairCache()->cleanProxyFromPairs(proxy, m_CollisionDispatcher.get());
    ForgetPairsOf(shape);
    if (proxy != nullptr)
    {
        WorldOf(shape).removeCollisionObject(&shape.Object());
        AddShape(shape);
    }
}

// Gives a length that reaches past everything in both broadphases, so an endless ray becomes a
// segment with finite ends. For bounds from -1 to 1 on each axis and an origin 10 along X, it is
// 10 + 1.73 + 1 = 12.73.
float SceneImpl::ReachOfRay(const btVector3& origin) const
{
    btVector3 minimum, maximum;
    m_Broadphase->getBroadphaseAabb(minimum, maximum);
    btVector3 queryMinimum, queryMaximum;
    m_QueryBroadphase->getBroadphaseAabb(queryMinimum, queryMaximum);
    minimum.setMin(queryMinimum);
    maximum.setMax(queryMaximum);
    const btVector3 center = (minimum + maximum) * 0.5f;
    const float reach = (origin - center).length() + ((maximum - minimum) * 0.5f).length() + kRayReachMargin;
    // Bounds too large for the sums to stay finite put no cap on the ray.
    return std::isfinite(reach) ? reach : PX_MAX_F32;
}

bool SceneImpl::raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxRaycastCallback& hitCall,
                        PxHitFlags hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall,
                        const PxQueryCache*) const
{
    const float length = std::sqrt(unitDir.x * unitDir.x + unitDir.y * unitDir.y + unitDir.z * unitDir.z);
    // A length of 1.0005 still passes as a unit vector. An infinite distance is allowed, but NaN
    // needs its own test because it would pass the comparison with zero.
    if (!origin.isFinite() || !unitDir.isFinite() || std::fabs(length - 1.0f) > 1e-3f || std::isnan(distance) ||
        distance < 0.0f)
    {
        PX_KIT_INVALID_PARAMETER("PxScene::raycast(): invalid origin, direction or distance");
        // The result is cleared on failure too, so the caller cannot take hits of an earlier query
        // for this one's.
        hitCall.hasBlock = false;
        hitCall.nbTouches = 0;
        return false;
    }
    RefreshQueryBounds();
    const float limit = std::min(distance, PX_MAX_F32);
    HitCollector<PxRaycastHit> collector(hitCall);
    // A ray's hits block unless a filter says otherwise, which makes the nearest hit the default
    // result.
    const QueryRules rules{filterData, filterCall, PxQueryHitType::eBLOCK};
    RayQuery query(origin, unitDir, limit, hitFlags, rules, collector);
    const btVector3 from = ToBullet(origin);
    // Only the broadphase segment is shortened to the world's reach; the exact tests still measure
    // against the full limit.
    const btVector3 to = from + ToBullet(unitDir) * std::min(limit, ReachOfRay(from));
    // A ray of zero length has no direction for SetSegment to work with and finds nothing, but the
    // query is still finished properly.
    if (limit > 0.0f)
    {
        query.SetSegment(from, to);
        m_Broadphase->rayTest(from, to, query);
        m_QueryBroadphase->rayTest(from, to, query);
    }
    return collector.Finish();
}

bool SceneImpl::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                        const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    if (!IsValidGeometry(geometry) || !pose.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxScene::overlap(): invalid geometry or pose");
        hitCall.hasBlock = false;
        hitCall.nbTouches = 0;
        return false;
    }
    RefreshQueryBounds();
    // Declared before the shape so that it is destroyed after it.
    std::unique_ptr<btCollisionShape> child;
    std::unique_ptr<btCollisionShape> shape = MakeBulletShape(geometry, child);
    // A temporary object that joins no world, so the query leaves no trace in the broadphases and
    // needs no removal.
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(ToBullet(pose));
    HitCollector<PxOverlapHit> collector(hitCall);
    // Overlaps count as touches by default, so all of them are collected rather than one taken as
    // the block.
    const QueryRules rules{filterData, filterCall, PxQueryHitType::eTOUCH};
    OverlapQuery query(*m_World, probe, rules, collector);
    btVector3 minimum, maximum;
    shape->getAabb(probe.getWorldTransform(), minimum, maximum);
    m_Broadphase->aabbTest(minimum, maximum, query);
    m_QueryBroadphase->aabbTest(minimum, maximum, query);
    return collector.Finish();
}
}  // namespace kit

// The tolerances follow the world's units: a length scale of 1 and a speed scale of 10 give 0.01,
// 0.025, 2 and 0.04 in the order written here.
PxSceneDesc::PxSceneDesc(const PxTolerancesScale& scale)
    : meshContactMargin(0.01f * scale.length), contactCorrelationDistance(0.025f * scale.length),
      bounceThresholdVelocity(0.2f * scale.speed), frictionOffsetThreshold(0.04f * scale.length)
{}

// Stricter than SceneImpl itself, which can run without a shader or a dispatcher; a valid
// description names both.
bool PxSceneDesc::isValid() const
{
    return filterShader != nullptr && cpuDispatcher != nullptr && gravity.isFinite() &&
           bounceThresholdVelocity > 0.0f && maxNbContactDataBlocks >= nbContactDataBlocks;
}

// Ignores both shapes' filter data and keeps every pair. The flags are assigned, not added, so
// whatever the caller put there is replaced.
PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData,
                                              PxFilterObjectAttributes attributes1, PxFilterData,
                                              PxPairFlags& pairFlags, const void*, PxU32)
{
    // One trigger is enough to make the pair report touches and not be solved, so bodies pass
    // through it.
    if (((attributes0 | attributes1) & PxFilterObjectFlag::eTRIGGER) != 0)
        pairFlags = PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST;
    else
        pairFlags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT;
    return PxFilterFlag::eDEFAULT;
}
}  // namespace physx
