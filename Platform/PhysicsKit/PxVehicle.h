// The kit's vehicle library: vehicles of suspended wheels on a rigid
// dynamic actor, without drive. Each wheel casts one suspension ray in a
// batch query; the update turns the hits into suspension forces and, through
// a tire function the user supplies, into longitudinal and lateral tire
// forces, and changes the actor's velocities before the scene's step.
#pragma once

#include "Platform/PhysicsKit/PxScene.h"

namespace physx
{
using PxF32 = float;
using PxI32 = int32_t;

// The most wheels one vehicle carries.
constexpr PxU32 PX_MAX_NB_WHEELS = 20;

struct PxVehicleSuspensionData
{
    PxReal mSpringStrength = 0.0f;
    PxReal mSpringDamperRate = 0.0f;
    PxReal mMaxCompression = 0.3f;
    PxReal mMaxDroop = 0.1f;
    PxReal mSprungMass = 0.0f;
    PxReal mCamberAtRest = 0.0f;
    PxReal mCamberAtMaxCompression = 0.0f;
    PxReal mCamberAtMaxDroop = 0.0f;
};

struct PxVehicleWheelData
{
    PxReal mRadius = 0.0f;
    PxReal mWidth = 0.0f;
    PxReal mMass = 20.0f;
    PxReal mMOI = 0.0f;
    PxReal mDampingRate = 0.25f;
    PxReal mMaxBrakeTorque = 1500.0f;
    PxReal mMaxHandBrakeTorque = 0.0f;
    PxReal mMaxSteer = 0.0f;
    PxReal mToeAngle = 0.0f;
};

struct PxVehicleTireData
{
    PxReal mLatStiffX = 2.0f;
    PxReal mLatStiffY = 0.3125f * 57.29578f;
    PxReal mLongitudinalStiffnessPerUnitGravity = 1000.0f;
    PxReal mCamberStiffnessPerUnitGravity = 0.1f * 57.29578f;
    PxReal mFrictionVsSlipGraph[3][2] = {{0.0f, 1.0f}, {0.1f, 1.0f}, {1.0f, 1.0f}};
    PxU32 mType = 0;
};

// The normalised tire load's clamp and filter (loads relative to the rest load).
struct PxVehicleTireLoadFilterData
{
    PxReal mMinNormalisedLoad = 0.0f;
    PxReal mMinFilteredNormalisedLoad = 0.2308f;
    PxReal mMaxNormalisedLoad = 3.0f;
    PxReal mMaxFilteredNormalisedLoad = 3.0f;
};

// A wheel's tire forces from its slips and load: the wheel torque, the
// longitudinal and lateral force magnitudes and the aligning moment.
using PxVehicleComputeTireForce = void (*)(const void* shaderData, PxF32 tireFriction, PxF32 longSlip, PxF32 latSlip,
                                           PxF32 camber, PxF32 wheelOmega, PxF32 wheelRadius, PxF32 recipWheelRadius,
                                           PxF32 restTireLoad, PxF32 normalisedTireLoad, PxF32 tireLoad, PxF32 gravity,
                                           PxF32 recipGravity, PxF32& wheelTorque, PxF32& tireLongForceMag,
                                           PxF32& tireLatForceMag, PxF32& tireAlignMoment);

// Per-wheel set-up, in the actor's centre-of-mass frame.
class PxVehicleWheelsSimData
{
public:
    explicit PxVehicleWheelsSimData(PxU32 wheelCount = 0);
    PxU32 getNbWheels() const { return m_WheelCount; }

    void enableWheel(PxU32 wheel);
    void disableWheel(PxU32 wheel);
    bool getIsWheelDisabled(PxU32 wheel) const;
    // Below thresholdSpeed the update takes belowCount sub-steps, else aboveCount.
    void setSubStepCount(PxReal thresholdSpeed, PxU32 belowCount, PxU32 aboveCount);
    PxReal getSubStepThresholdSpeed() const { return m_SubStepThreshold; }
    PxU32 getSubStepCount(bool belowThreshold) const { return belowThreshold ? m_StepsBelow : m_StepsAbove; }
    // The smallest forward speed a longitudinal slip is measured against.
    void setMinLongSlipDenominator(PxReal denominator);
    PxReal getMinLongSlipDenominator() const { return m_MinLongSlipDenominator; }
    void setTireLoadFilterData(const PxVehicleTireLoadFilterData& data) { m_TireLoadFilter = data; }
    const PxVehicleTireLoadFilterData& getTireLoadFilterData() const { return m_TireLoadFilter; }
    // Wheel target of this data takes wheel source of other's.
    void copy(const PxVehicleWheelsSimData& other, PxU32 source, PxU32 target);

    void setSuspensionData(PxU32 wheel, const PxVehicleSuspensionData& data);
    const PxVehicleSuspensionData& getSuspensionData(PxU32 wheel) const;
    void setWheelData(PxU32 wheel, const PxVehicleWheelData& data);
    const PxVehicleWheelData& getWheelData(PxU32 wheel) const;
    void setTireData(PxU32 wheel, const PxVehicleTireData& data);
    const PxVehicleTireData& getTireData(PxU32 wheel) const;
    void setSuspTravelDirection(PxU32 wheel, const PxVec3& direction);
    const PxVec3& getSuspTravelDirection(PxU32 wheel) const;
    void setWheelCentreOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getWheelCentreOffset(PxU32 wheel) const;
    void setSuspForceAppPointOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getSuspForceAppPointOffset(PxU32 wheel) const;
    void setTireForceAppPointOffset(PxU32 wheel, const PxVec3& offset);
    const PxVec3& getTireForceAppPointOffset(PxU32 wheel) const;
    void setSceneQueryFilterData(PxU32 wheel, const PxFilterData& data);
    const PxFilterData& getSceneQueryFilterData(PxU32 wheel) const;
    // The actor shape that shows the wheel; -1 for none.
    void setWheelShapeMapping(PxU32 wheel, PxI32 shape);
    PxI32 getWheelShapeMapping(PxU32 wheel) const;

private:
    struct Wheel
    {
        PxVehicleSuspensionData suspension;
        PxVehicleWheelData wheel;
        PxVehicleTireData tire;
        PxVec3 travelDirection{0.0f, -1.0f, 0.0f};
        PxVec3 centreOffset;
        PxVec3 suspensionForcePoint;
        PxVec3 tireForcePoint;
        PxFilterData queryFilterData;
        PxI32 shapeMapping = -1;
        bool disabled = false;
    };
    const Wheel& At(PxU32 wheel) const;
    Wheel& At(PxU32 wheel);

    Wheel m_Wheels[PX_MAX_NB_WHEELS];
    PxU32 m_WheelCount;
    PxReal m_SubStepThreshold = 5.0f;
    PxU32 m_StepsBelow = 3;
    PxU32 m_StepsAbove = 1;
    PxReal m_MinLongSlipDenominator = 4.0f;
    PxVehicleTireLoadFilterData m_TireLoadFilter;
};

// Per-wheel state that changes as the vehicle runs.
class PxVehicleWheelsDynData
{
public:
    explicit PxVehicleWheelsDynData(PxU32 wheelCount = 0) : m_WheelCount(wheelCount) {}
    PxU32 getNbWheels() const { return m_WheelCount; }
    void setUserData(PxU32 wheel, void* data);
    void* getUserData(PxU32 wheel) const;
    void setTireForceShaderData(PxU32 wheel, const void* data);
    const void* getTireForceShaderData(PxU32 wheel) const;
    void setTireForceShaderFunction(PxVehicleComputeTireForce function) { m_TireFunction = function; }
    PxVehicleComputeTireForce getTireForceShaderFunction() const { return m_TireFunction; }
    void setWheelRotationSpeed(PxU32 wheel, PxReal speed);
    PxReal getWheelRotationSpeed(PxU32 wheel) const;
    void setWheelRotationAngle(PxU32 wheel, PxReal angle);
    PxReal getWheelRotationAngle(PxU32 wheel) const;
    // Every wheel at rest: no rotation, no jounce.
    void setToRestState();

private:
    struct Wheel
    {
        void* userData = nullptr;
        const void* shaderData = nullptr;
        PxReal rotationSpeed = 0.0f;
        PxReal rotationAngle = 0.0f;
    };
    const Wheel& At(PxU32 wheel) const;
    Wheel& At(PxU32 wheel);

    Wheel m_Wheels[PX_MAX_NB_WHEELS];
    PxU32 m_WheelCount;
    PxVehicleComputeTireForce m_TireFunction = nullptr;
};

// What the last update found for one wheel.
struct PxWheelQueryResult
{
    PxVec3 suspLineStart;
    PxVec3 suspLineDir;
    PxReal suspLineLength = 0.0f;
    bool isInAir = true;
    PxRigidActor* tireContactActor = nullptr;
    PxShape* tireContactShape = nullptr;
    const PxMaterial* tireSurfaceMaterial = nullptr;
    PxU32 tireSurfaceType = 0xFFFFFFFFu;
    PxVec3 tireContactPoint;
    PxVec3 tireContactNormal;
    PxReal tireFriction = 0.0f;
    PxReal suspJounce = 0.0f;
    PxReal suspSpringForce = 0.0f;
    PxVec3 tireLongitudinalDir;
    PxVec3 tireLateralDir;
    PxReal longitudinalSlip = 0.0f;
    PxReal lateralSlip = 0.0f;
    PxReal steerAngle = 0.0f;
    PxTransform localPose;
};

struct PxVehicleWheelQueryResult
{
    PxWheelQueryResult* wheelQueryResults = nullptr;
    PxU32 nbWheelQueryResults = 0;
};

// One ray's answer in a batch: its blocking hit, when it has one.
struct PxRaycastQueryResult
{
    PxRaycastHit block;
    bool hasBlock = false;
    void* userData = nullptr;
};

// A batch query's shape test: the ray's filter data against the shape's
// query filter data.
using PxBatchQueryPreFilterShader = PxQueryHitType::Enum (*)(PxFilterData queryFilterData,
                                                             PxFilterData objectFilterData, const void* constantBlock,
                                                             PxU32 constantBlockSize, PxHitFlags& hitFlags);

struct PxBatchQueryDesc
{
    explicit PxBatchQueryDesc(PxU32 maxRaycasts) : maxNbRaycasts(maxRaycasts) {}
    PxU32 maxNbRaycasts;
    PxRaycastQueryResult* userRaycastResultBuffer = nullptr;
    PxBatchQueryPreFilterShader preFilterShader = nullptr;
    bool isValid() const { return userRaycastResultBuffer != nullptr && maxNbRaycasts > 0; }
};

// Rays gathered and then cast together into the user's result buffer.
class PxBatchQuery
{
public:
    PxBatchQuery(const PxScene& scene, const PxBatchQueryDesc& desc);
    void release();
    // Queues a ray; rays beyond the buffer's room are dropped, reported.
    void raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, const PxFilterData& filterData,
                 void* userData = nullptr);
    // Casts the queued rays and empties the queue.
    void execute();
    PxU32 getNbQueued() const { return m_Queued; }
    const PxBatchQueryDesc& getDesc() const { return m_Desc; }

private:
    struct Ray
    {
        PxVec3 origin;
        PxVec3 direction;
        PxReal distance;
        PxFilterData filterData;
    };

    const PxScene& m_Scene;
    PxBatchQueryDesc m_Desc;
    Ray* m_Rays;
    PxU32 m_Queued = 0;
};

// A batch query on the scene; null for an invalid description.
PxBatchQuery* PxCreateBatchQuery(const PxScene& scene, const PxBatchQueryDesc& desc);

// Friction of each tire type on each surface type.
class PxVehicleDrivableSurfaceToTireFrictionPairs
{
public:
    static PxVehicleDrivableSurfaceToTireFrictionPairs* allocate(PxU32 maxTireTypes, PxU32 maxSurfaceTypes);
    void release();
    void setTypePairFriction(PxU32 surfaceType, PxU32 tireType, PxReal friction);
    // 1 for pairs outside the table.
    PxReal getTypePairFriction(PxU32 surfaceType, PxU32 tireType) const;
    PxU32 getNbTireTypes() const { return m_TireTypes; }
    PxU32 getNbSurfaceTypes() const { return m_SurfaceTypes; }

    // Made by allocate, gone with release.
    PxVehicleDrivableSurfaceToTireFrictionPairs(PxU32 tireTypes, PxU32 surfaceTypes);
    ~PxVehicleDrivableSurfaceToTireFrictionPairs();
    PxVehicleDrivableSurfaceToTireFrictionPairs(const PxVehicleDrivableSurfaceToTireFrictionPairs&) = delete;
    PxVehicleDrivableSurfaceToTireFrictionPairs& operator=(const PxVehicleDrivableSurfaceToTireFrictionPairs&) = delete;

private:
    PxU32 m_TireTypes;
    PxU32 m_SurfaceTypes;
    PxReal* m_Pairs;
};

// A vehicle without drive: wheels on a rigid dynamic actor.
class PxVehicleNoDrive
{
public:
    // A vehicle with that many wheel slots (1 to PX_MAX_NB_WHEELS); null otherwise.
    static PxVehicleNoDrive* allocate(PxU32 wheelCount);
    void free();
    // Takes over the wheel data and drives the actor; false, reported, for
    // data of another wheel count or a missing actor.
    bool setup(PxPhysics* physics, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData);
    void setToRestState();
    PxRigidDynamic* getRigidDynamicActor() const { return mActor; }
    PxU32 getNbWheels() const { return mWheelsSimData.getNbWheels(); }

    PxVehicleWheelsSimData mWheelsSimData;
    PxVehicleWheelsDynData mWheelsDynData;

    // Made by allocate, gone with free.
    explicit PxVehicleNoDrive(PxU32 wheelCount);

private:
    friend void PxVehicleSuspensionRaycasts(PxBatchQuery*, PxU32, PxVehicleNoDrive**, PxU32, PxRaycastQueryResult*);
    friend void PxVehicleUpdates(PxReal, const PxVec3&, const PxVehicleDrivableSurfaceToTireFrictionPairs&, PxU32,
                                 PxVehicleNoDrive**, PxVehicleWheelQueryResult*);

    PxRigidDynamic* mActor = nullptr;
    // The suspension rays of the last batch, one per wheel slot.
    PxRaycastQueryResult* mRayResults[PX_MAX_NB_WHEELS] = {};
    PxVec3 mRayStarts[PX_MAX_NB_WHEELS];
};

// Casts one suspension ray per enabled wheel of every vehicle (from the top
// of the wheel's travel, its length the travel plus the radius) into
// results, which must have room for every wheel slot's ray.
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, PxU32 vehicleCount, PxVehicleNoDrive** vehicles,
                                 PxU32 resultCount, PxRaycastQueryResult* results);
// Advances every vehicle by dt from its last suspension rays: suspension
// and tire forces change its actor's velocities, wheel rotations advance,
// and each wheel's result array entry is filled (null arrays are skipped).
void PxVehicleUpdates(PxReal dt, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& frictions,
                      PxU32 vehicleCount, PxVehicleNoDrive** vehicles, PxVehicleWheelQueryResult* results);
// The masses on each of count points (centre-of-mass frame) whose sum is
// totalMass and whose weighted centre is centreOfMass; gravityDirection
// names the up axis (0 x, 1 y, 2 z). Masses may come out negative when the
// points do not surround the centre.
void PxVehicleComputeSprungMasses(PxU32 count, const PxVec3* positions, const PxVec3& centreOfMass, PxReal totalMass,
                                  PxU32 gravityDirection, PxReal* sprungMasses);
}  // namespace physx
