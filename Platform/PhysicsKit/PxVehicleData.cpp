// The vehicle library's records: per-wheel simulation and dynamic data,
// the vehicle's allocation and set-up, the tire-friction table and the
// sprung-mass solution.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/PxVehicle.h"

namespace physx
{
namespace
{
// Keeps the data a vehicle runs on and solves how its mass is shared among the wheels. Wheel
// records sit in fixed arrays, and the accessors reach them by an index that CheckedWheel tests
// against the wheel count. A vehicle is allocated with its count, given its set-up and actor by
// setup, and destroyed by free; the friction table has its own allocate and release. Sprung masses
// come from a small least-squares solution that uses none of these records.
constexpr PxU32 kBadWheel = 0;
constexpr double kSingularDeterminant = 1e-9;

// The wheel's record; an index past the wheels is reported and gets the
// first record, so a caller's mistake never reaches past the array.
template <class Wheel> Wheel& CheckedWheel(Wheel* wheels, PxU32 count, PxU32 wheel)
{
    // The limit is the count in use, not the array's size: with 4 wheels, index 4 is refused. A
    // setter called with a bad index therefore writes to wheel 0. The fallback record exists even
    // for a count of 0, as the arrays have a fixed size.
    if (wheel >= count)
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleWheels: wheel index out of range");
        return wheels[kBadWheel];
    }
    return wheels[wheel];
}
}  // namespace

// A count above the limit is cut down without a report, 25 becoming 20, whereas
// PxVehicleNoDrive::allocate refuses it.
PxVehicleWheelsSimData::PxVehicleWheelsSimData(PxU32 wheelCount) : m_WheelCount(std::min(wheelCount, PX_MAX_NB_WHEELS))
{}

const PxVehicleWheelsSimData::Wheel& PxVehicleWheelsSimData::At(PxU32 wheel) const
{
    return CheckedWheel(m_Wheels, m_WheelCount, wheel);
}

PxVehicleWheelsSimData::Wheel& PxVehicleWheelsSimData::At(PxU32 wheel)
{
    return CheckedWheel(m_Wheels, m_WheelCount, wheel);
}

void PxVehicleWheelsSimData::enableWheel(PxU32 wheel) { At(wheel).disabled = false; }
void PxVehicleWheelsSimData::disableWheel(PxU32 wheel) { At(wheel).disabled = true; }
bool PxVehicleWheelsSimData::getIsWheelDisabled(PxU32 wheel) const { return At(wheel).disabled; }

void PxVehicleWheelsSimData::setSubStepCount(PxReal thresholdSpeed, PxU32 belowCount, PxU32 aboveCount)
{
    // Written as a negated comparison so that NaN is refused too. All three values are checked
    // before one is stored, so a refused call changes nothing.
    if (!(thresholdSpeed > 0.0f) || belowCount == 0 || aboveCount == 0)
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleWheelsSimData::setSubStepCount(): invalid speed or count");
        return;
    }
    m_SubStepThreshold = thresholdSpeed;
    m_StepsBelow = belowCount;
    m_StepsAbove = aboveCount;
}

void PxVehicleWheelsSimData::setMinLongSlipDenominator(PxReal denominator)
{
    if (!(denominator > 0.0f))
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleWheelsSimData::setMinLongSlipDenominator(): must be above 0");
        return;
    }
    m_MinLongSlipDenominator = denominator;
}

void PxVehicleWheelsSimData::copy(const PxVehicleWheelsSimData& other, PxU32 source, PxU32 target)
{
    // The whole record goes across, with its shape mapping and disabled flag. Sub-steps, the slip
    // denominator and the load filter belong to the vehicle and are not copied.
    At(target) = other.At(source);
}

void PxVehicleWheelsSimData::setSuspensionData(PxU32 wheel, const PxVehicleSuspensionData& data)
{
    // The record is replaced whole; to change one value, copy what the getter returns, edit it and
    // set it back.
    At(wheel).suspension = data;
}
const PxVehicleSuspensionData& PxVehicleWheelsSimData::getSuspensionData(PxU32 wheel) const
{
    // The reference points into this object, so a later set or copy on the wheel shows through it.
    return At(wheel).suspension;
}
void PxVehicleWheelsSimData::setWheelData(PxU32 wheel, const PxVehicleWheelData& data) { At(wheel).wheel = data; }
const PxVehicleWheelData& PxVehicleWheelsSimData::getWheelData(PxU32 wheel) const { return At(wheel).wheel; }
void PxVehicleWheelsSimData::setTireData(PxU32 wheel, const PxVehicleTireData& data) { At(wheel).tire = data; }
const PxVehicleTireData& PxVehicleWheelsSimData::getTireData(PxU32 wheel) const { return At(wheel).tire; }
void PxVehicleWheelsSimData::setSuspTravelDirection(PxU32 wheel, const PxVec3& direction)
{
    At(wheel).travelDirection = direction;
}
const PxVec3& PxVehicleWheelsSimData::getSuspTravelDirection(PxU32 wheel) const { return At(wheel).travelDirection; }
void PxVehicleWheelsSimData::setWheelCentreOffset(PxU32 wheel, const PxVec3& offset)
{
    At(wheel).centreOffset = offset;
}
const PxVec3& PxVehicleWheelsSimData::getWheelCentreOffset(PxU32 wheel) const { return At(wheel).centreOffset; }
void PxVehicleWheelsSimData::setSuspForceAppPointOffset(PxU32 wheel, const PxVec3& offset)
{
    At(wheel).suspensionForcePoint = offset;
}
const PxVec3& PxVehicleWheelsSimData::getSuspForceAppPointOffset(PxU32 wheel) const
{
    return At(wheel).suspensionForcePoint;
}
void PxVehicleWheelsSimData::setTireForceAppPointOffset(PxU32 wheel, const PxVec3& offset)
{
    At(wheel).tireForcePoint = offset;
}
const PxVec3& PxVehicleWheelsSimData::getTireForceAppPointOffset(PxU32 wheel) const { return At(wheel).tireForcePoint; }
void PxVehicleWheelsSimData::setSceneQueryFilterData(PxU32 wheel, const PxFilterData& data)
{
    At(wheel).queryFilterData = data;
}
const PxFilterData& PxVehicleWheelsSimData::getSceneQueryFilterData(PxU32 wheel) const
{
    return At(wheel).queryFilterData;
}
void PxVehicleWheelsSimData::setWheelShapeMapping(PxU32 wheel, PxI32 shape) { At(wheel).shapeMapping = shape; }
PxI32 PxVehicleWheelsSimData::getWheelShapeMapping(PxU32 wheel) const { return At(wheel).shapeMapping; }

const PxVehicleWheelsDynData::Wheel& PxVehicleWheelsDynData::At(PxU32 wheel) const
{
    return CheckedWheel(m_Wheels, m_WheelCount, wheel);
}

PxVehicleWheelsDynData::Wheel& PxVehicleWheelsDynData::At(PxU32 wheel)
{
    return CheckedWheel(m_Wheels, m_WheelCount, wheel);
}

void PxVehicleWheelsDynData::setUserData(PxU32 wheel, void* data) { At(wheel).userData = data; }
void* PxVehicleWheelsDynData::getUserData(PxU32 wheel) const { return At(wheel).userData; }
// Just the pointer is kept and nothing here frees it, so the data must outlive its use by the tire
// function.
void PxVehicleWheelsDynData::setTireForceShaderData(PxU32 wheel, const void* data) { At(wheel).shaderData = data; }
const void* PxVehicleWheelsDynData::getTireForceShaderData(PxU32 wheel) const { return At(wheel).shaderData; }
void PxVehicleWheelsDynData::setWheelRotationSpeed(PxU32 wheel, PxReal speed) { At(wheel).rotationSpeed = speed; }
PxReal PxVehicleWheelsDynData::getWheelRotationSpeed(PxU32 wheel) const { return At(wheel).rotationSpeed; }
void PxVehicleWheelsDynData::setWheelRotationAngle(PxU32 wheel, PxReal angle) { At(wheel).rotationAngle = angle; }
PxReal PxVehicleWheelsDynData::getWheelRotationAngle(PxU32 wheel) const { return At(wheel).rotationAngle; }

void PxVehicleWheelsDynData::setToRestState()
{
    for (PxU32 i = 0; i < m_WheelCount; ++i)
    {
        // User data and shader data are set-up rather than motion, and stay.
        m_Wheels[i].rotationSpeed = 0.0f;
        m_Wheels[i].rotationAngle = 0.0f;
    }
}

// Both records get the same count, so one index names the same wheel in each.
PxVehicleNoDrive::PxVehicleNoDrive(PxU32 wheelCount) : mWheelsSimData(wheelCount), mWheelsDynData(wheelCount) {}

PxVehicleNoDrive* PxVehicleNoDrive::allocate(PxU32 wheelCount)
{
    if (wheelCount == 0 || wheelCount > PX_MAX_NB_WHEELS)
    {
        // The text spells out the limit and has to change along with PX_MAX_NB_WHEELS.
        PX_KIT_INVALID_PARAMETER("PxVehicleNoDrive::allocate(): 1 to 20 wheels");
        return nullptr;
    }
    return kit::New<PxVehicleNoDrive>(wheelCount);
}

void PxVehicleNoDrive::free() { kit::Delete(this); }

bool PxVehicleNoDrive::setup(PxPhysics*, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData)
{
    if (actor == nullptr || wheelsData.getNbWheels() != getNbWheels())
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleNoDrive::setup(): no actor or another wheel count");
        return false;
    }
    // The member is public, so a caller may edit it in place and pass it back; it then needs no
    // copy.
    if (&wheelsData != &mWheelsSimData)
        mWheelsSimData = wheelsData;
    // The actor is borrowed: free does not release it. Wheel speeds and old ray results also
    // survive a new setup until setToRestState clears them.
    mActor = actor;
    return true;
}

void PxVehicleNoDrive::setToRestState()
{
    mWheelsDynData.setToRestState();
    // The array holds pointers, so this forgets the last batch without touching its results.
    std::fill(std::begin(mRayResults), std::end(mRayResults), nullptr);
}

PxVehicleDrivableSurfaceToTireFrictionPairs::PxVehicleDrivableSurfaceToTireFrictionPairs(PxU32 tireTypes,
                                                                                         PxU32 surfaceTypes)
    : m_TireTypes(tireTypes), m_SurfaceTypes(surfaceTypes),
      m_Pairs(static_cast<PxReal*>(kit::Allocate(sizeof(PxReal) * tireTypes * surfaceTypes, "friction pairs")))
{
    // Starting at 1 makes a pair that was not set read the same as one outside the table. The
    // block may be null, which the setter and getter both test for.
    if (m_Pairs != nullptr)
        std::fill(m_Pairs, m_Pairs + tireTypes * surfaceTypes, 1.0f);
}

PxVehicleDrivableSurfaceToTireFrictionPairs::~PxVehicleDrivableSurfaceToTireFrictionPairs()
{
    kit::Deallocate(m_Pairs);
}

PxVehicleDrivableSurfaceToTireFrictionPairs* PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(
    PxU32 maxTireTypes, PxU32 maxSurfaceTypes)
{
    if (maxTireTypes == 0 || maxSurfaceTypes == 0)
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(): empty table");
        return nullptr;
    }
    return kit::New<PxVehicleDrivableSurfaceToTireFrictionPairs>(maxTireTypes, maxSurfaceTypes);
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::release() { kit::Delete(this); }

void PxVehicleDrivableSurfaceToTireFrictionPairs::setTypePairFriction(PxU32 surfaceType, PxU32 tireType,
                                                                      PxReal friction)
{
    if (surfaceType >= m_SurfaceTypes || tireType >= m_TireTypes || m_Pairs == nullptr)
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleDrivableSurfaceToTireFrictionPairs: type outside the table");
        return;
    }
    // One row per surface, one column per tire: with 3 tire types, surface 2 and tire 1 land at 2
    // * 3 + 1 = 7. The surface comes first here but second in allocate.
    m_Pairs[surfaceType * m_TireTypes + tireType] = friction;
}

PxReal PxVehicleDrivableSurfaceToTireFrictionPairs::getTypePairFriction(PxU32 surfaceType, PxU32 tireType) const
{
    if (surfaceType >= m_SurfaceTypes || tireType >= m_TireTypes || m_Pairs == nullptr)
        return 1.0f;
    return m_Pairs[surfaceType * m_TireTypes + tireType];
}

void PxVehicleComputeSprungMasses(PxU32 count, const PxVec3* positions, const PxVec3& centreOfMass, PxReal totalMass,
                                  PxU32 gravityDirection, PxReal* sprungMasses)
{
    if (count == 0)
        return;
    // The two axes across gravity.
    const PxU32 a = gravityDirection == 0 ? 1 : 0;
    // Gravity along x gives y and z, along y gives x and z, and along z gives x and y.
    const PxU32 b = gravityDirection == 2 ? 1 : 2;
    auto axis = [](const PxVec3& v, PxU32 index) {
        return index == 0 ? v.x : (index == 1 ? v.y : v.z);
    };
    // The least-squares masses: m = Aᵀ (A Aᵀ)⁻¹ t, rows of A being 1, u and
    // w, so that the masses sum to the total and balance about the centre.
    double g[3][3] = {};
    for (PxU32 i = 0; i < count; ++i)
    {
        // Offsets are taken from the centre of mass, so balance means that both weighted sums are
        // zero.
        const double row[3] = {1.0, axis(positions[i], a) - axis(centreOfMass, a),
                               axis(positions[i], b) - axis(centreOfMass, b)};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                g[r][c] += row[r] * row[c];
    }
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    double lambda[3] = {0.0, 0.0, 0.0};
    // The determinant grows with the fourth power of the wheel spacing and scale with its square,
    // hence scale squared in the test. The floor of 1 keeps the threshold from vanishing for
    // points close together.
    const double scale = std::max(1.0, g[1][1] + g[2][2]);
    if (std::fabs(det) > kSingularDeterminant * scale * scale)
    {
        // Only the first component of t is non-zero: lambda is the first
        // column of the inverse times the total.
        lambda[0] = (g[1][1] * g[2][2] - g[1][2] * g[2][1]) / det * totalMass;
        lambda[1] = -(g[1][0] * g[2][2] - g[1][2] * g[2][0]) / det * totalMass;
        lambda[2] = (g[1][0] * g[2][1] - g[1][1] * g[2][0]) / det * totalMass;
    }
    else
    {
        // Points on one line (or one point): balance along the line only.
        const bool alongA = g[1][1] >= g[2][2];
        // The axis with the wider spread stands for the line. If the centre lies off that line, no
        // choice of masses can balance across it.
        const double gg = alongA ? g[1][1] : g[2][2];
        const double gs = alongA ? g[0][1] : g[0][2];
        const double det2 = g[0][0] * gg - gs * gs;
        // Two points at -1 and 3 along the line with a total of 1000 give gg 10, gs 2 and det2 16,
        // so lambda is 625 and -125 and the masses are 750 and 250. Points all in one spot give
        // det2 0 and share the total equally.
        if (std::fabs(det2) > kSingularDeterminant * scale)
        {
            lambda[0] = gg / det2 * totalMass;
            lambda[alongA ? 1 : 2] = -gs / det2 * totalMass;
        }
        else
            lambda[0] = totalMass / static_cast<double>(count);
    }
    // Each mass is a linear function of the point's offsets. With both points on one side, at 1
    // and 2, a total of 1000 splits into 2000 and -1000, which still sums and balances.
    for (PxU32 i = 0; i < count; ++i)
        sprungMasses[i] = static_cast<PxReal>(lambda[0] + lambda[1] * (axis(positions[i], a) - axis(centreOfMass, a)) +
                                              lambda[2] * (axis(positions[i], b) - axis(centreOfMass, b)));
}
}  // namespace physx
