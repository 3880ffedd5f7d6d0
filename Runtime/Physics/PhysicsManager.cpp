// The physics manager's settings, the kit's start-up and shutdown, and the
// scene's creation, rebuild and release.
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

// Brings PhysX up and down around a set of global pointers and feeds the project's physics
// settings into it. InitializePhysicsManagerClass builds foundation, physics, cooking and scene,
// each resting on the one before, and CleanupPhysicsManagerClass releases what hangs on the SDK
// before the SDK itself. In between, Transfer reads the stored settings into the manager and
// AwakeFromLoad pushes gravity, bounce threshold and default material into the kit. After an
// unload, RebuildSceneAfterUnload swaps an empty scene for a new one and repeats that push. A null
// global means that part of the kit is not running.
physx::PxFoundation* gFoundation = nullptr;
physx::PxPhysics* gPhysicsSDK = nullptr;
physx::PxCooking* gCooking = nullptr;
physx::PxScene* gPhysicsScene = nullptr;
physx::PxScene* gClothScene = nullptr;

namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
constexpr int kHighestLayer = PhysicsManager::kLayerCount - 1;
constexpr int kAwakeFromCode = 0;

// PhysX keeps references to these three and does not own them, so they are static and outlive the
// foundation and every scene.
NovodexAllocator g_Allocator;
ErrorStream g_ErrorStream;
PhysxJobDispatcher g_Dispatcher;

physx::PxTolerancesScale KitToleranceScale() { return physx::PxTolerancesScale{}; }

void ReportCouldNotLoad(const char* message) { LogMessage(message, 0, "", 0, kLogModeFatal); }

// Every row of the matrix, a short stored one filled with collide-all.
void NormaliseMatrix(std::vector<uint32_t>& matrix)
{
    // Rows already present keep their bits: a stored matrix of 10 rows gains rows 10 to 31 as
    // collide-all, and one of 40 rows loses the last 8.
    matrix.resize(PhysicsManager::kLayerCount, PhysicsManager::kAllLayersCollide);
}

physx::PxMaterial* KitDefaultMaterial()
{
    physx::PxMaterial* material = nullptr;
    // Asks for one material from index 0. This finds the default only because start-up creates it
    // before any other material.
    if (gPhysicsSDK == nullptr || gPhysicsSDK->getMaterials(&material, 1, 0) == 0)
        return nullptr;
    return material;
}

// Colliders and rigid bodies that outlive the kit forget their shapes and
// actors before the scene that owns them goes.
void ReleaseEveryShapeAndActor()
{
    DynamicArray<Object*> objects(kMemTempAllocId);
    Object::FindAllDerivedObjectsArray(Collider::kClassID, objects, false);
    for (Object* object : objects)
        static_cast<Collider*>(object)->Cleanup();
    objects.clear();
    Object::FindAllDerivedObjectsArray(Rigidbody::kClassID, objects, false);
    for (Object* object : objects)
        static_cast<Rigidbody*>(object)->ReleaseActor(false);
}

// Drops the kit side of each PhysicMaterial while the objects stay alive. The rebuild passes a
// vector so that it can awaken the same objects afterwards; shutdown passes null.
void ReleaseEveryKitMaterial(std::vector<PhysicMaterial*>* collected)
{
    DynamicArray<Object*> materials(kMemTempAllocId);
    Object::FindAllDerivedObjectsArray(PhysicMaterial::kClassID, materials, false);
    for (Object* object : materials)
    {
        auto* material = static_cast<PhysicMaterial*>(object);
        material->ReleaseKitMaterial();
        if (collected != nullptr)
            collected->push_back(material);
    }
}
}  // namespace

PhysicsManager::PhysicsManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_LayerCollisionMatrix(kLayerCount, kAllLayersCollide)
{
    // The touch buffer gets real elements, the result vector only capacity, so the results start
    // out empty.
    m_TouchBuffer.resize(kRaycastTouchCount);
    m_RaycastHits.reserve(kRaycastTouchCount);
    if (gPhysicsSDK == nullptr)
        return;
    // No stored reference has been read yet at this point; AwakeFromLoad resolves the material
    // again once Transfer has run.
    ApplyDefaultMaterial();
    InstallEventCallback();
    ClassIDList colliders;
    Object::FindAllDerivedClasses(Collider::kClassID, colliders, true);
    m_ColliderClassIDs.assign(colliders.begin(), colliders.end());
    m_RigidbodyClassRegistered = Object::ClassIDToClassInfo(Rigidbody::kClassID) != nullptr;
}

PhysicsManager::~PhysicsManager() = default;

template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_Gravity, kMetaScriptVisible | kMetaCompoundMathType);
    TRANSFER_WITH_FLAGS(m_DefaultMaterial, kMetaScriptVisible);
    TRANSFER_WITH_FLAGS(m_BounceThreshold, kMetaScriptVisible);
    const bool kitRunning = gPhysicsSDK != nullptr;
    // Locals carry these three values so that a read still consumes them from the stream when the
    // kit is off; skipping them would shift the fields that follow.
    float sleepThreshold = m_SleepThreshold;
    float contactOffset = m_DefaultContactOffset;
    int solverIterations = m_SolverIterationCount;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    // The kit's settings take stored values only while the kit runs.
    if constexpr (TransferFunction::kIsReading)
    {
        if (kitRunning)
        {
            m_SleepThreshold = sleepThreshold;
            // Goes through the setter, so a stored offset of 0 is logged and the present value
            // stays.
            SetDefaultContactOffset(contactOffset);
            // Brings the stored count into 1 to 100: 0 becomes 1 and 250 becomes 100.
            m_SolverIterationCount =
                std::clamp(solverIterations, kMinimumSolverIterationCount, kMaximumSolverIterationCount);
        }
    }
    TRANSFER(m_RaycastsHitTriggers);
    TRANSFER(m_EnableAdaptiveForce);
    // Pads after the two bools so that the matrix starts on an aligned position.
    transfer.Align();
    TRANSFER(m_LayerCollisionMatrix);
    // The matrix's rows are read by index on the kit's workers.
    if constexpr (TransferFunction::kIsReading)
        NormaliseMatrix(m_LayerCollisionMatrix);
}

IMPLEMENT_OBJECT_TRANSFERS(PhysicsManager)

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (gPhysicsSDK == nullptr)
        return;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with zero and negative values.
    if (!(offset > 0.0f))
    {
        LogError("The default contact offset must be greater than zero", 0, GetInstanceID());
        return;
    }
    m_DefaultContactOffset = offset;
}

bool PhysicsManager::GetIgnoreCollision(int layerA, int layerB) const
{
    // The range check guards both the row index and the shift below, since shifting a 32-bit value
    // by 32 or more is undefined.
    if (layerA < 0 || layerA > kHighestLayer || layerB < 0 || layerB > kHighestLayer)
    {
        LogError(FormatString("layer numbers must be between 0 and %d", kHighestLayer).c_str(), 0, GetInstanceID());
        return false;
    }
    // With layerB 3 the mask is 8; a row of 0xFFFFFFF7 has that bit clear, so the pair is ignored.
    // Only row layerA is consulted.
    return (m_LayerCollisionMatrix[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The result is cached even when null, so a cleared or unresolved reference also clears the
    // old pointer.
    m_CachedDefaultMaterial = DynamicObjectCast<PhysicMaterial>(InstanceIDToObject(m_DefaultMaterial.GetInstanceID()));
    if (m_CachedDefaultMaterial != nullptr)
    {
        m_CachedDefaultMaterial->ApplyToDefaultKitMaterial();
        return;
    }
    // The kit's material may still hold the values of an earlier default, so all three are written
    // back.
    if (physx::PxMaterial* material = KitDefaultMaterial())
    {
        material->setDynamicFriction(kDefaultFriction);
        material->setStaticFriction(kDefaultFriction);
        material->setRestitution(0.0f);
    }
}

void PhysicsManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (gPhysicsScene == nullptr)
        return;
    // CreateScene gives a scene the built-in gravity; the project's own value reaches it here.
    gPhysicsScene->setGravity(physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    gPhysicsScene->setBounceThresholdVelocity(m_BounceThreshold);
    // The default kit material is shared, so only the manager in the context's slot may write to
    // it.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    if (gPhysicsSDK == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_BounceThreshold = kDefaultBounceThreshold;
    // Corrects the number of rows only; a matrix that already has 32 keeps its bits.
    NormaliseMatrix(m_LayerCollisionMatrix);
    m_SolverIterationCount = kDefaultSolverIterationCount;
}

void PhysicsManager::CleanupBeforeDestroy()
{
    // The scene holds a raw pointer to this manager as its event callback, so it has to go before
    // the object does.
    RemoveEventCallback();
    Super::CleanupBeforeDestroy();
}

void PhysicsManager::InstallEventCallback()
{
    if (gPhysicsScene == nullptr)
        return;
    gPhysicsScene->setSimulationEventCallback(nullptr);
    gPhysicsScene->setSimulationEventCallback(this);
}

void PhysicsManager::RemoveEventCallback()
{
    // Clears the callback only if it is this manager, leaving another manager's registration in
    // place.
    if (gPhysicsScene != nullptr && gPhysicsScene->getSimulationEventCallback() == this)
        gPhysicsScene->setSimulationEventCallback(nullptr);
}

// Needs a running SDK and overwrites gPhysicsScene without releasing it, so an existing scene must
// go through DestroySceneState first.
void PhysicsManager::CreateScene(bool adaptiveForce)
{
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(kDefaultGravity.x, kDefaultGravity.y, kDefaultGravity.z);
    desc.filterShader = &Collider::FilterShapePair;
    desc.cpuDispatcher = &g_Dispatcher;
    // PhysX fixes both flags when the scene is created, so a changed adaptive force setting takes
    // effect only with the next rebuild.
    desc.flags = physx::PxSceneFlag::eENABLE_CCD | (adaptiveForce ? physx::PxSceneFlag::eADAPTIVE_FORCE : 0);
    desc.staticStructure = physx::PxPruningStructure::eDYNAMIC_AABB_TREE;
    desc.dynamicStructure = physx::PxPruningStructure::eDYNAMIC_AABB_TREE;
    gPhysicsScene = gPhysicsSDK->createScene(desc);
    // A PhysX controller manager is bound to one scene, so a new scene needs a new one.
    RecreateControllerManager();
    if (gPhysicsScene != nullptr)
        gPhysicsScene->setGravity(desc.gravity);
    CreateVehicleState();
}

void PhysicsManager::DestroySceneState()
{
    // The vehicle list lives with the scene, so it is torn down while the scene still exists.
    DestroyVehicleState();
    if (gClothScene != nullptr)
    {
        gClothScene->fetchResults(false);
        gClothScene->release();
        gClothScene = nullptr;
    }
    if (gPhysicsScene == nullptr)
        return;
    gPhysicsScene->release();
    gPhysicsScene = nullptr;
}

void PhysicsManager::RebuildSceneAfterUnload()
{
    if (gPhysicsScene == nullptr)
        return;
    // Blocks until a running step has finished, so that the count below is final and nothing is
    // released under the workers.
    gPhysicsScene->fetchResults(true);
    const physx::PxU32 actors = gPhysicsScene->getNbActors(physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC |
                                                           physx::PxActorTypeSelectionFlag::eRIGID_STATIC);
    // A single remaining rigid actor, even a static one, keeps the old scene.
    if (actors != 0)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    std::vector<PhysicMaterial*> materials;
    ReleaseEveryKitMaterial(&materials);
    if (manager != nullptr)
        manager->RemoveEventCallback();
    DestroySceneState();
    // Without a manager there is no setting to follow and adaptive force stays off.
    CreateScene(manager != nullptr && manager->m_EnableAdaptiveForce);
    if (manager != nullptr)
        manager->InstallEventCallback();
    for (PhysicMaterial* material : materials)
        material->AwakeFromLoad(kAwakeFromCode);
    // Puts the project's gravity, bounce threshold and default material back, since the new scene
    // began with built-in values.
    if (manager != nullptr)
        manager->AwakeFromLoad(kAwakeFromCode);
}

PhysicsManager* GetPhysicsManagerPtr()
{
    // The cast is unchecked: the slot must hold a PhysicsManager or null.
    return static_cast<PhysicsManager*>(GetManagerFromContext(PhysicsManager::kManagerContextSlot));
}

void InitializePhysicsManagerClass()
{
    // The old field name "m_BounceTreshold" is in the serialization's rename table.
    InstallPhysXRaycast();
    gFoundation = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, g_Allocator, g_ErrorStream);
    if (gFoundation == nullptr)
        return ReportCouldNotLoad("Couldn't load physics");
    // If this fails the foundation stays allocated, and CleanupPhysicsManagerClass releases it in
    // its early branch.
    gPhysicsSDK = physx::PxCreatePhysics(physx::PX_PHYSICS_VERSION, *gFoundation, KitToleranceScale());
    if (gPhysicsSDK == nullptr)
        return ReportCouldNotLoad("Couldn't load physics");
    // The kit's first material is the default every collider without one uses.
    gPhysicsSDK->createMaterial(PhysicsManager::kDefaultFriction, PhysicsManager::kDefaultFriction, 0.0f);
    if (!physx::PxInitExtensions(*gPhysicsSDK))
        ReportCouldNotLoad("PxInitExtensions failed!");
    const physx::PxTolerancesScale scale = gPhysicsSDK->getTolerancesScale();
    physx::PxCookingParams params(scale);
    params.targetPlatform = 3;
    // Scales with the world's unit length, the area by its square: a length of 1 gives 0.025 and
    // 0.06, a length of 100 gives 2.5 and 600.
    params.skinWidth = 0.025f * scale.length;
    params.areaTestEpsilon = 0.06f * scale.length * scale.length;
    gCooking = physx::PxCreateCooking(physx::PX_PHYSICS_VERSION, *gFoundation, params);
    physx::PxInitVehicleSDK(*gPhysicsSDK);
    // Stored settings play no part here; the manager's adaptive force value is first used by a
    // rebuild.
    PhysicsManager::CreateScene(false);
    CreateControllerManager();
    GetGlobalCallbacks().didDestroySceneObjects.Register(&PhysicsManager::RebuildSceneAfterUnload);
}

void CleanupPhysicsManagerClass()
{
    // Comes first so that an unload during shutdown cannot create a new scene.
    GetGlobalCallbacks().didDestroySceneObjects.Unregister(&PhysicsManager::RebuildSceneAfterUnload);
    ReleasePhysXRaycast();
    if (gPhysicsSDK == nullptr)
    {
        if (gFoundation != nullptr)
            gFoundation->release();
        gFoundation = nullptr;
        return;
    }
    ReleaseControllerManager();
    ReleaseEveryShapeAndActor();
    ReleaseEveryKitMaterial(nullptr);
    // Detaches the manager before the scene is released, and leaves any other callback alone.
    if (PhysicsManager* manager = GetPhysicsManagerPtr();
        manager != nullptr && gPhysicsScene != nullptr && gPhysicsScene->getSimulationEventCallback() == manager)
        gPhysicsScene->setSimulationEventCallback(nullptr);
    PhysicsManager::DestroySceneState();
    if (gCooking != nullptr)
        gCooking->release();
    gCooking = nullptr;
    physx::PxCloseExtensions();
    physx::PxCloseVehicleSDK();
    // Released last among the materials, after the PhysicMaterial objects have given up theirs.
    if (physx::PxMaterial* material = KitDefaultMaterial())
        material->release();
    gPhysicsSDK->release();
    gPhysicsSDK = nullptr;
    // PhysX requires the foundation to outlive everything made from it, so it goes after the SDK.
    gFoundation->release();
    gFoundation = nullptr;
}
