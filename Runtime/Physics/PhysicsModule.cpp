// The physics module's services to the rest of the engine: rigid-body
// state through the bodies' setters, collision-mesh cooking and the kit
// meshes' creation and release, and the cloth's skinning hand-over.
#include "Runtime/Physics/PhysicsModule.h"

#include <cstring>

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/CollisionToScripting.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Offers physics to the rest of the engine through one module object, so that callers need not
// know the physics classes. InstallPhysicsModule hands over a registration function, which gives
// the registry the callbacks that create, publish and release g_Module. Methods taking an Object
// cast it to the type they need and do nothing, or return an empty result, when it is another
// type. The mesh methods cook a Mesh into a byte stream and load such bytes as kit meshes, which
// leave as opaque pointers that the caller must hand back to the matching release method.
PhysicsModule* g_Module = nullptr;

void CreatePhysicsModule()
{
    // A repeated call keeps the module that is already published.
    if (g_Module != nullptr)
        return;
    g_Module = LabelNewObject<PhysicsModule>(kMemPhysicsId);
    SetIPhysics(g_Module);
}

// Fills the registry's first callback, for which this module has no work.
void NoPhysicsModuleWork() {}

void ReleasePhysicsModule()
{
    // Withdraws the interface before the object is deleted, and only if it is still this module,
    // so that a replacement stays published.
    if (GetIPhysics() == g_Module)
        SetIPhysics(nullptr);
    // Must use the label the module was allocated with.
    LabelDeleteObject(g_Module, kMemPhysicsId);
    g_Module = nullptr;
}

// The kit's mesh from the stream's bytes; the engine sees it opaque.
PhysicsKitMesh* CreateFromStream(bool convex, MemoryStream& stream)
{
    if (gPhysicsSDK == nullptr)
        return nullptr;
    // The flag must match the one the bytes were cooked with, because convex and triangle meshes
    // have different formats. It also decides which release method the caller needs later.
    if (convex)
        return reinterpret_cast<PhysicsKitMesh*>(gPhysicsSDK->createConvexMesh(stream));
    return reinterpret_cast<PhysicsKitMesh*>(gPhysicsSDK->createTriangleMesh(stream));
}

void RegisterPhysicsModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoPhysicsModuleWork, &CreatePhysicsModule, &ReleasePhysicsModule);
}
}  // namespace

void PhysicsModule::SetRigidbodyState(Object& rigidbody, const RigidbodyState& state)
{
    auto* body = DynamicObjectCast<Rigidbody>(&rigidbody);
    if (body == nullptr)
        return;
    body->SetPosition(Vector3f(state.position[0], state.position[1], state.position[2]));
    // Components are in x, y, z, w order, the same order GetRigidbodyState writes, so a state read
    // from one body can be set on another.
    body->SetRotation(Quaternionf(state.rotation[0], state.rotation[1], state.rotation[2], state.rotation[3]));
    body->SetVelocity(Vector3f(state.velocity[0], state.velocity[1], state.velocity[2]));
    body->SetAngularVelocity(Vector3f(state.angularVelocity[0], state.angularVelocity[1], state.angularVelocity[2]));
}

void PhysicsModule::GetRigidbodyState(Object& rigidbody, RigidbodyState& state)
{
    auto* body = DynamicObjectCast<Rigidbody>(&rigidbody);
    // The caller's state is left untouched here, so it should hold usable values beforehand.
    if (body == nullptr)
        return;
    const Vector3f position = body->GetPosition();
    const Quaternionf rotation = body->GetRotation();
    const Vector3f velocity = body->GetVelocity();
    const Vector3f angularVelocity = body->GetAngularVelocity();
    state = RigidbodyState{{position.x, position.y, position.z},
                           {rotation.x, rotation.y, rotation.z, rotation.w},
                           {velocity.x, velocity.y, velocity.z},
                           {angularVelocity.x, angularVelocity.y, angularVelocity.z}};
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& rigidbody)
{
    auto* body = DynamicObjectCast<Rigidbody>(&rigidbody);
    return body != nullptr ? body->GetVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f PhysicsModule::GetRigidbodyPointVelocity(Object& rigidbody, const Vector3f& point)
{
    auto* body = DynamicObjectCast<Rigidbody>(&rigidbody);
    // The velocity is worked out from the kit's actor, so a body without one reports zero.
    if (body == nullptr || body->GetActor() == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Adds the part due to spin to the linear velocity. A body turning at 2 rad/s about +y with no
    // linear motion gives (0, 0, -6) at a point 3 units along +x from its centre of mass.
    return FromKitVector(physx::PxRigidBodyExt::getVelocityAtPos(*body->GetActor(), ToKitVector(point)));
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Reads the manager's setting, not the scene's; without a manager the answer is zero, not the
    // default gravity.
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void PhysicsModule::SetCapsuleHeight(Object& capsule, float height)
{
    if (auto* collider = DynamicObjectCast<CapsuleCollider>(&capsule))
        collider->SetHeight(height);
}

ostrac::Ref<ostrac::Object> PhysicsModule::ConvertCollisionToScripting(Collision* collision)
{
    // The leading :: reaches the free function, which this method's own name would otherwise hide.
    return collision != nullptr ? ::ConvertCollisionToScripting(*collision) : nullptr;
}

int32_t PhysicsModule::GetColliderMaterial(Object& collider)
{
    auto* typed = DynamicObjectCast<Collider>(&collider);
    return typed != nullptr ? typed->GetMaterial().GetInstanceID() : 0;
}

int32_t PhysicsModule::GetMeshColliderMesh(Object& meshCollider)
{
    auto* typed = DynamicObjectCast<MeshCollider>(&meshCollider);
    return typed != nullptr ? typed->GetMeshInstanceID() : 0;
}

PhysicsKitMesh* PhysicsModule::CreateKitMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags)
{
    MemoryStream stream;
    if (!CookCollisionMesh(mesh, convex, scaleMatrix, scaleFlags, stream))
        return nullptr;
    // The result is null when cooking fails or no SDK runs. Otherwise the caller owns it and
    // releases it with the method that matches convex.
    return CreateFromStream(convex, stream);
}

bool PhysicsModule::CookMeshForPlatform(Mesh& mesh, bool convex, int platform, uint8_t*& bytes, size_t& size)
{
    // Cleared first, so each failing return leaves null and 0 behind.
    bytes = nullptr;
    size = 0;
    if (gCooking == nullptr)
        return false;
    // The cooking object is shared, so its parameters are changed for this one mesh only and then
    // put back.
    const physx::PxCookingParams saved = gCooking->getParams();
    physx::PxCookingParams params = saved;
    params.targetPlatform = static_cast<physx::PxU32>(platform);
    gCooking->setParams(params);
    // The mesh is cooked unscaled, with an identity matrix.
    Matrix4x4f identity;
    identity.SetIdentity();
    MemoryStream stream;
    const bool cooked = CookCollisionMesh(mesh, convex, identity, 0, stream);
    // Restored before the result is tested, so a failed cook cannot leave the other platform set
    // for later meshes.
    gCooking->setParams(saved);
    if (!cooked)
        return false;
    size = stream.GetWrittenLength();
    // The stream dies with this call, so its bytes are copied into a block the caller owns and
    // returns through FreeCookedBytes.
    bytes = static_cast<uint8_t*>(::operator new(size));
    std::memcpy(bytes, stream.GetData(), size);
    return true;
}

void PhysicsModule::SetClothSkinnedData(Object& cloth, void* positions, void* normals, const void* tangents, int stride,
                                        bool immediate)
{
    auto* component = DynamicObjectCast<Cloth>(&cloth);
    if (component == nullptr)
        return;
    component->SetUpSkinning(static_cast<uint8_t*>(positions), static_cast<uint8_t*>(normals),
                             static_cast<const uint8_t*>(tangents), stride);
    // Writes the cloth's result back at once instead of leaving it to the frame's cloth update.
    if (immediate)
        component->WriteBack();
}

bool PhysicsModule::GetClothWorldBounds(Object& cloth, AABB& bounds)
{
    auto* component = DynamicObjectCast<Cloth>(&cloth);
    Vector3f center;
    Vector3f extents;
    // The bounds are asked for only after the cast succeeded, and the caller's box is written only
    // on success.
    if (component == nullptr || !component->GetWorldBounds(center, extents))
        return false;
    bounds.center = center;
    bounds.extents = extents;
    return true;
}

void PhysicsModule::ReleaseKitObject(void* kitObject)
{
    // The cast from void* checks nothing: the pointer must be a height field, such as one from
    // CreateHeightField. Meshes have their own release methods below.
    if (kitObject != nullptr)
        static_cast<physx::PxHeightField*>(kitObject)->release();
}

physx::PxHeightField* PhysicsModule::CreateHeightField(const physx::PxHeightFieldDesc& desc)
{
    return gPhysicsSDK != nullptr ? gPhysicsSDK->createHeightField(desc) : nullptr;
}

void PhysicsModule::ReleaseTriangleMesh(PhysicsKitMesh* mesh)
{
    // Undoes the cast made in CreateFromStream, so only a mesh created with convex false may come
    // here. PhysX counts references, so shapes still using the mesh keep it alive.
    if (mesh != nullptr)
        reinterpret_cast<physx::PxTriangleMesh*>(mesh)->release();
}

void PhysicsModule::ReleaseConvexMesh(PhysicsKitMesh* mesh)
{
    // The counterpart for meshes created with convex true.
    if (mesh != nullptr)
        reinterpret_cast<physx::PxConvexMesh*>(mesh)->release();
}

PhysicsKitMesh* PhysicsModule::CreateKitMeshFromBytes(bool convex, const void* data, size_t size)
{
    // PhysX streams count bytes in 32 bits, so a block of 4294967296 bytes or more is refused.
    if (data == nullptr || size > UINT32_MAX)
        return nullptr;
    MemoryStream stream(data, size);
    return CreateFromStream(convex, stream);
}

// Pairs with the ::operator new in CookMeshForPlatform; null is allowed.
void PhysicsModule::FreeCookedBytes(void* bytes) { ::operator delete(bytes); }

// Creates nothing itself; the module comes into being when the registry runs CreatePhysicsModule.
void InstallPhysicsModule() { SetBuiltinModuleRegistration(BuiltinModule::kPhysics, &RegisterPhysicsModule); }
