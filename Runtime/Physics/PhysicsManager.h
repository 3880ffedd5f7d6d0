// PhysicsManager: the global manager (class 55) of the 3D physics world: the
// project's physics settings and layer collision matrix, the kit's start at
// engine start-up (foundation, physics, extensions, cooking, vehicles, the
// one scene), the scene's rebuild after an unload left it empty, the ray
// queries against it, and the kit's shutdown. Main thread only; the kit's
// workers reach only the filter shader's matrix reads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxVehicle.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Physics/CollisionToScripting.h"
#include "Runtime/Physics/PhysicMaterialReference.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/RaycastHit.h"

struct Ray;
class PhysicMaterial;
class Rigidbody;
class Collider;
class SkinnedMeshRenderer;
struct MessageDescriptor;

// The kit objects of the running world; null without a kit.
extern physx::PxFoundation* gFoundation;
extern physx::PxPhysics* gPhysicsSDK;
extern physx::PxCooking* gCooking;
extern physx::PxScene* gPhysicsScene;
// The scene of cloth alone; null while no cloth has one.
extern physx::PxScene* gClothScene;

class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
    DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55, false)
public:
    static constexpr int kManagerContextSlot = 9;
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;
    static constexpr int kDefaultSolverIterationCount = 6;
    static constexpr int kMinimumSolverIterationCount = 1;
    static constexpr int kMaximumSolverIterationCount = 100;
    static constexpr float kDefaultBounceThreshold = 2.0f;
    static constexpr float kDefaultSleepThreshold = 0.005f;
    static constexpr float kDefaultContactOffset = 0.01f;
    static constexpr float kDefaultFriction = 0.6f;
    // The rays' touch buffer and the result vector's reserve.
    static constexpr int kRaycastTouchCount = 128;

    PhysicsManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Refused (logged, the old value kept) for values not above 0; nothing
    // without the kit.
    void SetDefaultContactOffset(float offset);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // True when bit layerB of row layerA is clear; layers outside 0-31 are
    // logged and collide.
    bool GetIgnoreCollision(int layerA, int layerB) const;
    int32_t GetDefaultMaterialInstanceID() const { return m_DefaultMaterial.GetInstanceID(); }
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    // Resolves and caches the default material and writes its values (or
    // the kit's defaults without one) into the kit's first material.
    void ApplyDefaultMaterial();

    // The closest hit along the ray (unit direction) within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, float maxDistance);
    // Every hit in the kit's order; valid until the next call.
    const std::vector<RaycastHit>& RaycastAll(const Ray& ray, uint32_t layerMask, float maxDistance);

    // Creates gPhysicsScene with the filter shader and the dispatcher.
    static void CreateScene(bool adaptiveForce);
    // Releases the scene and what hangs on it.
    static void DestroySceneState();
    // The hook after a scene unload: a new scene when no actor is left.
    static void RebuildSceneAfterUnload();

    // Rigid bodies by hierarchy depth, so poses are written parent first.
    static constexpr int kDepthBucketCount = 64;
    // Files the body under its transform's depth while it is in the scene.
    void UpdateDepthBucket(Rigidbody& body);
    // Moves the body to the tail of the depth's bucket (the last one for
    // depths past it); a body already there keeps its place.
    void SetRigidbodyDepth(Rigidbody& body, int depth);
    // Drops the body from the depth buckets and the interpolated list.
    void ForgetRigidbody(Rigidbody& body);
    const std::vector<Rigidbody*>& GetDepthBucket(int depth) const { return m_DepthBuckets[depth]; }
    // Off while simulated poses are written into transforms.
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Where the frame's inverse delta time comes from (the time manager,
    // which the player installs); 0 without one.
    using InverseDeltaTimeSource = float (*)();
    static void SetInverseDeltaTimeSource(InverseDeltaTimeSource source);
    static float GetInverseDeltaTime();
    // Where the frame's delta time comes from, likewise; 0 without one.
    using DeltaTimeSource = float (*)();
    static void SetDeltaTimeSource(DeltaTimeSource source);
    static float GetDeltaTime();

    // One fixed step of fixedDelta: simulate with the main thread helping
    // the job queue, then write awake bodies' poses into their transforms,
    // parents first.
    void PhysicsFixedUpdate(float fixedDelta);
    // Before a frame's first fixed step: interpolated bodies are shown at
    // their simulated poses again.
    void PhysicsResetInterpolatedTransforms();
    // After the frame's fixed steps: interpolated and extrapolated bodies
    // shown sinceLastStep seconds past the last step.
    void PhysicsInterpolate(float sinceLastStep, float fixedDelta);
    double GetSimulatedTime() const { return m_SimulatedTime; }

    // The scene that only cloth uses, made when missing (null without a kit).
    physx::PxScene* GetClothScene();
    // Once per frame: the cloth renderers' skinning hands their vertices to
    // the cloths, the cloth scene steps by deltaTime (not at all when it is
    // 0) and every cloth writes its result back; an empty cloth scene is
    // released.
    void PhysicsClothUpdate(float deltaTime);
    float GetSmoothedClothFrameTime() const { return m_SmoothedClothFrameTime; }

    // A message about the object's unsupported set-up, logged as an error
    // (followed by the object's hierarchy path and, for a mesh collider,
    // its mesh) at the start of the next fixed step; an object has at most
    // one, the last queued.
    void QueueDeferredMessage(Object& object, const char* text);
    void CancelDeferredMessage(const Object& object);
    size_t GetDeferredMessageCount() const { return m_DeferredMessages.size(); }

    // The joints the kit broke in the last step, queued by instance ID.
    void onConstraintBreak(physx::PxConstraintInfo* constraints, physx::PxU32 count) override;
    size_t GetQueuedJointBreakCount() const { return m_BrokenJoints.size(); }
    // The kit's trigger changes of the last step, gathered for the reports.
    void onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count) override;
    // The kit's touching pairs of the last step, gathered for the reports.
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs,
                   physx::PxU32 count) override;
    // Pairs of the collider's (or the body's colliders') that were quiet
    // get stay reports from now on.
    void PromoteTriggerPairs(const Collider& collider);
    void PromoteTriggerPairs(const Rigidbody& body);
    // Pairs of the collider's (or the body's colliders') leave the quiet map.
    void ForgetTriggerPairs(const Collider& collider);
    void ForgetTriggerPairs(const Rigidbody& body);
    // A destroyed collider leaves every trigger record.
    void ForgetCollider(const Collider& collider);
    // The message-interest bit of "OnTriggerStay".
    static constexpr uint32_t kTriggerStayInterest = 0x200;
    // The number of pairs that get stay reports.
    size_t GetTriggerStayPairCount() const { return m_TriggerStayPairs.size(); }

    // A body's pose before the last step, for blending between steps.
    struct InterpolationRecord
    {
        Vector3f position{0.0f, 0.0f, 0.0f};
        Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
        Rigidbody* body = nullptr;
        bool reset = true;
    };
    // Makes or drops the body's record by its interpolation mode and
    // scene membership.
    void UpdateInterpolationRecord(Rigidbody& body);
    // The next blend starts from the body's current pose.
    void ResetInterpolation(Rigidbody& body);
    const InterpolationRecord* FindInterpolationRecord(const Rigidbody& body) const;

    // Vehicles of wheel colliders, one per rigid body with wheels; the list
    // lives with the scene. A vehicle's tag, (index + 1) << 16 in word2 of
    // its shapes' and wheels' query filter data, keeps its rays off its own
    // shapes.
    static constexpr physx::PxU32 kVehicleTagLowBits = 0xFFFF;
    static constexpr int kVehicleTagShift = 16;
    static physx::PxU32 VehicleTag(int vehicleIndex)
    {
        return static_cast<physx::PxU32>(vehicleIndex + 1) << kVehicleTagShift;
    }
    // Appends the vehicle and its wheel results; its tag is written at the
    // next step. The index.
    int AddVehicle(physx::PxVehicleNoDrive* vehicle, physx::PxWheelQueryResult* wheelResults, int wheelCount);
    // The last vehicle takes the index (its body told, its tag rewritten at
    // the next step).
    void RemoveVehicle(int index);
    static int GetVehicleCount();
    static physx::PxVehicleNoDrive* GetVehicle(int index);
    // The sum of the vehicles' wheel counts, each raised to a multiple of 4.
    static int GetTotalWheelCount();
    // The wheel rays the batch query has room for.
    static int GetWheelRayCapacity();
    static bool IsVehicleTagDirty(int index);
    // The fixed step's vehicle part: tags, the ray buffer, the suspension
    // rays and the vehicles' update.
    void UpdateVehicles(float fixedDelta);
    // The suspension rays' shape test.
    static physx::PxQueryHitType::Enum WheelRayPreFilter(physx::PxFilterData rayData, physx::PxFilterData shapeData,
                                                         const void* constantBlock, physx::PxU32 constantBlockSize,
                                                         physx::PxHitFlags& hitFlags);

private:
    static void CreateVehicleState();
    static void DestroyVehicleState();

    struct TriggerEvent
    {
        physx::PxPairFlags status;
        Collider* trigger;
        Collider* other;
    };
    struct TriggerPairValue
    {
        Collider* trigger;
        Collider* other;
        bool isNew;
    };
    using TriggerPairKey = std::pair<const physx::PxShape*, const physx::PxShape*>;
    using TriggerPairMap = std::map<TriggerPairKey, TriggerPairValue>;

    // Enters and exits in the kit's order, then the stays.
    void SendTriggerReports();
    // Enter, exit and stay of each record, to side A and then side B.
    void SendCollisionReports();
    // "OnJointBreak" with the force to each broken joint's game object,
    // then the joint's destruction.
    void SendJointBreakReports();
    static void SendTriggerMessage(const MessageDescriptor& message, Collider& trigger, Collider& other);
    template <class Matches> void PromoteTriggerPairsWhere(Matches matches);

    void ReportDeferredMessages();
    void InstallEventCallback();
    void RemoveEventCallback();

    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold = kDefaultBounceThreshold;
    float m_SleepThreshold = kDefaultSleepThreshold;
    float m_DefaultContactOffset = kDefaultContactOffset;
    int m_SolverIterationCount = kDefaultSolverIterationCount;
    bool m_RaycastsHitTriggers = true;
    bool m_EnableAdaptiveForce = false;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    PhysicMaterial* m_CachedDefaultMaterial = nullptr;
    std::vector<int> m_ColliderClassIDs;
    bool m_RigidbodyClassRegistered = false;
    std::vector<physx::PxRaycastHit> m_TouchBuffer;
    std::vector<RaycastHit> m_RaycastHits;
    std::vector<Rigidbody*> m_DepthBuckets[kDepthBucketCount];
    std::vector<InterpolationRecord> m_Interpolated;
    bool m_TransformMessagesEnabled = true;
    double m_SimulatedTime = 0.0;
    struct DeferredMessage
    {
        Object* object;
        const char* text;
    };
    std::vector<DeferredMessage> m_DeferredMessages;
    std::vector<TriggerEvent> m_TriggerEvents;
    TriggerPairMap m_TriggerStayPairs;
    TriggerPairMap m_TriggerQuietPairs;
    struct CollisionRecord
    {
        physx::PxPairFlags events;
        Collision collision;
    };
    std::vector<std::unique_ptr<CollisionRecord>> m_CollisionRecords;
    std::vector<int32_t> m_BrokenJoints;
    // Outlives every step, since the job that ran it still releases it.
    CompletionTask m_StepCompletion;
    CompletionTask m_ClothCompletion;
    float m_SmoothedClothFrameTime = 0.0f;
    std::vector<SkinnedMeshRenderer*> m_ClothRenderers;
};

// The manager in the context's slot, or null.
PhysicsManager* GetPhysicsManagerPtr();

// The class callbacks: the kit's start-up and shutdown.
void InitializePhysicsManagerClass();
void CleanupPhysicsManagerClass();
