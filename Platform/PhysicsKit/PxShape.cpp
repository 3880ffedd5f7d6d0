// A shape: its geometry and Bullet form, flags, filter data, material,
// offsets and local pose, checked as the kit checks them.
#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/SceneImpl.h"

namespace physx::kit
{
// Ties a shape to the Bullet collision object that stands for it. The constructor takes a mesh
// reference, builds the Bullet form and counts the shape; the destructor undoes all three. Setters
// that check their input do so before storing it, so a refused value leaves the shape as it was.
// Accepted changes then go on to the collision object, the actor or the scene where these depend
// on them, and the scene's steps are skipped while the actor is in none.
ShapeImpl::ShapeImpl(ActorCore& actor, const PxGeometry& geometry, PxMaterial* material, PxShapeFlags flags)
    : m_Actor(actor), m_Geometry(geometry), m_Material(material), m_Flags(flags)
{
    m_Object.setUserPointer(this);
    AddMeshReference(m_Geometry);
    RebuildBulletShape();
    CountShape(1);
}

ShapeImpl::~ShapeImpl()
{
    // Bullet's shape reads the mesh, so it goes first.
    m_BulletShape.reset();
    m_BulletChild.reset();
    RemoveMeshReference(m_Geometry);
    CountShape(-1);
}

bool ShapeImpl::getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const
{
    // On another type the caller's geometry is left as it was; the four getters below keep the
    // same rule.
    if (m_Geometry.getType() != PxGeometryType::eCONVEXMESH)
        return false;
    geometry = m_Geometry.convexMesh();
    return true;
}

bool ShapeImpl::getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const
{
    if (m_Geometry.getType() != PxGeometryType::eTRIANGLEMESH)
        return false;
    geometry = m_Geometry.triangleMesh();
    return true;
}

bool ShapeImpl::getBoxGeometry(PxBoxGeometry& geometry) const
{
    if (m_Geometry.getType() != PxGeometryType::eBOX)
        return false;
    geometry = m_Geometry.box();
    return true;
}

bool ShapeImpl::getSphereGeometry(PxSphereGeometry& geometry) const
{
    if (m_Geometry.getType() != PxGeometryType::eSPHERE)
        return false;
    geometry = m_Geometry.sphere();
    return true;
}

bool ShapeImpl::getCapsuleGeometry(PxCapsuleGeometry& geometry) const
{
    if (m_Geometry.getType() != PxGeometryType::eCAPSULE)
        return false;
    geometry = m_Geometry.capsule();
    return true;
}

void ShapeImpl::setGeometry(const PxGeometry& geometry)
{
    if (geometry.getType() != m_Geometry.getType())
        return PX_KIT_INVALID_PARAMETER(
            "PxShape::setGeometry(): Invalid geometry type. Changing the type of the shape is not supported.");
    if (!IsValidGeometry(geometry))
        return PX_KIT_INVALID_PARAMETER("PxShape::setGeometry(): Invalid geometry!");
    // The copy remembers the old mesh until its reference can be given back, after the Bullet form
    // that reads it is replaced.
    const PxGeometryHolder previous = m_Geometry;
    m_Geometry.storeAny(geometry);
    // The new reference is taken before the old one is dropped, so setting the same mesh again,
    // say with another scale, does not leave it without one in between.
    AddMeshReference(m_Geometry);
    SceneImpl* scene = m_Actor.Scene();
    // The shape leaves the scene while its Bullet form is swapped and is added again once the new
    // form is in place.
    if (scene != nullptr)
        scene->RemoveShape(*this);
    RebuildBulletShape();
    RemoveMeshReference(previous);
    if (scene != nullptr)
        scene->AddShape(*this);
}

void ShapeImpl::setLocalPose(const PxTransform& pose)
{
    if (!pose.isValid())
        return PX_KIT_INVALID_PARAMETER("PxShape::setLocalPose: pose is not valid.");
    m_LocalPose = pose;
    m_Actor.MarkShapesChanged();
    UpdateWorldPose();
}

void ShapeImpl::setFlags(PxShapeFlags flags)
{
    if ((flags & PxShapeFlag::eSIMULATION_SHAPE) && (flags & PxShapeFlag::eTRIGGER_SHAPE))
        return PX_KIT_INVALID_PARAMETER("PxShape::setFlags: shapes cannot simulate and be triggers at once");
    m_Flags = flags;
    m_Actor.MarkShapesChanged();
    // Only the response bit is replaced; the static, kinematic and callback bits from
    // RebuildBulletShape stay. Without eSIMULATION_SHAPE, as for a trigger, Bullet can still find
    // contacts but does not push on them.
    m_Object.setCollisionFlags(
        (m_Object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE) |
        ((flags & PxShapeFlag::eSIMULATION_SHAPE) ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE));
    if (SceneImpl* scene = m_Actor.Scene())
        scene->ResetFiltering(*this);
}

void ShapeImpl::setSimulationFilterData(const PxFilterData& data)
{
    m_SimulationFilter = data;
    if (SceneImpl* scene = m_Actor.Scene())
        scene->ResetFiltering(*this);
}

void ShapeImpl::setMaterials(PxMaterial* const* materials, uint16_t count)
{
    if (count == 0 || materials == nullptr || materials[0] == nullptr)
        return PX_KIT_INVALID_PARAMETER("PxShape::setMaterials: material pointer is NULL");
    // One material serves the whole shape: of a list of three, the last two are ignored.
    m_Material = materials[0];
}

PxU32 ShapeImpl::getMaterials(PxMaterial** buffer, PxU32 bufferSize) const
{
    if (bufferSize == 0 || buffer == nullptr)
        return 0;
    buffer[0] = m_Material;
    return 1;
}

// The rest offset may not exceed the contact offset, so the order of calls matters. Going from
// rest 0 and contact 0.02 to 0.04 and 0.05 needs the contact offset set first; going back needs
// the rest offset first.
void ShapeImpl::setContactOffset(PxReal offset)
{
    // 0 is "no speculative margin": shapes made before the settings exist have it.
    if (!IsFinite(offset) || offset < 0.0f || offset < m_RestOffset)
        return PX_KIT_INVALID_PARAMETER("PxShape::setContactOffset: invalid float");
    m_ContactOffset = offset;
}

void ShapeImpl::setRestOffset(PxReal offset)
{
    // Equal offsets pass, and so do negative rest offsets.
    if (!IsFinite(offset) || offset > m_ContactOffset)
        return PX_KIT_INVALID_PARAMETER("PxShape::setRestOffset: must be below the contact offset");
    m_RestOffset = offset;
}

void ShapeImpl::UpdateWorldPose()
{
    m_Object.setWorldTransform(ToBullet(WorldPose()));
    if (SceneImpl* scene = m_Actor.Scene())
        scene->UpdateShapeBounds(*this);
}

PxFilterObjectAttributes ShapeImpl::FilterAttributes() const
{
    PxFilterObjectAttributes attributes = 0;
    // A static actor fails this cast, so its shapes carry at most the trigger bit.
    if (PxRigidDynamic* dynamic = m_Actor.Owner().is<PxRigidDynamic>())
    {
        attributes |= kFilterObjectRigidDynamic;
        if (dynamic->getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC)
            attributes |= PxFilterObjectFlag::eKINEMATIC;
    }
    if (m_Flags & PxShapeFlag::eTRIGGER_SHAPE)
        attributes |= PxFilterObjectFlag::eTRIGGER;
    return attributes;
}

void ShapeImpl::RebuildBulletShape()
{
    m_Actor.MarkShapesChanged();
    m_BulletShape = MakeBulletShape(m_Geometry.any(), m_BulletChild);
    m_Object.setCollisionShape(m_BulletShape.get());
    m_Object.setWorldTransform(ToBullet(WorldPose()));
    // The flags start from nothing, so each bit the object needs must be set here. An actor that
    // is not static is kinematic to Bullet, which leaves moving it to the kit.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (m_Actor.Owner().getType() == PxActorType::eRIGID_STATIC)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!(m_Flags & PxShapeFlag::eSIMULATION_SHAPE))
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_Object.setCollisionFlags(flags);
}
}  // namespace physx::kit
