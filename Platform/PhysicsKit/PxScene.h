// The kit's scene: its description with the pair filter shader and the CPU
// dispatcher, actor membership and counts, simulate and fetchResults, and
// the scene queries (ray casts and overlaps) with their filter callback and
// hit buffers.
#pragma once

#include "Platform/PhysicsKit/PxPhysics.h"

namespace physx
{
struct PxFilterFlag
{
    enum Enum
    {
        eKILL = 1 << 0,
        eSUPPRESS = 1 << 1,
        eCALLBACK = 1 << 2,
        eDEFAULT = 0,
    };
};
using PxFilterFlags = PxU32;

struct PxPairFlag
{
    enum Enum
    {
        eSOLVE_CONTACT = 1 << 0,
        eMODIFY_CONTACTS = 1 << 1,
        eNOTIFY_TOUCH_FOUND = 1 << 2,
        eNOTIFY_TOUCH_PERSISTS = 1 << 3,
        eNOTIFY_TOUCH_LOST = 1 << 4,
        eNOTIFY_CONTACT_POINTS = 1 << 9,
        eDETECT_DISCRETE_CONTACT = 1 << 10,
        eDETECT_CCD_CONTACT = 1 << 11,
    };
};
using PxPairFlags = PxU32;

// Bits of a shape's filter object attributes.
struct PxFilterObjectFlag
{
    enum Enum
    {
        eKINEMATIC = 1 << 4,
        eTRIGGER = 1 << 5,
    };
};
using PxFilterObjectAttributes = PxU32;
// The actor-type part of the attributes: 0 static, 1 dynamic.
constexpr PxFilterObjectAttributes kFilterObjectRigidDynamic = 1;

using PxSimulationFilterShader = PxFilterFlags (*)(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                                   PxFilterObjectAttributes attributes1, PxFilterData filterData1,
                                                   PxPairFlags& pairFlags, const void* constantBlock,
                                                   PxU32 constantBlockSize);

// Every pair solved with discrete contacts; trigger pairs only reported.
PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                              PxFilterObjectAttributes attributes1, PxFilterData filterData1,
                                              PxPairFlags& pairFlags, const void* constantBlock,
                                              PxU32 constantBlockSize);

struct PxSceneFlag
{
    enum Enum
    {
        eENABLE_ACTIVETRANSFORMS = 1 << 1,
        eENABLE_CCD = 1 << 2,
        eADAPTIVE_FORCE = 1 << 4,
    };
};
using PxSceneFlags = PxU32;

struct PxPruningStructure
{
    enum Enum
    {
        eSTATIC_AABB_TREE = 0,
        eDYNAMIC_AABB_TREE = 1,
        eNONE = 2,
    };
};

// A trigger shape and another shape that began or stopped overlapping in
// the last step; status is PxPairFlag::eNOTIFY_TOUCH_FOUND or _LOST.
struct PxTriggerPair
{
    PxShape* triggerShape = nullptr;
    PxShape* otherShape = nullptr;
    PxPairFlags status = 0;
};

struct PxContactPairPoint
{
    PxVec3 position;
    // From the second shape towards the first.
    PxVec3 normal;
};

// Two touching (or parting) shapes: events are the pair's
// PxPairFlag::eNOTIFY_TOUCH_* bits of the last step; points are filled when
// the pair's flags ask for eNOTIFY_CONTACT_POINTS.
struct PxContactPair
{
    PxShape* shapes[2] = {nullptr, nullptr};
    PxPairFlags events = 0;
    const PxContactPairPoint* points = nullptr;
    PxU32 pointCount = 0;
};

struct PxContactPairHeader
{
    PxRigidActor* actors[2] = {nullptr, nullptr};
};

struct PxConstraintInfo;

// What the scene reports from fetchResults, on the thread that calls it.
class PxSimulationEventCallback
{
public:
    virtual ~PxSimulationEventCallback() = default;
    // Joints broken in the last step; each is left broken and inactive.
    virtual void onConstraintBreak(PxConstraintInfo* constraints, PxU32 count)
    {
        (void)constraints;
        (void)count;
    }
    virtual void onTrigger(PxTriggerPair* pairs, PxU32 count) = 0;
    virtual void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, PxU32 count) = 0;
};

class PxSceneDesc
{
public:
    explicit PxSceneDesc(const PxTolerancesScale& scale);
    bool isValid() const;

    PxVec3 gravity;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    PxSimulationFilterShader filterShader = nullptr;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    PxSceneFlags flags = 0;
    PxReal meshContactMargin;
    PxReal contactCorrelationDistance;
    PxReal bounceThresholdVelocity;
    PxReal frictionOffsetThreshold;
    PxPruningStructure::Enum staticStructure = PxPruningStructure::eDYNAMIC_AABB_TREE;
    PxPruningStructure::Enum dynamicStructure = PxPruningStructure::eDYNAMIC_AABB_TREE;
    PxU32 dynamicTreeRebuildRateHint = 100;
    PxU32 solverBatchSize = 128;
    PxU32 nbContactDataBlocks = 0;
    PxU32 maxNbContactDataBlocks = 65536;
    PxU32 contactReportStreamBufferSize = 8192;
    PxU32 ccdMaxPasses = 1;
    PxReal wakeCounterResetValue = 0.4f;
};

struct PxActorTypeSelectionFlag
{
    enum Enum
    {
        eRIGID_STATIC = 1 << 0,
        eRIGID_DYNAMIC = 1 << 1,
        eCLOTH = 1 << 5,
    };
};

struct PxQueryFlag
{
    enum Enum
    {
        eSTATIC = 1 << 0,
        eDYNAMIC = 1 << 1,
        ePREFILTER = 1 << 2,
        ePOSTFILTER = 1 << 3,
        eANY_HIT = 1 << 4,
        eNO_BLOCK = 1 << 5,
    };
};
using PxQueryFlags = PxU32;

struct PxQueryHitType
{
    enum Enum
    {
        eNONE = 0,
        eTOUCH = 1,
        eBLOCK = 2,
    };
};

struct PxQueryFilterData
{
    PxQueryFilterData() = default;
    PxQueryFilterData(const PxFilterData& filterData, PxQueryFlags queryFlags) : data(filterData), flags(queryFlags) {}
    explicit PxQueryFilterData(PxQueryFlags queryFlags) : flags(queryFlags) {}
    PxFilterData data;
    PxQueryFlags flags = PxQueryFlag::eDYNAMIC | PxQueryFlag::eSTATIC;
};

class PxQueryFilterCallback
{
public:
    virtual PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape,
                                           const PxRigidActor* actor, PxHitFlags& queryFlags) = 0;
    virtual PxQueryHitType::Enum postFilter(const PxFilterData& filterData, const PxQueryHit& hit) = 0;
    virtual ~PxQueryFilterCallback() = default;
};

// Where a query puts its hits: one blocking hit, and touches in a buffer
// that processTouches empties whenever it is full and at the end.
template <class HitType> class PxHitCallback
{
public:
    PxHitCallback(HitType* touchBuffer, PxU32 touchCount) : touches(touchBuffer), maxNbTouches(touchCount) {}
    virtual ~PxHitCallback() = default;
    // Returning false stops the query.
    virtual bool processTouches(const HitType* buffer, PxU32 nbHits) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    HitType block;
    bool hasBlock = false;
    HitType* touches;
    PxU32 maxNbTouches;
    PxU32 nbTouches = 0;
};

template <class HitType> class PxHitBuffer : public PxHitCallback<HitType>
{
public:
    explicit PxHitBuffer(HitType* touchBuffer = nullptr, PxU32 touchCount = 0)
        : PxHitCallback<HitType>(touchBuffer, touchCount)
    {}
    bool processTouches(const HitType*, PxU32) override { return false; }
    void finalizeQuery() override {}
    PxU32 getNbTouches() const { return this->nbTouches; }
    const HitType& getTouch(PxU32 index) const { return this->touches[index]; }
};

using PxRaycastCallback = PxHitCallback<PxRaycastHit>;
using PxOverlapCallback = PxHitCallback<PxOverlapHit>;
using PxRaycastBuffer = PxHitBuffer<PxRaycastHit>;
using PxOverlapBuffer = PxHitBuffer<PxOverlapHit>;
using PxSweepBuffer = PxHitBuffer<PxSweepHit>;

class PxQueryCache;

class PxScene
{
public:
    virtual void release() = 0;
    virtual PxPhysics& getPhysics() = 0;
    virtual void addActor(PxRigidActor& actor) = 0;
    virtual void removeActor(PxRigidActor& actor, bool wakeOnLostTouch = true) = 0;
    virtual PxU32 getNbActors(PxU32 typeSelection) const = 0;
    // The actors of the selected types in the order they were added; the
    // number written.
    virtual PxU32 getActors(PxU32 typeSelection, PxRigidActor** buffer, PxU32 bufferSize,
                            PxU32 startIndex = 0) const = 0;
    // Cloth actors: stepped with the scene, selected by eCLOTH.
    virtual void addActor(PxCloth& cloth) = 0;
    virtual void removeActor(PxCloth& cloth) = 0;
    virtual PxU32 getActors(PxU32 typeSelection, PxCloth** buffer, PxU32 bufferSize, PxU32 startIndex = 0) const = 0;
    virtual void setGravity(const PxVec3& gravity) = 0;
    virtual PxVec3 getGravity() const = 0;
    virtual void setBounceThresholdVelocity(PxReal velocity) = 0;
    virtual PxReal getBounceThresholdVelocity() const = 0;
    virtual void setSimulationEventCallback(PxSimulationEventCallback* callback, PxU32 client = 0) = 0;
    virtual PxSimulationEventCallback* getSimulationEventCallback(PxU32 client = 0) const = 0;
    virtual PxSceneFlags getFlags() const = 0;
    virtual PxCpuDispatcher* getCpuDispatcher() const = 0;
    // Steps the scene by elapsedTime through the dispatcher's tasks; the
    // completion task, when given, runs once the step is done.
    virtual void simulate(PxReal elapsedTime, PxBaseTask* completionTask = nullptr) = 0;
    // True once the last simulate is done; with block set, waits for it.
    virtual bool fetchResults(bool block = false) = 0;
    // Shapes whose filter data, flags or poses changed are filtered again
    // when their pairs are next found.
    virtual bool raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxRaycastCallback& hitCall,
                         PxHitFlags hitFlags = PxHitFlag::eDEFAULT,
                         const PxQueryFilterData& filterData = PxQueryFilterData(),
                         PxQueryFilterCallback* filterCall = nullptr, const PxQueryCache* cache = nullptr) const = 0;
    virtual bool overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                         const PxQueryFilterData& filterData = PxQueryFilterData(),
                         PxQueryFilterCallback* filterCall = nullptr) const = 0;
    // Brings the query structures up to date with the moved shapes, which a
    // query would otherwise do itself: queries after it, from any number of
    // threads at once, only read the scene until a shape moves again.
    virtual void flushQueryUpdates() = 0;
    // The pair flags the filter shader gave the pair of shapes when the
    // broadphase found it; 0 when they are no pair.
    virtual PxPairFlags getPairFlags(const PxShape& shape0, const PxShape& shape1) const = 0;
    void* userData = nullptr;

protected:
    virtual ~PxScene() = default;
};
}  // namespace physx
