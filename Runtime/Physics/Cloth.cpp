// The cloth component: its stored form, creating the kit cloth from the
// renderer's mesh, the range-checked parameters, the per-frame external
// acceleration and blend-in, the skinning hand-over with its constraints,
// the write-back with normals, the colliders and pausing.
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// Renderer() looks the component up by this class ID and casts the result without a further check,
// so the ID has to match SkinnedMeshRenderer.
constexpr int kSkinnedMeshRendererClassID = 137;

// The cloths' xorshift128 state, seeded by 1.
uint32_t g_Random[4] = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};

physx::PxVec3 ToKit(const Vector3f& v) { return physx::PxVec3(v.x, v.y, v.z); }
Vector3f FromKit(const physx::PxVec3& v) { return Vector3f(v.x, v.y, v.z); }

// Carries position and rotation but no scale, since a kit pose has none; Create puts the root's
// scale into the particle positions instead.
physx::PxTransform PoseOf(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return physx::PxTransform(ToKit(position), physx::PxQuat(rotation.x, rotation.y, rotation.z, rotation.w));
}

// The stride counts bytes, so vertex 3 with a stride of 24 starts at byte 72. Both factors are
// widened before the multiplication to keep a large buffer from overflowing int.
Vector3f& VertexAt(uint8_t* buffer, int i, int stride)
{
    return *reinterpret_cast<Vector3f*>(buffer + static_cast<size_t>(i) * static_cast<size_t>(stride));
}

// Stores the corrected value after reporting it, in the setters' shared form.
float CheckUnitRange(float value, bool zeroAllowed)
{
    // Out-of-range input is reported and replaced by the nearer end of the range, so 1.3 is stored
    // as 1.
    if (zeroAllowed ? value < 0.0f : value <= 0.0f)
    {
        LogError(zeroAllowed ? "value must be greater than or equal to 0" : "value must be greater than 0");
        return 0.0f;
    }
    if (value > 1.0f)
    {
        LogError("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

float CheckNotNegative(float value)
{
    if (value < 0.0f)
    {
        LogError("value must be greater than or equal to 0");
        return 0.0f;
    }
    return value;
}
}  // namespace

template <class TransferFunction> void ClothConstrainCoefficients::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

template <class TransferFunction> void ClothSphereColliderPair::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(first, "first");
    transfer.Transfer(second, "second");
}

template <class TransferFunction> void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_UseTethers, "m_UseTethers");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    // The two bools above do not fill a four-byte unit, so the stored layout is aligned before the
    // floats go on.
    transfer.Align();
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_CollisionMassScale, "m_CollisionMassScale");
    transfer.Transfer(m_UseContinuousCollision, "m_UseContinuousCollision");
    transfer.Transfer(m_UseVirtualParticles, "m_UseVirtualParticles");
    transfer.Align();
    transfer.Transfer(m_SolverFrequency, "m_SolverFrequency");
    transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
    transfer.Transfer(m_Coefficients, "m_Coefficients");
    transfer.Align();
    transfer.Transfer(m_CapsuleColliders, "m_CapsuleColliders");
    transfer.Transfer(m_SphereColliders, "m_SphereColliders");
}

IMPLEMENT_OBJECT_TRANSFERS(Cloth)

Cloth::Cloth(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// The game object may be gone already: only the kit objects are let go.
Cloth::~Cloth() { ReleaseKitCloth(); }

// The state is shared by all cloths, so the numbers one cloth gets depend on how many the others
// have drawn. The low 23 bits are divided by 2^23, which gives values from 0 up to but not
// including 1.
float Cloth::NextRandom()
{
    // The first word has to be mixed into t before the shift below overwrites it.
    const uint32_t t = g_Random[0] ^ (g_Random[0] << 11);
    g_Random[0] = g_Random[1];
    g_Random[1] = g_Random[2];
    g_Random[2] = g_Random[3];
    g_Random[3] = g_Random[3] ^ (g_Random[3] >> 19) ^ t ^ (t >> 8);
    return static_cast<float>(g_Random[3] & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

// Puts back the starting state, after which NextRandom repeats the same sequence.
void Cloth::ResetRandom()
{
    g_Random[0] = 1u;
    g_Random[1] = 0x6C078966u;
    g_Random[2] = 0x714ACB3Fu;
    g_Random[3] = 0xDBFFE6DCu;
}

void Cloth::Reset()
{
    // The coefficients go back to none, so a kit cloth made from them goes
    // too; the next wake-up makes it again.
    Release();
    Super::Reset();
    // Release has left no kit cloth, so plain member writes are enough; Create later hands these
    // values over through ApplyParameters.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_UseTethers = m_UseGravity = true;
    m_Damping = 0.0f;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
    m_Friction = 0.5f;
    m_CollisionMassScale = 0.0f;
    m_UseContinuousCollision = m_UseVirtualParticles = true;
    m_SolverFrequency = 120;
    m_SleepThreshold = 0.1f;
    m_Coefficients.clear();
    m_CapsuleColliders.clear();
    m_SphereColliders.clear();
}

// The renderer is looked up on each call and not kept, so callers have to expect null when the
// game object or the component is gone.
SkinnedMeshRenderer* Cloth::Renderer() const
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<SkinnedMeshRenderer*>(gameObject->QueryComponentDerivedFrom(kSkinnedMeshRendererClassID))
               : nullptr;
}

Transform* Cloth::RootTransform() const
{
    SkinnedMeshRenderer* renderer = Renderer();
    return renderer != nullptr ? renderer->GetActualRootBone() : nullptr;
}

// Builds the kit cloth in a fixed order: particles and triangles from the mesh, the fabric from
// those, the cloth from the fabric, then colliders and parameters. Any early return leaves
// m_KitCloth null, which the other methods take as "store the values, skip the kit".
void Cloth::Create()
{
    Release();
    SkinnedMeshRenderer* renderer = Renderer();
    if (renderer == nullptr)
    {
        LogError("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", 0, GetInstanceID());
        return;
    }
    renderer->SetCloth(this);
    Mesh* mesh = renderer->GetMesh();
    Transform* root = renderer->GetActualRootBone();
    if (mesh == nullptr || root == nullptr)
        return;
    // UpdateForFrame measures the root's movement from here, so the first frame does not see a
    // jump from an old position.
    m_PreviousPosition = root->GetPosition();
    Mesh* stored = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    // Coefficients belong to the particles of one mesh, so they are dropped when m_Mesh resolves
    // to a mesh other than the renderer's. When it resolves to none, they are kept.
    if (stored != nullptr && (stored != mesh || (m_VertexCount != 0 && m_VertexCount != stored->GetVertexCount())))
        m_Coefficients.clear();
    m_Mesh = PPtr<Mesh>(mesh->GetInstanceID());

    DynamicArray<Vector3f> vertices;
    DynamicArray<uint16_t> indices;
    DynamicArray<uint16_t> remap;
    if (!ExtractCollisionData(*mesh, vertices, indices, remap))
    {
        LogError("Cannot initialize Cloth: Unable to extract collision mesh", 0, GetInstanceID());
        return;
    }
    m_RestVertices.assign(vertices.data(), vertices.data() + vertices.size());
    m_Triangles.assign(indices.data(), indices.data() + indices.size());
    // The remap has an entry for each mesh vertex naming the particle it follows. Several vertices
    // can share a particle, so loops over vertices go through m_Remap while m_RestVertices,
    // m_Normals and m_Coefficients are indexed by particle.
    m_Remap.assign(remap.data(), remap.data() + remap.size());
    m_ParticleCount = static_cast<int>(m_RestVertices.size());
    m_VertexCount = static_cast<int>(m_Remap.size());
    // Drops triangles that use a particle twice by copying the last triangle over them and
    // shortening the list. The position does not advance after that, because the moved triangle
    // needs the test too: from (0,0,1),(2,3,4) the second lands in front, passes, and ends the
    // loop.
    for (size_t t = 0; t + 2 < m_Triangles.size();)
    {
        const uint16_t* c = &m_Triangles[t];
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
        {
            std::copy_n(m_Triangles.end() - 3, 3, m_Triangles.begin() + static_cast<ptrdiff_t>(t));
            m_Triangles.resize(m_Triangles.size() - 3);
        }
        else
            t += 3;
    }
    ComputeNormals();

    PhysicsManager* manager = GetPhysicsManagerPtr();
    m_KitScene = manager != nullptr ? manager->GetClothScene() : nullptr;
    if (m_KitScene == nullptr)
        return;
    const Vector3f gravity = FromKit(m_KitScene->getGravity());
    const Quaternionf rotation = root->GetRotation();
    // Leaves exactly one coefficient per particle, cutting extra ones and adding default ones
    // where the stored list is short or empty. SetUpSkinning asserts this size.
    m_Coefficients.resize(static_cast<size_t>(m_ParticleCount));
    m_HasFixedParticles = false;
    Matrix4x4f scale;
    root->GetWorldScale(scale);
    std::vector<physx::PxClothParticle> particles(static_cast<size_t>(m_ParticleCount));
    bool anyFree = false;
    for (int k = 0; k < m_ParticleCount; ++k)
    {
        // The scale goes into the positions because the pose given to the kit has none.
        m_RestVertices[k] = scale.MultiplyVector3(m_RestVertices[k]);
        particles[k].pos = ToKit(m_RestVertices[k]);
        // A maxDistance of 0 pins the particle: an inverse weight of 0 means it is not moved by
        // forces. m_HasFixedParticles later decides whether tethers work and whether root movement
        // pushes the cloth.
        const bool free = m_Coefficients[k].maxDistance > 0.0f;
        particles[k].invWeight = free ? 1.0f : 0.0f;
        anyFree = anyFree || free;
        m_HasFixedParticles = m_HasFixedParticles || !free;
    }
    // A mesh without particles ends here as well, before particles[0] is used below.
    if (!anyFree)
    {
        LogMessage("All cloth particles are fixed so the Cloth component is not initialized", 0, "", 0, kLogModeLog,
                   GetInstanceID());
        return;
    }
    physx::PxClothMeshDesc desc;
    // Points and inverse masses are two strided views into the same particle array, which
    // therefore has to outlive the fabric creation. A triangle takes 6 bytes, three 16-bit
    // indices.
    desc.points = {static_cast<physx::PxU32>(m_ParticleCount), sizeof(physx::PxClothParticle), &particles[0].pos};
    desc.invMasses = {static_cast<physx::PxU32>(m_ParticleCount), sizeof(physx::PxClothParticle),
                      &particles[0].invWeight};
    desc.triangles = {static_cast<physx::PxU32>(m_Triangles.size() / 3), 6, m_Triangles.data()};
    desc.flags = physx::PxMeshFlag::e16_BIT_INDICES;
    // The particles are in the root's frame, so world gravity is turned into it with the
    // conjugate, which is the inverse of a unit rotation.
    physx::PxClothFabric* fabric =
        physx::PxClothFabricCreate(*gPhysicsSDK, desc, ToKit(RotateVectorByQuat(Conjugate(rotation), gravity)), true);
    if (fabric == nullptr)
    {
        LogError("Cannot initialize Cloth: Could not create PhysX PxClothFabric", 0, GetInstanceID());
        return;
    }
    m_KitCloth = gPhysicsSDK->createCloth(physx::PxTransform(), *fabric, particles.data(), 0);
    if (m_KitCloth == nullptr)
    {
        // No cloth holds the fabric at this point, and ReleaseKitCloth would not find it, so it is
        // released by hand.
        fabric->release();
        return;
    }
    SetUpColliders();
    m_KitCloth->userData = this;
    m_KitScene->addActor(*m_KitCloth);
    // Forgetting the old buffers makes WriteBack do nothing until SetUpSkinning supplies new ones.
    m_SkinnedPositions = m_SkinnedNormals = nullptr;
    m_Stride = 0;
    ReadWorldBounds();
    ApplyParameters();
}

void Cloth::ReleaseKitCloth()
{
    if (m_KitCloth == nullptr)
        return;
    // The fabric can be reached only through the cloth, so it is fetched before the cloth is
    // released and let go after its user is gone.
    physx::PxClothFabric* fabric = m_KitCloth->getFabric();
    m_KitCloth->release();
    fabric->release();
    m_KitCloth = nullptr;
}

void Cloth::Release()
{
    ReleaseKitCloth();
    // The renderer is cleared only if it still points at this cloth, so another cloth's link
    // survives.
    if (SkinnedMeshRenderer* renderer = Renderer(); renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    // A zero vertex count no longer matches the mesh, which makes the next SetUpSkinning call
    // Create again. The coefficients are kept for that.
    m_ParticleCount = m_VertexCount = 0;
}

// Needs a kit cloth. The factor of 1 leaves the box uninflated; a range of 1 to 5 on one axis
// gives centre 3 and extent 2.
void Cloth::ReadWorldBounds()
{
    const physx::PxBounds3 bounds = m_KitCloth->getWorldBounds(1.0f);
    const Vector3f low = FromKit(bounds.minimum);
    const Vector3f high = FromKit(bounds.maximum);
    m_BoundsCenter = (low + high) * 0.5f;
    m_BoundsExtents = (high - low) * 0.5f;
    m_HasBounds = true;
}

// Returns the box kept from the last Create or WriteBack and does not ask the kit.
bool Cloth::GetWorldBounds(Vector3f& center, Vector3f& extents) const
{
    center = m_BoundsCenter;
    extents = m_BoundsExtents;
    return m_HasBounds;
}

// Sends the members through their setters, which correct out-of-range values even when there is no
// kit cloth and write the kit when there is one. m_HasFixedParticles has to be settled before, as
// SetUseTethers reads it.
void Cloth::ApplyParameters()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    if (m_KitCloth != nullptr)
        m_KitCloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
    SetDamping(m_Damping);
    if (m_KitCloth != nullptr)
        m_KitCloth->setInertiaScale(m_WorldAccelerationScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    if (m_KitCloth != nullptr)
        m_KitCloth->setClothFlag(physx::PxClothFlag::eSWEPT_CONTACT, m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = CheckUnitRange(value, true);
    if (m_KitCloth == nullptr)
        return;
    // The configuration is read, changed and written back so that its other values survive.
    physx::PxClothStretchConfig config = m_KitCloth->getStretchConfig(physx::PxClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_KitCloth->setStretchConfig(physx::PxClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetStretchingStiffness(float value)
{
    m_StretchingStiffness = CheckUnitRange(value, false);
    if (m_KitCloth == nullptr)
        return;
    // Vertical and horizontal threads are separate phases in the kit, and one stiffness serves
    // both.
    for (physx::PxClothFabricPhaseType::Enum phase :
         {physx::PxClothFabricPhaseType::eVERTICAL, physx::PxClothFabricPhaseType::eHORIZONTAL})
    {
        physx::PxClothStretchConfig config = m_KitCloth->getStretchConfig(phase);
        config.stiffness = m_StretchingStiffness;
        m_KitCloth->setStretchConfig(phase, config);
    }
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    // Tethers hold free particles to fixed ones, so without fixed particles the stiffness sent is
    // 0, though the member keeps the requested setting.
    if (m_KitCloth != nullptr)
        m_KitCloth->setTetherConfig({value && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetDamping(float value)
{
    m_Damping = CheckUnitRange(value, true);
    if (m_KitCloth != nullptr)
        m_KitCloth->setDampingCoefficient(physx::PxVec3(m_Damping, m_Damping, m_Damping));
}

void Cloth::SetFriction(float value)
{
    m_Friction = CheckUnitRange(value, true);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = CheckNotNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    if (m_KitCloth == nullptr)
        return;
    const physx::PxVec3 weights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    // A count of 0 removes the virtual particles set earlier.
    if (!value)
        return m_KitCloth->setVirtualParticles(0, nullptr, 1, &weights);
    std::vector<physx::PxU32> indices;
    // Each triangle takes four entries: its three corners and the index of a weight set. The only
    // set is number 0 with equal thirds, which puts one virtual particle at the triangle's centre.
    // Two triangles give 8 entries and a count of 2.
    indices.reserve(m_Triangles.size() / 3 * 4);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
        indices.insert(indices.end(), {m_Triangles[t], m_Triangles[t + 1], m_Triangles[t + 2], 0u});
    m_KitCloth->setVirtualParticles(static_cast<physx::PxU32>(indices.size() / 4), indices.data(), 1, &weights);
}

void Cloth::SetSolverFrequency(uint32_t value)
{
    // The value is unsigned, so 0 is the one input below the minimum; it is reported and raised to
    // 1.
    if (value == 0)
    {
        LogError("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setSolverFrequency(static_cast<float>(value));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = CheckNotNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setSleepLinearVelocity(m_SleepThreshold);
}

void Cloth::LateUpdate() { UpdateForFrame(PhysicsManager::GetDeltaTime(), PhysicsManager::GetInverseDeltaTime()); }

void Cloth::UpdateForFrame(float deltaTime, float inverseDeltaTime)
{
    if (m_KitCloth != nullptr)
    {
        Vector3f acceleration = m_ExternalAcceleration;
        // The factor runs from just above -1 to 1, so a random acceleration of 3 with a draw of
        // 0.25 adds 1.5. Three numbers are drawn per cloth and frame even when the random
        // acceleration is zero.
        acceleration.x += m_RandomAcceleration.x * (1.0f - 2.0f * NextRandom());
        acceleration.y += m_RandomAcceleration.y * (1.0f - 2.0f * NextRandom());
        acceleration.z += m_RandomAcceleration.z * (1.0f - 2.0f * NextRandom());
        if (Transform* root = RootTransform())
        {
            const Vector3f position = root->GetPosition();
            if (m_HasFixedParticles)
            {
                // Old minus new position points against the movement, so the term acts like air
                // drag and grows with the square of the speed. A root moving 0.1 in 0.02 seconds
                // gives -5, and with a scale of 0.5 an acceleration of -12.5.
                const Vector3f velocity = (m_PreviousPosition - position) * inverseDeltaTime;
                acceleration = acceleration + velocity * Magnitude(velocity) * m_WorldVelocityScale;
            }
            m_PreviousPosition = position;
        }
        m_KitCloth->setExternalAcceleration(ToKit(acceleration));
    }
    // The cap makes the weight reach exactly 1, which the comparisons in SetUpSkinning and
    // WriteBack rely on to end the blending.
    if (m_BlendWeight < 1.0f)
        m_BlendWeight = std::min(1.0f, m_BlendWeight + deltaTime / kBlendInTime);
    if (m_KitCloth != nullptr && m_WakeRequest && !m_PausedByComponent)
        m_KitCloth->wakeUp();
    // The request is dropped even if the pause kept it from being carried out; AdjustPauseCount
    // does its own waking.
    m_WakeRequest = false;
}

void Cloth::SetUpSkinning(uint8_t* positions, uint8_t* normals, const uint8_t*, int stride)
{
    SkinnedMeshRenderer* renderer = Renderer();
    Mesh* stored = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    // A changed mesh, or a vertex count that Release set to zero, has the cloth made again before
    // the buffers are used.
    if (renderer == nullptr || renderer->GetMesh() != stored ||
        (stored != nullptr && stored->GetVertexCount() != m_VertexCount))
        Create();
    Transform* root = RootTransform();
    // Create without a renderer leaves no kit cloth, so this return also protects the uses of
    // renderer below.
    if (m_KitCloth == nullptr || root == nullptr || positions == nullptr)
        return;
    // A position takes 12 bytes and a normal another 12, hence 24 when both are written.
    MOXEL_ASSERT_MSG(stride >= (normals != nullptr ? 24 : 12), "skinned stride too small for the cloth's vertices");
    MOXEL_ASSERT(static_cast<int>(m_Coefficients.size()) == m_ParticleCount);
    const physx::PxTransform pose = PoseOf(*root);
    m_KitCloth->setTargetPose(pose);
    if (m_TeleportRequest)
    {
        m_TeleportRequest = false;
        physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
        if (data != nullptr)
        {
            // The particles are copied so that the lock can be given back before setParticles is
            // called. The copy keeps the inverse weights, and passing it as both current and
            // previous state leaves the particles without velocity.
            std::vector<physx::PxClothParticle> copy(data->particles, data->particles + m_ParticleCount);
            for (int i = 0; i < m_VertexCount; ++i)
                copy[m_Remap[i]].pos = ToKit(VertexAt(positions, i, stride));
            data->unlock();
            m_KitCloth->setParticles(copy.data(), copy.data());
        }
        // The pose is set outright and the interpolation cleared, so the jump does not act on the
        // cloth as movement.
        m_KitCloth->setGlobalPose(pose);
        m_KitCloth->clearInterpolation();
    }
    const Vector3f lossy = root->GetWorldScaleLossy();
    // Distances are single numbers, so they are scaled by the mean of the axes: a scale of 1, 2, 3
    // gives 2.
    const float s = (lossy.x + lossy.y + lossy.z) / 3.0f;
    std::vector<physx::PxClothParticleMotionConstraints> motion(static_cast<size_t>(m_ParticleCount));
    bool anyFinite = false;
    for (int i = 0; i < m_VertexCount; ++i)
    {
        const ClothConstrainCoefficients& c = m_Coefficients[m_Remap[i]];
        const bool finite = c.maxDistance < kUnconstrained;
        // The skinned position is stored for unconstrained particles too, because WriteBack blends
        // towards it.
        motion[m_Remap[i]] = {ToKit(VertexAt(positions, i, stride)), finite ? c.maxDistance * s : kUnconstrained};
        anyFinite = anyFinite || finite;
    }
    // Constraints are needed during the blend-in even if no distance is finite, as WriteBack reads
    // the skinned positions back from them. Afterwards unneeded ones are removed.
    if (anyFinite || m_BlendWeight != 1.0f)
        m_KitCloth->setMotionConstraints(motion.data());
    else if (m_KitCloth->getNbMotionConstraints() != 0)
        m_KitCloth->setMotionConstraints(nullptr);

    bool anySeparation = false;
    if (normals != nullptr)
    {
        Mesh* mesh = renderer->GetMesh();
        const float e = Magnitude(mesh->GetBounds().extents);
        std::vector<physx::PxClothParticleSeparationConstraint> separation(static_cast<size_t>(m_ParticleCount));
        for (int i = 0; i < m_VertexCount; ++i)
        {
            const ClothConstrainCoefficients& c = m_Coefficients[m_Remap[i]];
            // The sphere lies behind the surface along the normal. At scale 1, with maxDistance
            // 0.5, collisionSphereDistance 0.1 and large bounds, r is 1 and the depth 1.1, so the
            // sphere's near side is 0.1 behind the vertex. The bounds keep r finite for an
            // unconstrained particle.
            const float r = std::min(e, 2.0f * c.maxDistance);
            const float depth = c.collisionSphereDistance + r;
            const bool finite = depth < kUnconstrained;
            separation[m_Remap[i]] = {ToKit(VertexAt(positions, i, stride) - VertexAt(normals, i, stride) * depth),
                                      finite ? r * s : r};
            anySeparation = anySeparation || finite;
        }
        if (anySeparation)
            m_KitCloth->setSeparationConstraints(separation.data());
    }
    if (!anySeparation && m_KitCloth->getNbSeparationConstraints() != 0)
        m_KitCloth->setSeparationConstraints(nullptr);
    // WriteBack writes into these same buffers, so the caller has to keep them alive until then.
    m_SkinnedPositions = positions;
    m_SkinnedNormals = normals;
    m_Stride = stride;
    // Colliders move relative to the root, so their spheres are computed anew for each skinning.
    UpdateColliderSpheres();
    if (!m_Spheres.empty())
        m_KitCloth->setCollisionSpheres(m_Spheres.data(), static_cast<physx::PxU32>(m_Spheres.size()));
}

void Cloth::WriteBack()
{
    if (m_SkinnedPositions == nullptr || m_KitCloth == nullptr)
        return;
    physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
    if (data == nullptr)
        return;
    std::vector<physx::PxClothParticleMotionConstraints> motion;
    const float w = m_BlendWeight;
    if (w != 1.0f && m_KitCloth->getNbMotionConstraints() != 0)
    {
        motion.resize(static_cast<size_t>(m_ParticleCount));
        m_KitCloth->getMotionConstraints(motion.data());
    }
    for (int i = 0; i < m_VertexCount; ++i)
    {
        const uint16_t k = m_Remap[i];
        Vector3f position = FromKit(data->particles[k].pos);
        // A weight of 0.25 takes a quarter of the simulated position and three quarters of the
        // skinned one.
        if (!motion.empty())
            position = position * w + FromKit(motion[k].pos) * (1.0f - w);
        // ComputeNormals reads m_RestVertices, so the array now holds the blended shape; Create
        // fills it from the mesh again.
        m_RestVertices[k] = position;
        VertexAt(m_SkinnedPositions, i, m_Stride) = position;
    }
    if (m_SkinnedNormals != nullptr)
    {
        ComputeNormals();
        for (int i = 0; i < m_VertexCount; ++i)
            VertexAt(m_SkinnedNormals, i, m_Stride) = m_Normals[m_Remap[i]];
    }
    // The particle data is unlocked before the cloth is asked for its bounds.
    data->unlock();
    ReadWorldBounds();
}

void Cloth::ComputeNormals()
{
    m_Normals.assign(m_RestVertices.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const Vector3f& a = m_RestVertices[m_Triangles[t]];
        const Vector3f& b = m_RestVertices[m_Triangles[t + 1]];
        const Vector3f& c = m_RestVertices[m_Triangles[t + 2]];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in a shared particle's normal.
        const Vector3f n = Cross(b - a, c - a);
        for (size_t corner = 0; corner < 3; ++corner)
            m_Normals[m_Triangles[t + corner]] = m_Normals[m_Triangles[t + corner]] + n;
    }
    for (Vector3f& n : m_Normals)
    {
        // A particle without triangles, or whose normals cancel out, gets a zero normal instead of
        // a division by almost nothing.
        const float length = Magnitude(n);
        n = length > 1e-5f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
}

void Cloth::SetUpColliders()
{
    m_SphereColliderList.clear();
    std::vector<std::pair<physx::PxU32, physx::PxU32>> pairs;
    // Gives a collider its place in the list, adding it on first use, or -1 if it does not exist.
    // Pairs (A,B) and (B,C) give the list A, B, C and the index pairs (0,1) and (1,2).
    auto listIndex = [this](const PPtr<SphereCollider>& reference) -> int {
        if (DynamicObjectCast<SphereCollider>(InstanceIDToObject(reference.GetInstanceID())) == nullptr)
            return -1;
        const auto found =
            std::find(m_SphereColliderList.begin(), m_SphereColliderList.end(), reference.GetInstanceID());
        if (found != m_SphereColliderList.end())
            return static_cast<int>(found - m_SphereColliderList.begin());
        m_SphereColliderList.push_back(reference.GetInstanceID());
        return static_cast<int>(m_SphereColliderList.size()) - 1;
    };
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        const int first = listIndex(pair.first);
        const int second = listIndex(pair.second);
        // A pair with one missing collider, or the same one twice, makes no capsule, but the
        // existing collider still counts as a sphere.
        if (first >= 0 && second >= 0 && first != second)
            pairs.emplace_back(first, second);
    }
    // Capsule end spheres follow the listed spheres, two each: after 3 spheres the first capsule
    // uses 3 and 4, the next 5 and 6. UpdateColliderSpheres has to append in this same order.
    physx::PxU32 base = static_cast<physx::PxU32>(m_SphereColliderList.size());
    for (const PPtr<CapsuleCollider>& capsule : m_CapsuleColliders)
    {
        if (DynamicObjectCast<CapsuleCollider>(InstanceIDToObject(capsule.GetInstanceID())) == nullptr)
            continue;
        pairs.emplace_back(base, base + 1);
        base += 2;
    }
    UpdateColliderSpheres();
    // Capsules refer to spheres by index, so the spheres are set first.
    m_KitCloth->setCollisionSpheres(m_Spheres.data(), static_cast<physx::PxU32>(m_Spheres.size()));
    for (const auto& [first, second] : pairs)
        m_KitCloth->addCollisionCapsule(first, second);
}

void Cloth::UpdateColliderSpheres()
{
    m_Spheres.clear();
    Transform* root = RootTransform();
    if (root == nullptr)
        return;
    // The particles already contain the root's scale, so the matrix into the cloth's frame leaves
    // it out.
    const Matrix4x4f toLocal = root->GetWorldToLocalMatrixNoScale();
    const Vector3f noExtraScale(1.0f, 1.0f, 1.0f);
    for (int32_t id : m_SphereColliderList)
    {
        auto* sphere = DynamicObjectCast<SphereCollider>(InstanceIDToObject(id));
        if (sphere != nullptr)
            m_Spheres.push_back(
                {ToKit(toLocal.MultiplyPoint3(sphere->GetWorldCenter())), sphere->GetScaledRadius(noExtraScale)});
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        auto* capsule = DynamicObjectCast<CapsuleCollider>(InstanceIDToObject(reference.GetInstanceID()));
        if (capsule == nullptr)
            continue;
        const physx::PxCapsuleGeometry geometry = capsule->GetScaledRadiusAndLength(noExtraScale);
        const ShapePose pose = capsule->GetWorldMatrix();
        Matrix4x4f world;
        world.SetTR(pose.position, pose.rotation);
        const Matrix4x4f capsuleToLocal = toLocal * world;
        // The kit's capsule runs along its x axis, so the end centres lie at plus and minus the
        // half height on x.
        for (float side : {1.0f, -1.0f})
            m_Spheres.push_back({ToKit(capsuleToLocal.MultiplyPoint3(Vector3f(side * geometry.halfHeight, 0.0f, 0.0f))),
                                 geometry.radius});
    }
}

void Cloth::AdjustPauseCount(bool pause)
{
    m_PauseCount += pause ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    // m_PausedByComponent records that the sleep came from here, so a cloth that had already
    // fallen asleep by itself is not woken when the pause ends.
    if (m_PauseCount != 0 && !m_KitCloth->isSleeping())
    {
        m_PausedByComponent = true;
        m_KitCloth->putToSleep();
    }
    else if (m_PausedByComponent)
    {
        m_PausedByComponent = false;
        m_KitCloth->wakeUp();
    }
}

void Cloth::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ApplyParameters();
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        Release();
    else if (m_KitCloth != nullptr)
        m_WakeRequest = true;
    else
        Create();
    // The count starts afresh, with one pause for a disabled component. Enabling it later takes
    // that one away and brings the count back to 0.
    m_PauseCount = 0;
    if (!GetEnabled())
        AdjustPauseCount(true);
}

void Cloth::SetEnabled(bool enabled)
{
    // An unchanged state must not reach AdjustPauseCount, or the count would lose its balance.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    AdjustPauseCount(!enabled);
    SkinnedMeshRenderer* renderer = Renderer();
    if (enabled)
    {
        // The cloth starts again from the skinned pose: the weight fades the simulation in, the
        // teleport moves the particles at the next SetUpSkinning, and the fresh position keeps
        // movement made while disabled from counting as speed.
        m_BlendWeight = 0.0f;
        m_TeleportRequest = true;
        if (renderer != nullptr)
            renderer->SetCloth(this);
        if (Transform* root = RootTransform())
            m_PreviousPosition = root->GetPosition();
    }
    else if (renderer != nullptr)
        renderer->SetCloth(nullptr);
}

void Cloth::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Release();
}

void Cloth::AddToManager()
{
    // Without a manager the component is not registered and gets no LateUpdate from it.
    if (LateBehaviourManager* manager = GetLateBehaviourManager())
        manager->AddBehaviour(m_LateUpdateNode, kExecutionOrder);
}

void Cloth::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode); }
