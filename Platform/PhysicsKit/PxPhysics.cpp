// The physics object and what it creates: materials, rigid actors with
// their exclusive shapes, height fields; and the extension, cooking and
// vehicle libraries' start and close.
#include "Platform/PhysicsKit/PxPhysics.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/ClothInternals.h"
#include "Platform/PhysicsKit/SceneImpl.h"

namespace physx
{
namespace kit
{
// Keeps a single live physics object behind g_Physics and builds materials, actors and scenes from
// it, answering invalid input with a reported error and a null result. Calls on an actor's
// interface pass through RigidActorImpl to its ActorCore, which holds the pose, the scene and the
// owned shapes; a dynamic actor adds a BodyState that its setters check and fill, and BodyOf and
// CoreOf hand both parts to other kit code. Constructors and destructors keep the material list
// and the actor count through g_Physics and skip that when it is null. PxCreatePhysics has to
// succeed before the extension or vehicle start can, while cooking needs just the foundation.
class PhysicsImpl final : public PxPhysics
{
public:
    explicit PhysicsImpl(const PxTolerancesScale& scale) : m_Scale(scale) {}
    void release() override;
    const PxTolerancesScale& getTolerancesScale() const override { return m_Scale; }
    PxScene* createScene(const PxSceneDesc& desc) override;
    PxRigidStatic* createRigidStatic(const PxTransform& pose) override;
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose) override;
    PxMaterial* createMaterial(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution) override;
    PxU32 getNbMaterials() const override { return static_cast<PxU32>(m_Materials.size()); }
    PxU32 getMaterials(PxMaterial** buffer, PxU32 bufferSize, PxU32 startIndex) const override;
    PxHeightField* createHeightField(const PxHeightFieldDesc& desc) override { return CreateHeightField(desc); }
    PxU32 getNbScenes() const override { return static_cast<PxU32>(m_SceneCount); }
    PxU32 getNbShapes() const override { return static_cast<PxU32>(m_ShapeCount); }
    PxU32 getNbActors() const override { return static_cast<PxU32>(m_ActorCount); }
    PxConvexMesh* createConvexMesh(PxInputData& stream) override { return ReadCookedConvex(stream); }
    PxTriangleMesh* createTriangleMesh(PxInputData& stream) override { return ReadCookedTriangles(stream); }
    PxU32 getNbConvexMeshes() const override { return static_cast<PxU32>(m_ConvexMeshCount); }
    PxU32 getNbTriangleMeshes() const override { return static_cast<PxU32>(m_TriangleMeshCount); }
    PxCloth* createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles,
                         PxU32 flags) override
    {
        return CreateCloth(globalPose, fabric, particles, flags);
    }

    // Live materials in creation order, as plain pointers the list does not own: destroying the
    // physics object frees the list but not the materials. Public, like the counts below, because
    // free functions such as RegisterMaterial and CountShape change them.
    std::vector<PxMaterial*> m_Materials;
    int m_ShapeCount = 0;
    int m_ConvexMeshCount = 0;
    int m_TriangleMeshCount = 0;
    int m_SceneCount = 0;
    int m_ActorCount = 0;

private:
    PxTolerancesScale m_Scale;
};

namespace
{
// Null before PxCreatePhysics and again after release(), so each function that touches the lists
// or counts has to test it first.
PhysicsImpl* g_Physics = nullptr;
bool g_ExtensionsOpen = false;
bool g_VehiclesOpen = false;

// eN_VALUES is the number of modes and not a mode, so 0 to 3 pass while 4 and negative values are
// refused.
bool IsCombineMode(PxCombineMode::Enum mode)
{
    return mode >= PxCombineMode::eAVERAGE && mode < PxCombineMode::eN_VALUES;
}

class MaterialImpl final : public PxMaterial
{
public:
    // Takes the values unchecked; createMaterial has applied the limits before it gets here.
    MaterialImpl(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution)
        : m_Static(staticFriction), m_Dynamic(dynamicFriction), m_Restitution(restitution)
    {
        RegisterMaterial(*this);
    }
    // Leaves the list while the object still exists, so getMaterials cannot hand out a dead
    // pointer.
    ~MaterialImpl() override { UnregisterMaterial(*this); }
    void release() override { Delete(this); }
    // A refused value reports the error and leaves the old coefficient in place. There is no upper
    // limit: 1.5 is accepted, while -0.1, NaN and infinity are not.
    void setDynamicFriction(PxReal coefficient) override
    {
        if (!IsFinite(coefficient) || coefficient < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxMaterial::setDynamicFriction: invalid float");
        m_Dynamic = coefficient;
    }
    PxReal getDynamicFriction() const override { return m_Dynamic; }
    void setStaticFriction(PxReal coefficient) override
    {
        if (!IsFinite(coefficient) || coefficient < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxMaterial::setStaticFriction: invalid float");
        m_Static = coefficient;
    }
    PxReal getStaticFriction() const override { return m_Static; }
    void setRestitution(PxReal restitution) override
    {
        // Written as a negated range so that NaN fails too: both comparisons are false for it, and
        // the negation turns that into a refusal. The ends 0 and 1 are accepted.
        if (!(restitution >= 0.0f && restitution <= 1.0f))
            return PX_KIT_INVALID_PARAMETER("PxMaterial::setRestitution: Invalid value");
        m_Restitution = restitution;
    }
    PxReal getRestitution() const override { return m_Restitution; }
    void setFrictionCombineMode(PxCombineMode::Enum mode) override
    {
        if (!IsCombineMode(mode))
            return PX_KIT_INVALID_PARAMETER("PxMaterial::setFrictionCombineMode: invalid combine mode");
        m_FrictionMode = mode;
    }
    PxCombineMode::Enum getFrictionCombineMode() const override { return m_FrictionMode; }
    void setRestitutionCombineMode(PxCombineMode::Enum mode) override
    {
        if (!IsCombineMode(mode))
            return PX_KIT_INVALID_PARAMETER("PxMaterial::setRestitutionCombineMode: invalid combine mode");
        m_RestitutionMode = mode;
    }
    PxCombineMode::Enum getRestitutionCombineMode() const override { return m_RestitutionMode; }

private:
    PxReal m_Static;
    PxReal m_Dynamic;
    PxReal m_Restitution;
    PxCombineMode::Enum m_FrictionMode = PxCombineMode::eAVERAGE;
    PxCombineMode::Enum m_RestitutionMode = PxCombineMode::eAVERAGE;
};

// What both kinds of actor answer alike, through their ActorCore.
template <class Interface, PxActorType::Enum kType> class RigidActorImpl : public Interface
{
public:
    // ActorCore receives *this before the derived class is built, so its constructor may keep the
    // reference but must not call into the actor; it stores it and counts the actor.
    explicit RigidActorImpl(const PxTransform& pose) : m_Core(*this, pose) {}
    PxActorType::Enum getType() const override { return kType; }
    PxScene* getScene() const override { return m_Core.Scene(); }
    void setGlobalPose(const PxTransform& pose, bool) override { m_Core.SetPose(pose); }
    PxTransform getGlobalPose() const override { return m_Core.Pose(); }
    PxShape* createShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t count,
                         PxShapeFlags flags) override
    {
        return m_Core.CreateShape(geometry, materials, count, flags);
    }
    void detachShape(PxShape& shape, bool) override { m_Core.DetachShape(shape); }
    PxU32 getNbShapes() const override { return static_cast<PxU32>(m_Core.Shapes().size()); }
    // Copies a window of the shape list. With 3 shapes, startIndex 1 and bufferSize 8 it writes
    // shapes 1 and 2 and returns 2; a startIndex at or past the end writes nothing and returns 0.
    PxU32 getShapes(PxShape** buffer, PxU32 bufferSize, PxU32 startIndex) const override
    {
        PxU32 written = 0;
        for (size_t i = startIndex; i < m_Core.Shapes().size() && written < bufferSize; ++i)
            buffer[written++] = m_Core.Shapes()[i];
        return written;
    }
    // Public so that CoreOf can return it; the PxRigidActor interface has no way to reach it.
    ActorCore m_Core;
};

class RigidStaticImpl final : public RigidActorImpl<PxRigidStatic, PxActorType::eRIGID_STATIC>
{
public:
    using RigidActorImpl::RigidActorImpl;
    // Destroys the object itself, and with m_Core its shapes, so neither the actor nor a shape
    // pointer taken from it may be used afterwards.
    void release() override { Delete(this); }
};

class RigidDynamicImpl final : public RigidActorImpl<PxRigidDynamic, PxActorType::eRIGID_DYNAMIC>
{
public:
    using RigidActorImpl::RigidActorImpl;
    // Leaves the scene while the body state its Bullet body lives in exists.
    ~RigidDynamicImpl()
    {
        // C++ destroys m_Body right after this destructor's body and m_Core later with the base
        // class, so leaving the removal to ~ActorCore would come too late for a dynamic actor.
        // Static actors have no such state and rely on ~ActorCore.
        if (SceneImpl* scene = m_Core.Scene())
            scene->removeActor(*this, false);
    }
    void release() override { Delete(this); }
    void setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value) override
    {
        // Changes the one bit and keeps the others: with flags 5 (kinematic and CCD), clearing
        // eKINEMATIC gives 5 & ~1 = 4, so CCD stays on.
        m_Body.flags = value ? (m_Body.flags | flag) : (m_Body.flags & ~static_cast<PxU32>(flag));
        // A target belongs to the kinematic phase in which it was set. Without this, a body made
        // dynamic and later kinematic again would still hold the old target.
        if (flag == PxRigidBodyFlag::eKINEMATIC && !value)
            m_Body.hasTarget = false;
    }
    PxRigidBodyFlags getRigidBodyFlags() const override { return m_Body.flags; }
    void setActorFlag(PxActorFlag::Enum flag, bool value) override
    {
        m_Body.actorFlags = value ? (m_Body.actorFlags | flag) : (m_Body.actorFlags & ~static_cast<PxU32>(flag));
    }
    PxActorFlags getActorFlags() const override { return m_Body.actorFlags; }
    void setMass(PxReal mass) override
    {
        // Zero is accepted; negative and non-finite masses are refused and the old mass stays. The
        // inertia is not rescaled here, so a caller changing the mass has to set it as well or use
        // PxRigidBodyExt::setMassAndUpdateInertia.
        if (!IsFinite(mass) || mass < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setMass: invalid float");
        m_Body.mass = mass;
    }
    PxReal getMass() const override { return m_Body.mass; }
    void setMassSpaceInertiaTensor(const PxVec3& inertia) override
    {
        // The finite test is needed beside the sign tests, because NaN < 0 is false and would slip
        // through them.
        if (!inertia.isFinite() || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setMassSpaceInertiaTensor: invalid inertia");
        m_Body.inertia = inertia;
    }
    PxVec3 getMassSpaceInertiaTensor() const override { return m_Body.inertia; }
    void setCMassLocalPose(const PxTransform& pose) override
    {
        if (!pose.isValid())
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setCMassLocalPose: pose is not valid.");
        m_Body.massFrame = pose;
    }
    PxTransform getCMassLocalPose() const override { return m_Body.massFrame; }
    void setLinearDamping(PxReal damping) override
    {
        if (!IsFinite(damping) || damping < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setLinearDamping: invalid float");
        m_Body.linearDamping = damping;
    }
    PxReal getLinearDamping() const override { return m_Body.linearDamping; }
    void setAngularDamping(PxReal damping) override
    {
        if (!IsFinite(damping) || damping < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setAngularDamping: invalid float");
        m_Body.angularDamping = damping;
    }
    PxReal getAngularDamping() const override { return m_Body.angularDamping; }
    void setLinearVelocity(const PxVec3& velocity, bool autowake) override
    {
        if (!velocity.isFinite())
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setLinearVelocity: velocity is not valid.");
        // The velocity is stored whether or not the body wakes; with autowake false a sleeping
        // body keeps its sleeping flag and carries the new value.
        m_Body.linearVelocity = velocity;
        WakeIf(autowake);
    }
    PxVec3 getLinearVelocity() const override { return m_Body.linearVelocity; }
    void setAngularVelocity(const PxVec3& velocity, bool autowake) override
    {
        if (!velocity.isFinite())
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setAngularVelocity: velocity is not valid.");
        m_Body.angularVelocity = velocity;
        WakeIf(autowake);
    }
    PxVec3 getAngularVelocity() const override { return m_Body.angularVelocity; }
    void addForce(const PxVec3& force, PxForceMode::Enum mode, bool autowake) override
    {
        // AcceptsPush has already reported the reason when it returns false, so a refused force
        // leaves the body's state untouched and does not wake it.
        if (AcceptsPush(force, "PxRigidDynamic::addForce"))
            m_Body.AddLinear(force, mode, autowake);
    }
    void addTorque(const PxVec3& torque, PxForceMode::Enum mode, bool autowake) override
    {
        // Unlike a force, a torque is passed on together with the actor's current rotation, read
        // from the core at the time of the call.
        if (AcceptsPush(torque, "PxRigidDynamic::addTorque"))
            m_Body.AddAngular(CoreOf(*this).Pose().q, torque, mode, autowake);
    }
    void setKinematicTarget(const PxTransform& target) override
    {
        // The kinematic test comes before the pose test, so a dynamic body given an invalid pose
        // gets the invalid-operation error and not the invalid-parameter one.
        if (!(m_Body.flags & PxRigidBodyFlag::eKINEMATIC))
            return ReportError(PxErrorCode::eINVALID_OPERATION, __FILE__, __LINE__,
                               "PxRigidDynamic::setKinematicTarget: Body must be kinematic!");
        if (!target.isValid())
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setKinematicTarget: target is not valid.");
        // Only the target is recorded; getGlobalPose still answers the old pose after this call. A
        // second call before the target is consumed replaces the first. The body is woken without
        // asking, as there is no autowake argument here.
        m_Body.target = target;
        m_Body.hasTarget = true;
        m_Body.sleeping = false;
    }
    bool getKinematicTarget(PxTransform& target) const override
    {
        // Leaves the caller's transform unwritten when it returns false, so the result has to be
        // tested before the transform is read.
        if (!m_Body.hasTarget || !(m_Body.flags & PxRigidBodyFlag::eKINEMATIC))
            return false;
        target = m_Body.target;
        return true;
    }
    void setSleepThreshold(PxReal threshold) override
    {
        if (!IsFinite(threshold) || threshold < 0.0f)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setSleepThreshold: invalid float");
        m_Body.sleepThreshold = threshold;
    }
    PxReal getSleepThreshold() const override { return m_Body.sleepThreshold; }
    void setSolverIterationCounts(PxU32 positionIterations, PxU32 velocityIterations) override
    {
        // Both counts are checked before either is stored, so a call with 8 and 0 changes neither.
        // 1 and 255 are accepted, 0 and 256 are not.
        if (positionIterations < 1 || positionIterations > 255 || velocityIterations < 1 || velocityIterations > 255)
            return PX_KIT_INVALID_PARAMETER("PxRigidDynamic::setSolverIterationCounts: counts must be in 1 to 255");
        m_Body.positionIterations = positionIterations;
        m_Body.velocityIterations = velocityIterations;
    }
    void getSolverIterationCounts(PxU32& positionIterations, PxU32& velocityIterations) const override
    {
        positionIterations = m_Body.positionIterations;
        velocityIterations = m_Body.velocityIterations;
    }
    void wakeUp() override { m_Body.sleeping = false; }
    bool isSleeping() const override { return m_Body.sleeping; }

    // Public so that BodyOf can return it by reference; writes made that way bypass the checks in
    // the setters above.
    BodyState m_Body;

private:
    // Can only wake: with autowake false the flag stays as it was, and a body already awake is not
    // put to sleep.
    void WakeIf(bool autowake)
    {
        if (autowake)
            m_Body.sleeping = false;
    }
    // Shared gate for forces and torques. It reports a non-finite vector as an invalid parameter
    // and a push on a kinematic body as an invalid operation, with the caller's name as the
    // message.
    bool AcceptsPush(const PxVec3& push, const char* what) const
    {
        if (!push.isFinite())
        {
            PX_KIT_INVALID_PARAMETER(what);
            return false;
        }
        if (m_Body.flags & PxRigidBodyFlag::eKINEMATIC)
        {
            ReportError(PxErrorCode::eINVALID_OPERATION, __FILE__, __LINE__, what);
            return false;
        }
        return true;
    }
};

}  // namespace

void PhysicsImpl::release()
{
    // Cleared before the object goes, so the register and count functions cannot reach a dead
    // object through it. Materials or actors destroyed afterwards skip their bookkeeping, and
    // PxCreatePhysics can make a new object.
    g_Physics = nullptr;
    Delete(this);
}

PxScene* PhysicsImpl::createScene(const PxSceneDesc& desc)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createScene: desc.isValid() is false!");
        return nullptr;
    }
    return New<SceneImpl>(*this, desc);
}

PxRigidStatic* PhysicsImpl::createRigidStatic(const PxTransform& pose)
{
    // The pose has to be checked here, because ActorCore's constructor stores it as given and only
    // SetPose tests later ones.
    if (!pose.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createRigidStatic: invalid transform");
        return nullptr;
    }
    return New<RigidStaticImpl>(pose);
}

PxRigidDynamic* PhysicsImpl::createRigidDynamic(const PxTransform& pose)
{
    if (!pose.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createRigidDynamic: invalid transform");
        return nullptr;
    }
    return New<RigidDynamicImpl>(pose);
}

PxMaterial* PhysicsImpl::createMaterial(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution)
{
    // Applies the same limits as the material's setters, since the constructor does not check.
    // Friction needs IsFinite to stop NaN and infinity, while the negated restitution range
    // already refuses both.
    if (!IsFinite(staticFriction) || !IsFinite(dynamicFriction) || staticFriction < 0.0f || dynamicFriction < 0.0f ||
        !(restitution >= 0.0f && restitution <= 1.0f))
    {
        PX_KIT_INVALID_PARAMETER("PxPhysics::createMaterial: invalid material values");
        return nullptr;
    }
    return New<MaterialImpl>(staticFriction, dynamicFriction, restitution);
}

PxU32 PhysicsImpl::getMaterials(PxMaterial** buffer, PxU32 bufferSize, PxU32 startIndex) const
{
    PxU32 written = 0;
    // With 5 materials, startIndex 2 and bufferSize 2 it writes materials 2 and 3 and returns 2,
    // so a caller can page on by adding the result to startIndex until it gets 0.
    for (size_t i = startIndex; i < m_Materials.size() && written < bufferSize; ++i)
        buffer[written++] = m_Materials[i];
    return written;
}

PhysicsImpl* GetPhysics() { return g_Physics; }

// Called from MaterialImpl's constructor, which is what puts the list in creation order.
void RegisterMaterial(PxMaterial& material)
{
    if (g_Physics != nullptr)
        g_Physics->m_Materials.push_back(&material);
}

void UnregisterMaterial(PxMaterial& material)
{
    // Erasing closes the gap and keeps the order of the rest, so the indices of later materials
    // drop by one; paging with getMaterials should not be mixed with releases.
    if (g_Physics != nullptr)
        std::erase(g_Physics->m_Materials, &material);
}

// Adds delta as it comes, negative for a shape that goes, and does nothing without a physics
// object. The three count functions below work the same way.
void CountShape(int delta)
{
    if (g_Physics != nullptr)
        g_Physics->m_ShapeCount += delta;
}

void CountConvexMesh(int delta)
{
    if (g_Physics != nullptr)
        g_Physics->m_ConvexMeshCount += delta;
}

void CountTriangleMesh(int delta)
{
    if (g_Physics != nullptr)
        g_Physics->m_TriangleMeshCount += delta;
}

void CountScene(int delta)
{
    if (g_Physics != nullptr)
        g_Physics->m_SceneCount += delta;
}

// An unchecked downcast: it holds because dynamic actors are created as RigidDynamicImpl by
// createRigidDynamic. Another implementation of PxRigidDynamic passed in here would be undefined
// behaviour.
BodyState& BodyOf(PxRigidDynamic& body) { return static_cast<RigidDynamicImpl&>(body).m_Body; }
const BodyState& BodyOf(const PxRigidDynamic& body) { return static_cast<const RigidDynamicImpl&>(body).m_Body; }

// Picks the concrete class by getType() because m_Core lives in the implementation and not in the
// interface. It gives a changeable core even for a const actor; casting the const away is valid
// because the actors themselves are created non-const.
ActorCore& CoreOf(const PxRigidActor& actor)
{
    if (actor.getType() == PxActorType::eRIGID_STATIC)
        return const_cast<RigidStaticImpl&>(static_cast<const RigidStaticImpl&>(actor)).m_Core;
    return const_cast<RigidDynamicImpl&>(static_cast<const RigidDynamicImpl&>(actor)).m_Core;
}

ActorCore::ActorCore(PxRigidActor& owner, const PxTransform& pose) : m_Owner(owner), m_Pose(pose)
{
    if (g_Physics != nullptr)
        ++g_Physics->m_ActorCount;
}

// Takes the actor out of everything that refers to it before the shapes are freed: first the
// count, then the scene, then the joints. Deleting the shapes earlier would leave the scene with
// pointers to freed shapes while the actor is being removed.
ActorCore::~ActorCore()
{
    if (g_Physics != nullptr)
        --g_Physics->m_ActorCount;
    if (m_Scene != nullptr)
        m_Scene->removeActor(m_Owner, false);
    ForgetJointActor(m_Owner);
    for (ShapeImpl* shape : m_Shapes)
        Delete(shape);
}

void ActorCore::SetPose(const PxTransform& pose)
{
    // An invalid pose changes nothing, neither the actor nor its shapes.
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxRigidActor::setGlobalPose: pose is not valid.");
    m_Pose = pose;
    // Each shape has a world pose of its own that depends on the actor's, so m_Pose must be set
    // first and each shape refreshed after it.
    for (ShapeImpl* shape : m_Shapes)
        shape->UpdateWorldPose();
}

PxShape* ActorCore::CreateShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t count,
                                PxShapeFlags flags)
{
    if (!IsValidGeometry(geometry))
    {
        PX_KIT_INVALID_PARAMETER(
            "PxRigidActor::createShape: Supplied PxGeometry is not valid. Shape creation method returns NULL.");
        return nullptr;
    }
    // The order matters: a count of 0 or a null array has to be caught before materials[0] is
    // read.
    if (count == 0 || materials == nullptr || materials[0] == nullptr)
    {
        PX_KIT_INVALID_PARAMETER("PxRigidActor::createShape: material pointer is NULL");
        return nullptr;
    }
    // Flags 5 (simulation and trigger) are refused, while 3 (simulation and query) and 6 (query
    // and trigger) pass.
    if ((flags & PxShapeFlag::eSIMULATION_SHAPE) && (flags & PxShapeFlag::eTRIGGER_SHAPE))
    {
        PX_KIT_INVALID_PARAMETER("PxRigidActor::createShape: shapes cannot simulate and be triggers at once");
        return nullptr;
    }
    ShapeImpl* shape = New<ShapeImpl>(*this, geometry, materials[0], flags);
    if (shape == nullptr)
        return nullptr;
    // From here the actor owns the shape and frees it in DetachShape or in its destructor. The
    // shape is listed and the change marked before the scene hears of it, so the scene sees an
    // actor whose list is already complete.
    m_Shapes.push_back(shape);
    MarkShapesChanged();
    // An actor outside a scene just keeps the shape in its list.
    if (m_Scene != nullptr)
        m_Scene->AddShape(*shape);
    return shape;
}

void ActorCore::DetachShape(PxShape& shape)
{
    // Searching the list proves ownership, so another actor's shape is reported and not deleted.
    auto found = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (found == m_Shapes.end())
        return PX_KIT_INVALID_PARAMETER("PxRigidActor::detachShape: shape is not attached to this actor!");
    // Copied out first, since erase invalidates the iterator. The shape then leaves the list and
    // the scene before it is deleted, so neither keeps a pointer to freed memory; the caller's
    // reference is dead afterwards.
    ShapeImpl* detached = *found;
    m_Shapes.erase(found);
    MarkShapesChanged();
    if (m_Scene != nullptr)
        m_Scene->RemoveShape(*detached);
    Delete(detached);
}

// Only records the scene; adding the actor to it or removing it is the scene's own work.
void ActorCore::SetScene(SceneImpl* scene) { m_Scene = scene; }
}  // namespace kit

PxPhysics* PxCreatePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale, bool)
{
    if (version != PX_PHYSICS_VERSION)
    {
        foundation.getErrorCallback().reportError(PxErrorCode::eINVALID_PARAMETER,
                                                  "Wrong version: PhysX version is 0x03030100", __FILE__, __LINE__);
        return nullptr;
    }
    // One physics object at a time, and only on the foundation that PxGetFoundation returns,
    // compared by address. A second call without a release in between gets null and leaves the
    // first object as it is.
    if (kit::g_Physics != nullptr || &foundation != PxGetFoundation())
    {
        foundation.getErrorCallback().reportError(PxErrorCode::eINVALID_OPERATION,
                                                  "Physics object exists already or the foundation is not the kit's",
                                                  __FILE__, __LINE__);
        return nullptr;
    }
    // Should New return null, g_Physics stays null as well, so the caller gets null and may try
    // again.
    kit::g_Physics = kit::New<kit::PhysicsImpl>(scale);
    return kit::g_Physics;
}

bool PxInitExtensions(PxPhysics& physics)
{
    // Compared by address with the live object, so after release() no physics is accepted. The
    // flag is not a counter: repeated starts succeed, and one close ends them all.
    if (&physics != kit::g_Physics)
        return false;
    kit::g_ExtensionsOpen = true;
    return true;
}

void PxCloseExtensions() { kit::g_ExtensionsOpen = false; }

PxCooking* PxCreateCooking(PxU32 version, PxFoundation& foundation, const PxCookingParams& params)
{
    // Asks for the matching version and the current foundation but not for a physics object, so
    // meshes can be cooked before one is created.
    if (version != PX_PHYSICS_VERSION || &foundation != PxGetFoundation())
    {
        foundation.getErrorCallback().reportError(PxErrorCode::eINVALID_PARAMETER,
                                                  "Wrong version: cooking version is 0x03030100", __FILE__, __LINE__);
        return nullptr;
    }
    return kit::CreateCooking(params);
}

bool PxInitVehicleSDK(PxPhysics& physics, PxSerializationRegistry*)
{
    // Follows the same rule as PxInitExtensions but keeps its own flag, so the two libraries open
    // and close independently and in either order.
    if (&physics != kit::g_Physics)
        return false;
    kit::g_VehiclesOpen = true;
    return true;
}

void PxCloseVehicleSDK() { kit::g_VehiclesOpen = false; }
}  // namespace physx
