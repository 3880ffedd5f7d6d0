// The physics manager's fixed step: the kit's simulation on the calling
// thread, simulated poses written back parent before child with
// constraints enforced, and interpolated or extrapolated bodies shown
// between steps.
#include <algorithm>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Advances the simulation by one fixed step and keeps the transforms in line with it.
// PhysicsFixedUpdate records poses from before the step, simulates, writes awake bodies' new poses
// to their transforms and then sends the trigger, collision and joint reports. Between steps
// PhysicsInterpolate shows blended or predicted poses, and PhysicsResetInterpolatedTransforms puts
// the simulated ones back. These writes run under TransformMessagesOff. Errors queued per object
// are logged at the start of the next fixed update.
constexpr int kInterpolate = 1;
constexpr int kExtrapolate = 2;
constexpr float kSmallestAngularSpeed = 1e-5f;
// The message-interest bit of "OnDidVelocityChange".
constexpr uint32_t kVelocityChangeInterest = 0x20;

PhysicsManager::InverseDeltaTimeSource g_InverseDeltaTimeSource = nullptr;

// The switch that keeps written-back poses from moving the actors again.
class TransformMessagesOff
{
public:
    explicit TransformMessagesOff(bool& enabled) : m_Enabled(enabled) { m_Enabled = false; }
    // Turns the flag on whatever it was before, so two of these scopes must not nest: the end of
    // the inner one would switch messages on for the rest of the outer one.
    ~TransformMessagesOff() { m_Enabled = true; }
    TransformMessagesOff(const TransformMessagesOff&) = delete;
    TransformMessagesOff& operator=(const TransformMessagesOff&) = delete;

private:
    bool& m_Enabled;
};

// Turns rotation by speed * t about the angular velocity's axis, multiplied on the left and so in
// world space. A quaternion takes half the angle: at 2 rad/s and t = 0.01 the turn is 0.02 rad, so
// s is sin(0.01).
Quaternionf Extrapolated(const Quaternionf& rotation, const Vector3f& angularVelocity, float t)
{
    const float speed = Magnitude(angularVelocity);
    // The negated comparison also catches NaN, and returning here avoids dividing by a speed near
    // zero.
    if (!(speed > kSmallestAngularSpeed))
        return rotation;
    const Vector3f axis = angularVelocity / speed;
    const float s = std::sin(speed * t * 0.5f);
    Quaternionf delta(axis.x * s, axis.y * s, axis.z * s, std::cos(speed * t * 0.5f));
    const float norm = Magnitude(delta);
    delta = norm < kSmallestAngularSpeed ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : delta / norm;
    return delta * rotation;
}

}  // namespace

void PhysicsManager::SetInverseDeltaTimeSource(InverseDeltaTimeSource source) { g_InverseDeltaTimeSource = source; }

float PhysicsManager::GetInverseDeltaTime()
{
    return g_InverseDeltaTimeSource != nullptr ? g_InverseDeltaTimeSource() : 0.0f;
}

// Keeps one entry per object: a second message replaces the text but holds the first one's place
// in the list.
void PhysicsManager::QueueDeferredMessage(Object& object, const char* text)
{
    for (DeferredMessage& entry : m_DeferredMessages)
    {
        if (entry.object == &object)
        {
            entry.text = text;
            return;
        }
    }
    m_DeferredMessages.push_back(DeferredMessage{&object, text});
}

// Entries point at the object and ReportDeferredMessages dereferences them, so an object must be
// taken out before it goes away.
void PhysicsManager::CancelDeferredMessage(const Object& object)
{
    std::erase_if(m_DeferredMessages, [&object](const DeferredMessage& entry) { return entry.object == &object; });
}

void PhysicsManager::ReportDeferredMessages()
{
    // A report's handler may queue again, so the list is taken first.
    const std::vector<DeferredMessage> entries = std::move(m_DeferredMessages);
    // A moved-from vector has unspecified content, hence the explicit clear before handlers can
    // queue.
    m_DeferredMessages.clear();
    for (const DeferredMessage& entry : entries)
    {
        TempString text = TempString(entry.text) + " " + DescribeHierarchyPath(*entry.object);
        if (const auto* collider = DynamicObjectCast<MeshCollider>(entry.object))
        {
            if (const Mesh* mesh = collider->ResolveMesh())
                text += DescribeMeshAsset(*mesh);
        }
        LogError(text.c_str(), 0, entry.object->GetInstanceID());
    }
}

void PhysicsManager::PhysicsFixedUpdate(float fixedDelta)
{
    // Comes before the scene check, so queued errors are logged even when no step follows.
    ReportDeferredMessages();
    if (gPhysicsScene == nullptr || !(fixedDelta > 0.0f))
        return;
    for (InterpolationRecord& record : m_Interpolated)
    {
        // A set reset flag keeps the record out of both display passes; a new step ends that.
        record.reset = false;
        if (record.body->GetInterpolation() == kInterpolate)
        {
            // Taken before the simulation as the start point for blending. Extrapolation needs
            // only the pose after it.
            record.position = record.body->GetPosition();
            record.rotation = record.body->GetRotation();
        }
    }
    UpdateVehicles(fixedDelta);
    m_StepCompletion.SimulateAndWait(*gPhysicsScene, fixedDelta);
    // Blocks until the results are in and ends the step. The kit calls onTrigger from here, which
    // fills the events sent below.
    gPhysicsScene->fetchResults(true);
    m_SimulatedTime += fixedDelta;

    {
        TransformMessagesOff off(m_TransformMessagesEnabled);
        // Moving a parent transform carries its children along, so a child written first would
        // lose its simulated pose.
        for (const std::vector<Rigidbody*>& bucket : m_DepthBuckets)
        {
            for (Rigidbody* body : bucket)
            {
                if (body->IsSleeping())
                    continue;
                // Has to precede the pose reads below, which pass the constrained pose on to the
                // transform.
                if (body->GetConstraints() != 0)
                    body->ApplyConstraints();
                if (body->GetStateBits() & Rigidbody::kTargetFromTransform)
                    continue;
                if (Transform* transform = body->GetGameObject().QueryTransform())
                    transform->SetPositionAndRotation(body->GetPosition(), body->GetRotation());
                if (body->GetGameObject().GetSupportedMessages() & kVelocityChangeInterest)
                {
                    // The velocity lives on this frame for the send.
                    Vector3f velocity = body->GetVelocity();
                    MessageData data;
                    data.type = kMessageVelocityParameter;
                    data.value = reinterpret_cast<uintptr_t>(&velocity);
                    body->SendMessageAny(kOnDidVelocityChange, data);
                }
            }
        }
    }
    // Visits sleeping and skipped bodies too, and only after the loop above has tested the bits.
    for (const std::vector<Rigidbody*>& bucket : m_DepthBuckets)
        for (Rigidbody* body : bucket)
            body->ClearStateBits();
    // Handlers that destroy objects do so after the reports, so no record
    // outlives what it points to.
    ImmediateDestructionGuard guard;
    SendTriggerReports();
    SendCollisionReports();
    SendJointBreakReports();
}

void PhysicsManager::PhysicsResetInterpolatedTransforms()
{
    TransformMessagesOff off(m_TransformMessagesEnabled);
    for (const InterpolationRecord& record : m_Interpolated)
    {
        const int mode = record.body->GetInterpolation();
        if (record.reset || record.body->IsSleeping() || (mode != kInterpolate && mode != kExtrapolate))
            continue;
        if (Transform* transform = record.body->GetGameObject().QueryTransform())
            transform->SetPositionAndRotation(record.body->GetPosition(), record.body->GetRotation());
    }
}

void PhysicsManager::PhysicsInterpolate(float sinceLastStep, float fixedDelta)
{
    if (!m_RigidbodyClassRegistered || !(fixedDelta > 0.0f))
        return;
    TransformMessagesOff off(m_TransformMessagesEnabled);
    // For example, 0.005 s into a step of 0.02 s gives a = 0.25: a quarter of the current pose and
    // three quarters of the recorded one. The clamp stops the blend at the current pose when
    // sinceLastStep exceeds the step.
    const float a = std::clamp(sinceLastStep / fixedDelta, 0.0f, 1.0f);
    for (const InterpolationRecord& record : m_Interpolated)
    {
        Rigidbody& body = *record.body;
        // Only the two blending modes compute a pose; other stored values
        // leave the transform alone.
        const int mode = body.GetInterpolation();
        if (record.reset || body.IsSleeping() || (mode != kInterpolate && mode != kExtrapolate))
            continue;
        Transform* transform = body.GetGameObject().QueryTransform();
        if (transform == nullptr)
            continue;
        const Vector3f position = body.GetPosition();
        const Quaternionf rotation = body.GetRotation();
        // Uses sinceLastStep unclamped: at 10 units per second and 0.005 s the body is shown 0.05
        // units ahead of its simulated position.
        if (mode == kExtrapolate)
            transform->SetPositionAndRotation(position + body.GetVelocity() * sinceLastStep,
                                              Extrapolated(rotation, body.GetAngularVelocity(), sinceLastStep));
        else
            transform->SetPositionAndRotation(position * a + record.position * (1.0f - a),
                                              QuaternionSlerp(record.rotation, rotation, a));
    }
}
