// The kit's character-controller library: a manager per scene that makes
// upright capsule controllers, each with a kinematic actor and one capsule
// shape in the scene. A controller moves by displacement: it climbs steps
// up to its step offset, walks slopes up to its slope limit, treats
// steeper surfaces as walls, slides along what it touches, reports each
// shape it touches synchronously and answers which sides touched.
#pragma once

#include "Platform/PhysicsKit/PxScene.h"

namespace physx
{
struct PxExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
    PxExtendedVec3() = default;
    PxExtendedVec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};

struct PxControllerCollisionFlag
{
    enum Enum
    {
        eCOLLISION_SIDES = 1 << 0,
        eCOLLISION_UP = 1 << 1,
        eCOLLISION_DOWN = 1 << 2,
    };
};
using PxControllerCollisionFlags = uint8_t;

struct PxControllerNonWalkableMode
{
    enum Enum
    {
        ePREVENT_CLIMBING,
        ePREVENT_CLIMBING_AND_FORCE_SLIDING,
    };
};

struct PxCapsuleClimbingMode
{
    enum Enum
    {
        eEASY,
        eCONSTRAINED,
    };
};

struct PxControllerShapeType
{
    enum Enum
    {
        eBOX,
        eCAPSULE,
    };
};

class PxController;

struct PxControllerHit
{
    PxController* controller = nullptr;
    PxExtendedVec3 worldPos;
    PxVec3 worldNormal;
    // The direction and length of the motion that met the surface.
    PxVec3 dir;
    PxReal length = 0.0f;
};

struct PxControllerShapeHit : PxControllerHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
    PxU32 triangleIndex = 0;
};

struct PxControllersHit : PxControllerHit
{
    PxController* other = nullptr;
};

struct PxControllerObstacleHit : PxControllerHit
{
    const void* userData = nullptr;
};

class PxUserControllerHitReport
{
public:
    virtual void onShapeHit(const PxControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const PxControllersHit& hit) = 0;
    virtual void onObstacleHit(const PxControllerObstacleHit& hit) = 0;

protected:
    virtual ~PxUserControllerHitReport() = default;
};

// Whether two controllers block each other.
class PxControllerFilterCallback
{
public:
    virtual ~PxControllerFilterCallback() = default;
    virtual bool filter(const PxController& a, const PxController& b) = 0;
};

struct PxControllerFilters
{
    explicit PxControllerFilters(const PxFilterData* filterData = nullptr, PxQueryFilterCallback* callback = nullptr,
                                 PxControllerFilterCallback* cctFilterCallback = nullptr)
        : mFilterData(filterData), mFilterCallback(callback), mCCTFilterCallback(cctFilterCallback)
    {}
    const PxFilterData* mFilterData;
    PxQueryFilterCallback* mFilterCallback;
    PxQueryFlags mFilterFlags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;
    PxControllerFilterCallback* mCCTFilterCallback;
};

class PxObstacleContext;
class PxControllerBehaviorCallback;

class PxCapsuleControllerDesc
{
public:
    PxControllerShapeType::Enum getType() const { return PxControllerShapeType::eCAPSULE; }
    // Scale coefficient and density not negative, volume growth at least
    // 1, slope limit and step offset not negative, contact offset above 0,
    // a material, radius and height above 0, and a step offset within the
    // capsule's full height.
    bool isValid() const;

    PxExtendedVec3 position;
    PxVec3 upDirection{0.0f, 1.0f, 0.0f};
    // The cosine of the steepest walkable slope; 0 walks everything.
    PxReal slopeLimit = 0.707f;
    PxReal invisibleWallHeight = 0.0f;
    PxReal maxJumpHeight = 0.0f;
    PxReal contactOffset = 0.1f;
    PxReal stepOffset = 0.5f;
    PxReal density = 10.0f;
    PxReal scaleCoeff = 0.8f;
    PxReal volumeGrowth = 1.5f;
    PxUserControllerHitReport* reportCallback = nullptr;
    PxControllerBehaviorCallback* behaviorCallback = nullptr;
    PxControllerNonWalkableMode::Enum nonWalkableMode = PxControllerNonWalkableMode::ePREVENT_CLIMBING;
    PxMaterial* material = nullptr;
    void* userData = nullptr;
    PxReal radius = 0.0f;
    // The cylinder between the two caps.
    PxReal height = 0.0f;
    PxCapsuleClimbingMode::Enum climbingMode = PxCapsuleClimbingMode::eEASY;
};

class PxController
{
public:
    virtual PxControllerShapeType::Enum getType() const = 0;
    // Releases the controller with its actor and shape.
    virtual void release() = 0;
    // Sweeps the capsule by the displacement; moves shorter than minDist
    // are not made. The report and the filters are called before it
    // returns.
    virtual PxControllerCollisionFlags move(const PxVec3& disp, PxReal minDist, PxReal elapsedTime,
                                            const PxControllerFilters& filters,
                                            const PxObstacleContext* obstacles = nullptr) = 0;
    // The capsule's centre, placed without a sweep.
    virtual bool setPosition(const PxExtendedVec3& position) = 0;
    virtual const PxExtendedVec3& getPosition() const = 0;
    virtual PxRigidDynamic* getActor() const = 0;
    virtual void setStepOffset(PxReal offset) = 0;
    virtual PxReal getStepOffset() const = 0;
    virtual PxReal getContactOffset() const = 0;
    virtual PxReal getSlopeLimit() const = 0;
    virtual PxVec3 getUpDirection() const = 0;
    // Forgets what the last move learnt about its surroundings.
    virtual void invalidateCache() = 0;
    virtual PxScene* getScene() = 0;
    virtual void* getUserData() const = 0;
    virtual void setUserData(void* userData) = 0;

protected:
    virtual ~PxController() = default;
};

class PxCapsuleController : public PxController
{
public:
    virtual PxReal getRadius() const = 0;
    virtual bool setRadius(PxReal radius) = 0;
    virtual PxReal getHeight() const = 0;
    virtual bool setHeight(PxReal height) = 0;
    virtual PxCapsuleClimbingMode::Enum getClimbingMode() const = 0;
};

class PxControllerManager
{
public:
    // Releases the manager and every controller it made.
    virtual void release() = 0;
    virtual PxScene& getScene() const = 0;
    virtual PxU32 getNbControllers() const = 0;
    virtual PxController* getController(PxU32 index) = 0;
    // Null, with an invalid-parameter error, for an invalid description.
    virtual PxController* createController(const PxCapsuleControllerDesc& desc) = 0;

protected:
    virtual ~PxControllerManager() = default;
};

PxControllerManager* PxCreateControllerManager(PxScene& scene);
// The convex sweeps every controller's moves have made so far, for
// measuring the library against its peers.
PxU32 PxGetControllerSweepCount();
}  // namespace physx
