// The scene over a Bullet dynamics world: each shape of an actor in the
// scene is one collision object, the pair filter shader runs when the
// broadphase first finds a pair (its answer kept with the pair until one of
// the shapes changes or leaves), and queries walk Bullet's broadphase with
// the kit's pre- and post-filter before the exact test.
#pragma once

#include <atomic>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Platform/PhysicsKit/JointInternals.h"

namespace physx::kit
{
class PhysicsImpl;
class ClothImpl;

class SceneImpl final : public PxScene
{
public:
    SceneImpl(PhysicsImpl& physics, const PxSceneDesc& desc);
    ~SceneImpl() override;

    void release() override;
    PxPhysics& getPhysics() override;
    void addActor(PxRigidActor& actor) override;
    void removeActor(PxRigidActor& actor, bool wakeOnLostTouch) override;
    PxU32 getNbActors(PxU32 typeSelection) const override;
    PxU32 getActors(PxU32 typeSelection, PxRigidActor** buffer, PxU32 bufferSize, PxU32 startIndex) const override;
    void addActor(PxCloth& cloth) override;
    void removeActor(PxCloth& cloth) override;
    PxU32 getActors(PxU32 typeSelection, PxCloth** buffer, PxU32 bufferSize, PxU32 startIndex) const override;
    void setGravity(const PxVec3& gravity) override;
    PxVec3 getGravity() const override { return m_Gravity; }
    void setBounceThresholdVelocity(PxReal velocity) override;
    PxReal getBounceThresholdVelocity() const override { return m_BounceThreshold; }
    void setSimulationEventCallback(PxSimulationEventCallback* callback, PxU32 client) override;
    PxSimulationEventCallback* getSimulationEventCallback(PxU32 client) const override;
    PxSceneFlags getFlags() const override { return m_Flags; }
    PxCpuDispatcher* getCpuDispatcher() const override { return m_Dispatcher; }
    void simulate(PxReal elapsedTime, PxBaseTask* completionTask) override;
    bool fetchResults(bool block) override;
    bool raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxRaycastCallback& hitCall,
                 PxHitFlags hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall,
                 const PxQueryCache* cache) const override;
    bool overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                 const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const override;
    void flushQueryUpdates() override { RefreshQueryBounds(); }
    PxPairFlags getPairFlags(const PxShape& shape0, const PxShape& shape1) const override;

    void AddShape(ShapeImpl& shape);
    void RemoveShape(ShapeImpl& shape);
    void UpdateShapeBounds(ShapeImpl& shape);
    // The world holding the shape's own object.
    btCollisionWorld& WorldOf(const ShapeImpl& shape) const;
    // Forgets the shape's pairs, so the shader sees them anew.
    void ResetFiltering(ShapeImpl& shape);
    // The broadphase's question for a new pair: the shader's answer, kept.
    bool FilterPair(ShapeImpl& shape0, ShapeImpl& shape1);
    // The broadphase's question for a pair with a body in it.
    bool FilterBodyPair(btCollisionObject* object0, PxRigidDynamic* body0, btCollisionObject* object1,
                        PxRigidDynamic* body1);
    // One step of the world, on whatever thread the dispatcher chose.
    void Step();
    // The step's end, after Step on the same thread: clearing the simulating
    // flag is its last touch of the scene, then the completion is handed on.
    void FinishStep();

    btCollisionWorld& World() const { return *m_World; }
    // Moving actors' own shape objects, which serve queries and triggers
    // only; static shapes are in World(), where bodies meet them.
    btCollisionWorld& QueryWorld() const
    {
        RefreshQueryBounds();
        return *m_QueryWorld;
    }
    // Set by the world around its continuous-detection sweeps, during
    // which only pairs whose flags ask for continuous detection are kept.
    void SetSweeping(bool sweeping) { m_Sweeping = sweeping; }

private:
    using ShapePair = std::pair<const PxShape*, const PxShape*>;
    struct PairAnswer
    {
        bool kept;
        PxPairFlags flags;
    };
    struct ShapePairHash
    {
        size_t operator()(const ShapePair& pair) const
        {
            const std::hash<const PxShape*> hash;
            return hash(pair.first) ^ (hash(pair.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    static ShapePair Key(const PxShape& a, const PxShape& b);
    // Renews the broadphase boxes of the query objects that moved since
    // the query world was last read.
    void RefreshQueryBounds() const;
    void PrepareBodies();
    // Drops the overlaps and touches of the shapes removed since the last
    // step, all in one walk.
    void ForgetRemovedTouches();
    // Compares the trigger shapes' overlaps with the last step's.
    void FindTriggerChanges();
    bool Overlaps(ShapeImpl& trigger, ShapeImpl& other);
    // Compares the touching shape pairs with the last step's.
    void FindContactChanges();
    ShapeImpl* ContactShape(const btCollisionObject* object, int childIndex) const;
    void ForgetPairsOf(const PxShape& shape);
    // Ray segments past the world's bounds only lose precision in Bullet.
    float ReachOfRay(const btVector3& origin) const;

    // The step runs in run(); release() ends it, so the thread that ran it
    // is done with the scene's memory (this task included) once the step
    // counts as finished.
    class StepTask final : public PxLightCpuTask
    {
    public:
        explicit StepTask(SceneImpl& scene) : m_Scene(scene) {}
        void run() override { m_Scene.Step(); }
        void release() override { m_Scene.FinishStep(); }
        const char* getName() const override { return "PxScene step"; }

    private:
        SceneImpl& m_Scene;
    };

    PhysicsImpl& m_Physics;
    PxVec3 m_Gravity;
    PxReal m_BounceThreshold;
    PxSceneFlags m_Flags;
    PxSimulationFilterShader m_FilterShader;
    PxCpuDispatcher* m_Dispatcher;
    PxSimulationEventCallback* m_EventCallback = nullptr;
    PxReal m_WakeCounter;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_CollisionDispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_PairFilter;
    // Kept out of the simulation's broadphase, so its pair search never
    // visits objects that follow bodies it already holds.
    std::unique_ptr<btNullPairCache> m_QueryPairs;
    std::unique_ptr<btDbvtBroadphase> m_QueryBroadphase;
    std::unique_ptr<btCollisionWorld> m_QueryWorld;
    // Query objects follow their actors at once but their boxes only when
    // the query world is next read, so the steps between two queries renew
    // a moving shape's box once rather than at every step.
    mutable std::vector<ShapeImpl*> m_StaleQueryBounds;
    std::vector<PxRigidActor*> m_Actors;
    std::vector<ClothImpl*> m_Cloths;
    std::unordered_map<ShapePair, PairAnswer, ShapePairHash> m_Pairs;
    // Each shape's partners in m_Pairs, so that a leaving shape's answers go
    // without a walk over every pair.
    std::unordered_map<const PxShape*, std::vector<const PxShape*>> m_PairPartners;
    // Shapes removed since the last step, whose overlaps and touches the
    // next step drops before it compares.
    std::unordered_set<const PxShape*> m_RemovedShapes;
    // (trigger, other) pairs overlapping after the last step, and the
    // changes that fetchResults hands to the callback.
    std::set<std::pair<PxShape*, PxShape*>> m_TriggerTouches;
    std::vector<PxTriggerPair> m_TriggerChanges;
    struct ContactChange
    {
        PxContactPair pair;
        std::vector<PxContactPairPoint> points;
    };
    std::set<ShapePair> m_ContactTouches;
    std::vector<ContactChange> m_ContactChanges;
    // While fetchResults hands the changes over, one at a time from the
    // lists themselves: a shape a handler removes leaves its entries
    // emptied (null shapes) rather than erased, and they are skipped.
    bool m_DeliveringChanges = false;
    // Joints broken in the last step, for fetchResults to report.
    std::vector<PxConstraintInfo> m_BrokenJoints;
    StepTask m_StepTask{*this};
    PxBaseTask* m_Completion = nullptr;
    PxReal m_StepTime = 0.0f;
    std::atomic<bool> m_Simulating{false};
    bool m_Sweeping = false;
};
}  // namespace physx::kit
