// The wheel collider's stored form, its slot in the rigid body's kit
// vehicle (found, grown, set up, followed and released), its sprung masses
// and the tire function over its friction curves.
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Runs each wheel as one slot of a kit vehicle shared by all wheels on the same rigid body. Create
// finds the body and takes a disabled slot or builds a vehicle one wheel larger, and SetupWheel
// fills the slot from the stored fields. After that the setters and TransformChanged write into
// the slot and wake the body, while Cleanup gives the slot back and frees the vehicle with its
// last wheel. m_WheelIndex is -1 whenever the wheel holds no slot. The kit calls
// ComputeWheelTireForce with a pointer to the wheel's own friction curves.
constexpr float kWheelWidth = 0.1f;
constexpr float kSubStepThresholdSpeed = 5.0f;
constexpr physx::PxU32 kSubStepsBelowThreshold = 5;
constexpr physx::PxU32 kSubStepsAboveThreshold = 1;
constexpr float kMinLongSlipDenominator = 4.0f;
// Gravity along the body's y axis, for the sprung masses.
constexpr physx::PxU32 kGravityAlongY = 1;
const physx::PxVec3 kTravelDirection(0.0f, -1.0f, 0.0f);
// Reset and SmartReset apply this spring. A newly constructed wheel starts with a zero spring
// instead.
constexpr JointSpring kDefaultSuspensionSpring{35000.0f, 4500.0f, 0.5f};
constexpr WheelFrictionCurve kDefaultForwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
constexpr WheelFrictionCurve kDefaultSidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

physx::PxVec3 Along(const physx::PxVec3& origin, const physx::PxVec3& direction, float distance)
{
    return physx::PxVec3(origin.x + direction.x * distance, origin.y + direction.y * distance,
                         origin.z + direction.z * distance);
}

physx::PxFilterData WheelFilterData(const WheelCollider& wheel, int vehicleIndex)
{
    // The wheel's address is split over two 32-bit words so that a query can tell which wheel it
    // belongs to: 0x123456789 gives word1 0x23456789 and word3 0x1. Word0 holds the layer and
    // word2 the vehicle's tag, which must be rewritten whenever the vehicle's index changes.
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&wheel));
    return physx::PxFilterData(wheel.GetGameObject().GetLayer() & Collider::kLayerBits,
                               static_cast<physx::PxU32>(address), PhysicsManager::VehicleTag(vehicleIndex),
                               static_cast<physx::PxU32>(address >> 32));
}

WheelCollider* WheelOf(const physx::PxVehicleNoDrive& vehicle, physx::PxU32 slot)
{
    // The user data is the component that SetupWheel stored, or null after that wheel's Cleanup,
    // so callers must check the result.
    return static_cast<WheelCollider*>(vehicle.mWheelsDynData.getUserData(slot));
}

void OnWheelLayersChanged(Object* receiver, int, MessageData&) { static_cast<WheelCollider*>(receiver)->UpdateLayer(); }

void OnWheelForceRecreate(Object* receiver, int, MessageData&)
{
    static_cast<WheelCollider*>(receiver)->Create(nullptr);
}

void OnWheelTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<WheelCollider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}
}  // namespace

float WheelFrictionCurve::Evaluate(float x) const
{
    // Expects x to be zero or more, as the tire function passes it. Then this branch is entered
    // only with an extremum slip above zero, so the division is defined.
    if (x < m_ExtremumSlip)
    {
        const float u = x / m_ExtremumSlip;
        // Climbs from zero to the extremum value and is flat on arrival, so the next piece joins
        // without a kink. Slip 0.2 against an extremum of 1 at slip 0.4 gives u = 0.5 and 0.5 +
        // 0.25 - 0.125 = 0.625.
        return m_ExtremumValue * (u + u * u - u * u * u);
    }
    if (x < m_AsymptoteSlip)
    {
        // Getting here means the extremum slip is at most x and the asymptote slip is above it, so
        // the divisor is positive. The blend is flat at both ends: falling from 1 at slip 0.4 to
        // 0.5 at slip 0.8, slip 0.6 gives u = 0.5 and the value 0.75.
        const float u = (x - m_ExtremumSlip) / (m_AsymptoteSlip - m_ExtremumSlip);
        return m_ExtremumValue + (m_AsymptoteValue - m_ExtremumValue) * (3.0f * u * u - 2.0f * u * u * u);
    }
    return m_AsymptoteValue;
}

// Looks up each direction's curve by the size of its slip, limits the two together, then scales by
// stiffness. The signature is the kit's tire shader callback, and the unnamed parameters are not
// used.
void ComputeWheelTireForce(const void* shaderData, physx::PxF32, physx::PxF32 longSlip, physx::PxF32 latSlip,
                           physx::PxF32, physx::PxF32, physx::PxF32 wheelRadius, physx::PxF32, physx::PxF32,
                           physx::PxF32, physx::PxF32 tireLoad, physx::PxF32, physx::PxF32, physx::PxF32& wheelTorque,
                           physx::PxF32& tireLongForceMag, physx::PxF32& tireLatForceMag, physx::PxF32& tireAlignMoment)
{
    MOXEL_ASSERT_MSG(shaderData != nullptr, "a wheel is stepped without its friction curves");
    const auto& curves = *static_cast<const WheelFrictionCurvePair*>(shaderData);
    const WheelFrictionCurve& forward = curves.m_ForwardFriction;
    const WheelFrictionCurve& sideways = curves.m_SidewaysFriction;
    // The curves know only slip sizes, so the sign is put back here. The longitudinal force takes
    // the sign of its slip, and the lateral force the opposite sign.
    const float f = (longSlip >= 0.0f ? 1.0f : -1.0f) * forward.Evaluate(std::fabs(longSlip));
    const float s = -(latSlip >= 0.0f ? 1.0f : -1.0f) * sideways.Evaluate(std::fabs(latSlip));
    const float fx = f / forward.m_ExtremumValue;
    const float sx = s / sideways.m_ExtremumValue;
    // Measures the combined demand against an ellipse whose half axes are the two extremum values.
    // A k above 1 lies outside it, and both forces shrink by the same factor, which keeps their
    // direction. With both slips at their extremum k is 2 and each force is multiplied by about
    // 0.707.
    const float k = fx * fx + sx * sx;
    float longitudinal = f * tireLoad;
    float lateral = s * tireLoad;
    if (k > 1.0f)
    {
        const float scale = 1.0f / std::sqrt(k);
        longitudinal *= scale;
        lateral *= scale;
    }
    // Stiffness comes after the limit, so it scales the final force and does not affect when the
    // limit applies.
    tireLongForceMag = longitudinal * forward.m_Stiffness;
    tireLatForceMag = lateral * sideways.m_Stiffness;
    // The road force acts at the wheel's rim, so its reaction on the wheel is the force times the
    // radius with the opposite sign. This must use the force after limit and stiffness.
    wheelTorque = -tireLongForceMag * wheelRadius;
    tireAlignMoment = 0.0f;
}

WheelCollider::WheelCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode)
{
    m_SuspensionSpring = JointSpring{0.0f, 0.0f, 0.0f};
    m_Friction.m_ForwardFriction = kDefaultForwardFriction;
    m_Friction.m_SidewaysFriction = kDefaultSidewaysFriction;
}

void WheelCollider::InitializeClass()
{
    // The kit's vehicle does not learn of these changes by itself. A layer change rewrites one
    // filter word, a forced recreation runs Create again, and a transform change passes its mask
    // on to TransformChanged.
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnLayersChanged, &OnWheelLayersChanged, kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kForceRecreateCollider, &OnWheelForceRecreate,
                                              kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnWheelTransformChanged,
                                              kMessageIntParameter);
}

template <class TransferFunction> void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The collider's material and trigger flag are not part of a wheel.
    Moxel::Component::Transfer(transfer);
    // These names are the stored form, so renaming one loses the values saved under it.
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kMetaScriptVisible);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kMetaScriptVisible);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kMetaScriptVisible);
    transfer.Transfer(m_ForceAppPointDistance, "m_ForceAppPointDistance", kMetaScriptVisible);
    transfer.Transfer(m_Mass, "m_Mass", kMetaScriptVisible);
    transfer.Transfer(m_WheelDampingRate, "m_WheelDampingRate", kMetaScriptVisible);
    transfer.Transfer(m_Friction.m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_Friction.m_SidewaysFriction, "m_SidewaysFriction");
    TransferEnabled(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(WheelCollider)

void WheelCollider::Reset()
{
    Super::Reset();
    // Writes the fields directly and leaves a live vehicle slot as it is, while SmartReset goes
    // through the setters and so updates the slot too.
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Radius = 0.5f;
    m_SuspensionSpring = kDefaultSuspensionSpring;
    m_SuspensionDistance = 0.3f;
    m_ForceAppPointDistance = 0.0f;
    m_Mass = 20.0f;
    m_WheelDampingRate = 0.25f;
    m_Friction.m_ForwardFriction = kDefaultForwardFriction;
    m_Friction.m_SidewaysFriction = kDefaultSidewaysFriction;
}

void WheelCollider::SmartReset()
{
    Super::SmartReset();
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    SetRadius(0.5f);
    SetSuspensionSpring(kDefaultSuspensionSpring);
    SetSuspensionDistance(0.3f);
    SetForceAppPointDistance(0.0f);
    SetMass(20.0f);
    SetWheelDampingRate(0.25f);
    SetForwardFriction(kDefaultForwardFriction);
    SetSidewaysFriction(kDefaultSidewaysFriction);
}

void WheelCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // The target splits the suspension travel into compression and droop. Outside 0 to 1 one of
    // the two would be negative.
    m_SuspensionSpring.targetPosition = std::clamp(m_SuspensionSpring.targetPosition, 0.0f, 1.0f);
}

void WheelCollider::AwakeFromLoad(int awakeMode)
{
    // Loading writes the fields without telling the kit, so an attached wheel passes each one
    // through its setter again. A wheel without a slot needs none of this, since SetupWheel reads
    // the fields when it attaches.
    if (IsAttached())
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionSpring(m_SuspensionSpring);
        SetSuspensionDistance(m_SuspensionDistance);
        SetForceAppPointDistance(m_ForceAppPointDistance);
        SetMass(m_Mass);
        SetWheelDampingRate(m_WheelDampingRate);
        SetForwardFriction(m_Friction.m_ForwardFriction);
        SetSidewaysFriction(m_Friction.m_SidewaysFriction);
    }
    Super::AwakeFromLoad(awakeMode);
}

float WheelCollider::GetScaledRadius() const
{
    // Wheel lengths follow only the y component of the world scale, and its sign is dropped:
    // radius 0.5 at y scale -2 gives 1. The floor keeps the result above zero for a zero scale.
    return std::max(std::fabs(m_Radius * GetWorldScale().y), kMinimumScaledLength);
}

float WheelCollider::GetScaledSuspensionDistance() const
{
    return std::max(std::fabs(m_SuspensionDistance * GetWorldScale().y), kMinimumScaledLength);
}

float WheelCollider::GetScaledForceAppPointDistance() const
{
    return std::max(std::fabs(m_ForceAppPointDistance * GetWorldScale().y), kMinimumScaledLength);
}

Rigidbody* WheelCollider::FindRigidbody(Rigidbody* ignore) const
{
    // Starts at the wheel's own object and walks up, so the nearest body wins. The ignored body is
    // stepped over and the search goes on above it, which lets a caller find the next body up.
    for (const Transform* transform = GetTransformPtr(); transform != nullptr; transform = transform->GetParent())
    {
        const Moxel::GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        auto* body = static_cast<Rigidbody*>(gameObject->QueryComponentExactClassID(Rigidbody::kClassID));
        if (body != nullptr && body != ignore)
            return body;
    }
    return nullptr;
}

void WheelCollider::Create(Rigidbody* ignore)
{
    // A wheel holds at most one slot, so the old one is given back before a new body is looked
    // for.
    if (m_WheelIndex != -1)
        Cleanup();
    if (FindRigidbody(ignore) != nullptr)
        AttachToRigidbody(ignore);
    else
        LogError("WheelCollider requires an attached Rigidbody to function.", 0, GetInstanceID());
    // Covers every way of ending without a slot: no body, no actor or a full vehicle.
    // CreateIfActive reads the flag so that it does not try again and log the same error on each
    // call.
    m_AttachFailed = m_WheelIndex == -1;
}

void WheelCollider::AttachToRigidbody(Rigidbody* ignore)
{
    Rigidbody* body = FindRigidbody(ignore);
    if (body == nullptr)
        return;
    // The vehicle is set up on the body's actor, so the actor must exist and be in the scene
    // before any slot is taken.
    body->Create(true);
    m_AttachedRigidbody = body;
    if (body->GetActor() == nullptr)
    {
        LogError("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?", 0,
                 GetInstanceID());
        return;
    }
    if (physx::PxVehicleNoDrive* vehicle = body->GetVehicle())
    {
        // Wheels that left keep their slot as a disabled one. Filling it avoids building a new
        // vehicle and leaves the other wheels' slot numbers alone.
        for (physx::PxU32 slot = 0; slot < vehicle->getNbWheels(); ++slot)
        {
            if (vehicle->mWheelsSimData.getIsWheelDisabled(slot))
            {
                SetupWheel(*body, *vehicle, static_cast<int>(slot));
                WakeVehicle();
                return;
            }
        }
    }
    GrowVehicle(*body);
}

// A kit vehicle is allocated for a fixed number of wheels, so adding one means building a larger
// vehicle, carrying the old wheels over at the same slot numbers and then freeing the old vehicle.
// The old one must live until its last value has been copied.
void WheelCollider::GrowVehicle(Rigidbody& body)
{
    physx::PxVehicleNoDrive* old = body.GetVehicle();
    const int n = old != nullptr ? static_cast<int>(old->getNbWheels()) : 0;
    // Checked before anything is allocated, so a full vehicle stays as it was and this wheel keeps
    // the index -1.
    if (n == kMaximumWheelsPerActor)
    {
        LogError("Could not create wheel collider.  Maximum number of wheels per actor is 20.", 0, GetInstanceID());
        return;
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    MOXEL_ASSERT_MSG(manager != nullptr, "a wheel's body has an actor without a physics manager");
    physx::PxVehicleNoDrive* grown = physx::PxVehicleNoDrive::allocate(static_cast<physx::PxU32>(n + 1));
    physx::PxWheelQueryResult* results = Rigidbody::AllocateWheelResults(n + 1);
    if (n > 0 && body.GetWheelResults() != nullptr)
        std::copy_n(body.GetWheelResults(), n, results);
    // Read before the body's index is overwritten, since the old vehicle is taken off the
    // manager's list with it at the end.
    const int oldIndex = body.GetVehicleIndex();
    body.SetWheelResults(results);
    body.SetVehicle(grown);
    body.SetVehicleIndex(manager->AddVehicle(grown, results, n + 1));
    m_WheelIndex = n;

    physx::PxVehicleWheelsSimData& data = grown->mWheelsSimData;
    physx::PxVehicleWheelsDynData& dynamic = grown->mWheelsDynData;
    data.setMinLongSlipDenominator(kMinLongSlipDenominator);
    if (old != nullptr)
        data.setTireLoadFilterData(old->mWheelsSimData.getTireLoadFilterData());
    // The new vehicle has its own place in the manager's list, so the tag in each carried filter
    // is replaced. Only the low bits of word2 survive from the old filter.
    const physx::PxU32 tag = PhysicsManager::VehicleTag(body.GetVehicleIndex());
    for (physx::PxU32 i = 0; i < static_cast<physx::PxU32>(n); ++i)
    {
        data.copy(old->mWheelsSimData, i, i);
        // The user data must be in place before SetupWheel, because the sprung masses are shared
        // out only among slots whose wheel can be found.
        dynamic.setUserData(i, old->mWheelsDynData.getUserData(i));
        physx::PxFilterData filter = old->mWheelsSimData.getSceneQueryFilterData(i);
        filter.word2 = tag | (filter.word2 & PhysicsManager::kVehicleTagLowBits);
        data.setSceneQueryFilterData(i, filter);
    }
    SetupWheel(body, *grown, n);
    // Setup takes the finished wheel data, so it follows SetupWheel. The rest state clears the
    // wheels' motion, which is why the old rotation speeds and angles are copied only afterwards.
    grown->setup(gPhysicsSDK, body.GetActor(), data);
    grown->setToRestState();
    for (physx::PxU32 i = 0; i < static_cast<physx::PxU32>(n); ++i)
    {
        dynamic.setWheelRotationSpeed(i, old->mWheelsDynData.getWheelRotationSpeed(i));
        dynamic.setWheelRotationAngle(i, old->mWheelsDynData.getWheelRotationAngle(i));
        dynamic.setTireForceShaderData(i, old->mWheelsDynData.getTireForceShaderData(i));
    }
    dynamic.setTireForceShaderData(static_cast<physx::PxU32>(n), &m_Friction);
    dynamic.setTireForceShaderFunction(&ComputeWheelTireForce);
    if (old != nullptr)
    {
        manager->RemoveVehicle(oldIndex);
        old->free();
    }
    WakeVehicle();
}

void WheelCollider::SetupWheel(Rigidbody& body, physx::PxVehicleNoDrive& vehicle, int slot)
{
    const auto index = static_cast<physx::PxU32>(slot);
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    // The slot must be enabled, and have its travel direction and user data, before
    // UpdateSprungMasses runs below. That method skips disabled or ownerless slots and reads the
    // direction back.
    data.enableWheel(index);
    data.setSubStepCount(kSubStepThresholdSpeed, kSubStepsBelowThreshold, kSubStepsAboveThreshold);
    m_WheelIndex = slot;
    const float r = GetScaledRadius();
    const float d = GetScaledSuspensionDistance();
    const float t = m_SuspensionSpring.targetPosition;
    const float f = GetScaledForceAppPointDistance();

    physx::PxVehicleSuspensionData suspension;
    suspension.mSpringStrength = m_SuspensionSpring.spring;
    suspension.mSpringDamperRate = m_SuspensionSpring.damper;
    // The target position divides the travel: distance 0.4 and target 0.25 give 0.3 of compression
    // and 0.1 of droop, which always add up to the whole distance.
    suspension.mMaxCompression = d * (1.0f - t);
    suspension.mMaxDroop = d * t;
    // A starting value only. UpdateSprungMasses below replaces it with this wheel's share of the
    // body's mass.
    suspension.mSprungMass = body.GetMass();
    data.setSuspensionData(index, suspension);

    physx::PxVehicleWheelData wheel;
    wheel.mRadius = r;
    wheel.mWidth = kWheelWidth;
    // The stored mass may not have passed through SetMass, so the minimum is applied here as well.
    wheel.mMass = std::max(m_Mass, kMinimumMass);
    // The moment of inertia of a solid cylinder about its axle: mass 20 and radius 0.5 give 2.5.
    wheel.mMOI = 0.5f * wheel.mMass * r * r;
    data.setWheelData(index, wheel);
    data.setTireData(index, physx::PxVehicleTireData{});

    physx::PxVec3 centre, forcePoint;
    ComputeWheelOffsets(body, kTravelDirection, t, d, f, r, centre, forcePoint);
    data.setSuspTravelDirection(index, kTravelDirection);
    data.setWheelCentreOffset(index, centre);
    data.setSuspForceAppPointOffset(index, forcePoint);
    data.setTireForceAppPointOffset(index, forcePoint);

    vehicle.mWheelsDynData.setUserData(index, this);
    // An index of -1 tells the kit that no shape of the actor stands for this wheel, so it moves
    // none.
    data.setWheelShapeMapping(index, -1);
    data.setSceneQueryFilterData(index, WheelFilterData(*this, body.GetVehicleIndex()));
    UpdateSprungMasses(body, vehicle, body.GetMass());
    // The kit keeps this address and does not copy the curves, so the friction setters take effect
    // without writing to the slot. The component must stay where it is while it holds the slot.
    vehicle.mWheelsDynData.setTireForceShaderData(index, &m_Friction);
}

void WheelCollider::ComputeWheelOffsets(const Rigidbody& body, const physx::PxVec3& direction, float target,
                                        float distance, float forcePointDistance, float radius, physx::PxVec3& centre,
                                        physx::PxVec3& forcePoint) const
{
    const Transform* wheelTransform = GetTransformPtr();
    const Transform* bodyTransform = body.GetGameObject().QueryTransform();
    MOXEL_ASSERT_MSG(wheelTransform != nullptr && bodyTransform != nullptr, "a wheel or its body has no transform");
    // The centre goes from the wheel's space through the world into the body's, and then becomes
    // relative to the centre of mass, as the kit expects its offsets.
    const Vector3f local = bodyTransform->InverseTransformPoint(wheelTransform->TransformPoint(m_Center));
    const physx::PxVec3 massCentre =
        body.GetActor() != nullptr ? body.GetActor()->getCMassLocalPose().p : physx::PxVec3();
    const physx::PxVec3 p(local.x - massCentre.x, local.y - massCentre.y, local.z - massCentre.z);
    // With p at (1, 0.3, 0), direction down, target 0.5 and distance 0.4, the centre is (1, 0.1,
    // 0). Radius 0.5 and force distance 0.1 then put the force point 0.4 lower, at (1, -0.3, 0),
    // which is 0.1 above the tire's lowest point.
    centre = Along(p, direction, (1.0f - target) * distance);
    forcePoint = Along(centre, direction, radius - forcePointDistance);
}

// Shares the body's mass among all enabled wheels, not just the calling one, because one wheel's
// arrival or move changes what the others carry.
void WheelCollider::UpdateSprungMasses(Rigidbody& body, physx::PxVehicleNoDrive& vehicle, float totalMass)
{
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    physx::PxVec3 centres[physx::PX_MAX_NB_WHEELS];
    physx::PxU32 slots[physx::PX_MAX_NB_WHEELS];
    physx::PxU32 count = 0;
    for (physx::PxU32 slot = 0; slot < vehicle.getNbWheels(); ++slot)
    {
        WheelCollider* wheel = WheelOf(vehicle, slot);
        if (data.getIsWheelDisabled(slot) || wheel == nullptr)
            continue;
        // Offsets are measured from the centre of mass, which may have moved, so each wheel renews
        // its own before the shares are worked out from them.
        wheel->SetOffsets(vehicle, body);
        centres[count] = data.getWheelCentreOffset(slot);
        // Disabled slots leave gaps, so this list leads from the packed arrays back to the real
        // slot numbers.
        slots[count++] = slot;
    }
    if (count == 0)
        return;
    float masses[physx::PX_MAX_NB_WHEELS];
    // The centre of mass is passed as the origin because the wheel offsets are already relative to
    // it.
    physx::PxVehicleComputeSprungMasses(count, centres, physx::PxVec3(), totalMass, kGravityAlongY, masses);
    // A single negative share discards the whole result, and the mass is split evenly: 1200 over
    // four wheels gives 300 each.
    if (std::any_of(masses, masses + count, [](float mass) { return mass < 0.0f; }))
        std::fill(masses, masses + count, totalMass / static_cast<float>(count));
    for (physx::PxU32 i = 0; i < count; ++i)
    {
        physx::PxVehicleSuspensionData suspension = data.getSuspensionData(slots[i]);
        suspension.mSprungMass = std::max(masses[i], kMinimumMass);
        data.setSuspensionData(slots[i], suspension);
    }
}

bool WheelCollider::IsAttached() const { return AttachedVehicle() != nullptr; }

physx::PxVehicleNoDrive* WheelCollider::AttachedVehicle() const
{
    // The one test for a live slot. Methods that write to the vehicle through this wheel's index
    // rely on it and do nothing when it gives null.
    if (m_WheelIndex == -1 || m_AttachedRigidbody == nullptr || m_AttachedRigidbody->GetActor() == nullptr)
        return nullptr;
    return m_AttachedRigidbody->GetVehicle();
}

void WheelCollider::WakeVehicle() const
{
    if (m_AttachedRigidbody != nullptr && m_AttachedRigidbody->GetActor() != nullptr)
        m_AttachedRigidbody->GetActor()->wakeUp();
}

// Needs a valid m_WheelIndex and a travel direction already stored in that slot, which it reads
// back instead of assuming.
void WheelCollider::SetOffsets(physx::PxVehicleNoDrive& vehicle, const Rigidbody& body)
{
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    physx::PxVec3 centre, forcePoint;
    ComputeWheelOffsets(body, data.getSuspTravelDirection(slot), m_SuspensionSpring.targetPosition,
                        GetScaledSuspensionDistance(), GetScaledForceAppPointDistance(), GetScaledRadius(), centre,
                        forcePoint);
    data.setWheelCentreOffset(slot, centre);
    data.setSuspForceAppPointOffset(slot, forcePoint);
    data.setTireForceAppPointOffset(slot, forcePoint);
}

void WheelCollider::SetForcePoints(physx::PxVehicleNoDrive& vehicle)
{
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    // Starts from the wheel centre already in the slot, so it suits changes that leave the centre
    // alone, such as radius or force distance. Changes to the suspension move the centre and need
    // SetOffsets.
    const physx::PxVec3 forcePoint = Along(data.getWheelCentreOffset(slot), data.getSuspTravelDirection(slot),
                                           GetScaledRadius() - GetScaledForceAppPointDistance());
    data.setTireForceAppPointOffset(slot, forcePoint);
    data.setSuspForceAppPointOffset(slot, forcePoint);
}

void WheelCollider::ApplyTravel(physx::PxVehicleNoDrive& vehicle, bool withSpring)
{
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    const float d = GetScaledSuspensionDistance();
    const float t = m_SuspensionSpring.targetPosition;
    // The record is read, changed and written back whole, which keeps the sprung mass and, without
    // withSpring, the spring values too.
    physx::PxVehicleSuspensionData suspension = data.getSuspensionData(slot);
    if (withSpring)
    {
        suspension.mSpringStrength = m_SuspensionSpring.spring;
        suspension.mSpringDamperRate = m_SuspensionSpring.damper;
    }
    suspension.mMaxCompression = d * (1.0f - t);
    suspension.mMaxDroop = d * t;
    data.setSuspensionData(slot, suspension);
}

void WheelCollider::ApplyWheelRecord(physx::PxVehicleNoDrive& vehicle, bool withRadius)
{
    physx::PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    // Starting from the slot's record keeps the width and damping rate, and the one of radius and
    // mass that is not being changed.
    physx::PxVehicleWheelData wheel = data.getWheelData(slot);
    if (withRadius)
        wheel.mRadius = GetScaledRadius();
    else
        wheel.mMass = m_Mass;
    // Depends on both mass and radius, so it is worked out again whichever of them changed.
    wheel.mMOI = 0.5f * wheel.mMass * wheel.mRadius * wheel.mRadius;
    data.setWheelData(slot, wheel);
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (!IsAttached())
        return;
    // Goes through TransformChanged because a new centre shifts the wheel's offset and with it
    // every wheel's share of the mass.
    TransformChanged(kPositionChanged | kRotationChanged);
    WakeVehicle();
}

void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    SetForcePoints(*vehicle);
    ApplyWheelRecord(*vehicle, true);
    WakeVehicle();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    // The target position is part of the spring and decides where the wheel centre rests, so the
    // offsets change along with the travel limits.
    SetOffsets(*vehicle, *m_AttachedRigidbody);
    ApplyTravel(*vehicle, true);
    WakeVehicle();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    SetOffsets(*vehicle, *m_AttachedRigidbody);
    ApplyTravel(*vehicle, false);
    WakeVehicle();
}

void WheelCollider::SetForceAppPointDistance(float distance)
{
    m_ForceAppPointDistance = distance;
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    SetForcePoints(*vehicle);
    WakeVehicle();
}

void WheelCollider::SetMass(float mass)
{
    m_Mass = std::max(mass, kMinimumMass);
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    ApplyWheelRecord(*vehicle, false);
    WakeVehicle();
}

void WheelCollider::SetWheelDampingRate(float rate)
{
    m_WheelDampingRate = std::max(rate, kMinimumDampingRate);
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    physx::PxVehicleWheelData wheel = vehicle->mWheelsSimData.getWheelData(slot);
    wheel.mDampingRate = m_WheelDampingRate;
    vehicle->mWheelsSimData.setWheelData(slot, wheel);
    WakeVehicle();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    m_Friction.m_ForwardFriction = curve;
    // The tire function reads m_Friction through the pointer stored in the slot, so the new curve
    // already applies. Waking the body lets a resting vehicle respond to it.
    if (IsAttached())
        WakeVehicle();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    m_Friction.m_SidewaysFriction = curve;
    if (IsAttached())
        WakeVehicle();
}

void WheelCollider::TransformChanged(uint32_t mask)
{
    Rigidbody* body = m_AttachedRigidbody;
    // A new parent may mean a new body, so the wheel is created again only if the search now finds
    // a different one and the wheel is active and enabled. Other bits in the same mask are not
    // handled in that case.
    if (mask & kParentChanged)
    {
        const Moxel::GameObject* gameObject = GetGameObjectPtr();
        if (body != FindRigidbody(nullptr) && gameObject != nullptr && gameObject->IsActive() && GetEnabled())
            Create(nullptr);
        return;
    }
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    SetOffsets(*vehicle, *body);
    UpdateSprungMasses(*body, *vehicle, body->GetMass());
    if (mask & kScaleChanged)
    {
        // Scale reaches the slot through the radius and the suspension distance. The spring's
        // strength and damping do not scale, so they are left out.
        ApplyWheelRecord(*vehicle, true);
        ApplyTravel(*vehicle, false);
    }
    WakeVehicle();
}

void WheelCollider::Cleanup()
{
    Rigidbody* body = m_AttachedRigidbody;
    if (m_WheelIndex != -1 && body != nullptr && body->GetVehicle() != nullptr)
    {
        physx::PxVehicleNoDrive* vehicle = body->GetVehicle();
        const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
        // The slot is only emptied and disabled, never removed, so the remaining wheels' indexes
        // stay valid and a later wheel can take it over.
        vehicle->mWheelsDynData.setUserData(slot, nullptr);
        vehicle->mWheelsSimData.disableWheel(slot);
        bool anyEnabled = false;
        for (physx::PxU32 i = 0; i < vehicle->getNbWheels(); ++i)
            anyEnabled = anyEnabled || !vehicle->mWheelsSimData.getIsWheelDisabled(i);
        if (!anyEnabled)
        {
            // The manager must drop the vehicle before it is freed, and it is found by the body's
            // index, so that index is reset only afterwards.
            if (PhysicsManager* manager = GetPhysicsManagerPtr())
                manager->RemoveVehicle(body->GetVehicleIndex());
            vehicle->free();
            body->SetVehicleIndex(-1);
            body->SetVehicle(nullptr);
        }
    }
    m_WheelIndex = -1;
    m_AttachedRigidbody = nullptr;
    // Clearing the flag lets CreateIfActive try again after a failed attempt.
    m_AttachFailed = false;
}

void WheelCollider::CreateIfActive()
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    // Can be called repeatedly: a wheel that holds a slot, or whose last attempt failed, is left
    // alone until Cleanup.
    if (m_WheelIndex == -1 && !m_AttachFailed && gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        Create(nullptr);
}

void WheelCollider::UpdateLayer()
{
    physx::PxVehicleNoDrive* vehicle = AttachedVehicle();
    if (vehicle == nullptr)
        return;
    const auto slot = static_cast<physx::PxU32>(m_WheelIndex);
    // Only the layer word changes. The other words identify the wheel and its vehicle and must be
    // written back as they were.
    physx::PxFilterData filter = vehicle->mWheelsSimData.getSceneQueryFilterData(slot);
    filter.word0 = GetGameObject().GetLayer() & kLayerBits;
    vehicle->mWheelsSimData.setSceneQueryFilterData(slot, filter);
}
