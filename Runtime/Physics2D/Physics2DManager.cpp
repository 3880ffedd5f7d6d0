// Physics2DManager: the fixed step with its write-back in depth order, the
// frame's interpolation, the collision messages after each step, and the
// cameras' ray test.
#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestructionGuard.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Collision2DScripting.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansPerDegreeInverse = 57.29578f;
// In radians per second; below this DynamicUpdate reuses the latest rotation instead of building a
// turn too small to matter.
constexpr float kSmallestExtrapolatedTurn = 1e-6f;
constexpr int kDefaultVelocityIterations = 8;
constexpr int kDefaultPositionIterations = 3;
// Used when there is no settings object. The angular tolerance is 2 degrees per second, about
// 0.0349 radians, since the sleep pass works in radians.
constexpr SleepTuning2D kDefaultSleepTuning{0.5f, 0.01f, 2.0f * kDegreesToRadians};

// Removes every occurrence and keeps the order of the rest; a body that is not in the list leaves
// it unchanged.
void Unlink(std::vector<Rigidbody2D*>& list, const Rigidbody2D& body)
{
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
}

// Writes the pose with the body's record marked, so its own handler knows
// the write.
void WritePose(Rigidbody2D& body, Transform& transform, const Vector3f& position, const Quaternionf& rotation)
{
    Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
    record.beingWritten = true;
    transform.SetPositionAndRotation(position, rotation);
    record.beingWritten = false;
}

}  // namespace

// The list of collider classes is taken once, here, so those classes must be registered before the
// manager is built.
Physics2DManager::Physics2DManager()
{
    ClassIDList derived;
    Object::FindAllDerivedClasses(Collider2D::kClassID, derived, true);
    m_ColliderClasses.assign(derived.begin(), derived.end());
    std::sort(m_ColliderClasses.begin(), m_ColliderClasses.end());
}

void Physics2DManager::SetTransformMessageSupport(int classID, bool on)
{
    // Without a registry the request is dropped.
    if (MessageRegistry* registry = Moxel::GameObject::GetMessageHandler())
        registry->SetSupportedMessage(classID, kOnTransformChanged.messageID, on);
}

// The switch works on whole classes, not single objects, so every place that turns it off must
// turn it on again before returning.
void Physics2DManager::SetColliderTransformMessages(bool on)
{
    for (int classID : m_ColliderClasses)
        SetTransformMessageSupport(classID, on);
    m_ColliderTransformMessages = on;
}

void Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    // Clearing every list first makes a repeated add harmless and moves a body whose depth has
    // changed to its new list.
    for (std::vector<Rigidbody2D*>& list : m_DepthLists)
        Unlink(list, body);
    // Depths past the end share the last list. With 8 lists, for instance, depths 7, 8 and 12
    // would all land in list 7, in the order they were added.
    m_DepthLists[std::min(body.GetDepth(), kDepthListCount - 1)].push_back(&body);
    m_ListsDirty = true;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    for (std::vector<Rigidbody2D*>& list : m_DepthLists)
        Unlink(list, body);
    // The interpolation list is cleared at once and not left to the next rebuild, because a frame
    // may run DynamicUpdate before the next step and would follow the dead pointer.
    Unlink(m_InterpolationList, body);
    m_ListsDirty = true;
}

void Physics2DManager::AddEffector(Effector2D& effector)
{
    // A second entry would apply the effector's forces twice in one step.
    if (std::find(m_Effectors.begin(), m_Effectors.end(), &effector) == m_Effectors.end())
        m_Effectors.push_back(&effector);
}

void Physics2DManager::RemoveEffector(Effector2D& effector)
{
    m_Effectors.erase(std::remove(m_Effectors.begin(), m_Effectors.end(), &effector), m_Effectors.end());
}

// Copies one body's simulated pose to its transform and records it as the latest pose, from which
// DynamicUpdate later blends. The transform's z is kept, since the simulation has none.
void Physics2DManager::WriteBack(Rigidbody2D& body)
{
    b2Body* simulated = body.GetBody();
    Transform* transform = body.GetGameObject().QueryTransform();
    // A sleeping body has not moved, so its transform is left alone.
    if (simulated == nullptr || transform == nullptr || body.IsSleeping())
        return;
    // One bad number is enough to reset the body before its pose can reach the transform.
    if (!std::isfinite(simulated->GetPosition().x) || !std::isfinite(simulated->GetPosition().y) ||
        !std::isfinite(simulated->GetAngle()))
        body.ResetBody();
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const b2Vec2& at = simulated->GetPosition();
    // Only the turn about z changes; a tilt about x or y stays.
    const float halfTurn = std::atan2(rotation.z, rotation.w);
    // The angle about z is twice atan2(z, w), and only the difference is applied. A transform
    // turned 90 degrees has z and w near 0.7071, giving a half turn of 45; a body at 100 degrees
    // then adds 10.
    const Quaternionf turned = RotationAboutZ(simulated->GetAngle() - 2.0f * halfTurn) * rotation;
    const Vector3f placed(at.x, at.y, position.z);
    WritePose(body, *transform, placed, turned);
    Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
    // Both records agree after a step; DynamicUpdate later moves only the lastTransform pair.
    record.latestPosition = record.lastTransformPosition = placed;
    record.latestRotation = record.lastTransformRotation = turned;
}

// One step in a fixed order: save the previous poses, apply effector forces, step the world, write
// the poses back, then send the collision messages.
void Physics2DManager::FixedUpdate(float fixedDeltaTime)
{
    Physics2DWorld* world = GetPhysics2DWorldPtr();
    // The negated comparison turns away NaN along with zero and negative steps.
    if (world == nullptr || !(fixedDeltaTime > 0.0f))
        return;
    m_FixedDeltaTime = fixedDeltaTime;
    for (Rigidbody2D* body : m_InterpolationList)
    {
        if (!body->IsBodyActive())
            continue;
        Rigidbody2DInterpolation& record = body->GetInterpolationRecord();
        // Cleared for a body that does not interpolate, so switching interpolation on later cannot
        // blend from an outdated pose.
        record.previousPoseValid = body->GetInterpolation() != Rigidbody2D::kInterpolateNone;
        if (record.previousPoseValid)
        {
            // This must come before the step, as WriteBack overwrites the latest pose afterwards.
            record.previousPosition = record.latestPosition;
            record.previousRotation = record.latestRotation;
        }
    }
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const SleepTuning2D sleep = settings != nullptr
                                    ? SleepTuning2D{settings->GetTimeToSleep(), settings->GetLinearSleepTolerance(),
                                                    settings->GetAngularSleepTolerance() * kDegreesToRadians}
                                    : kDefaultSleepTuning;
    // A copy: a force may wake scripts that switch effectors off.
    const std::vector<Effector2D*> effectors = m_Effectors;
    // Forces go in before the step so that this same step integrates them.
    for (Effector2D* effector : effectors)
    {
        if (effector->HasRecords())
            effector->ApplyForces(fixedDeltaTime);
    }
    world->Step(fixedDeltaTime, settings != nullptr ? settings->GetVelocityIterations() : kDefaultVelocityIterations,
                settings != nullptr ? settings->GetPositionIterations() : kDefaultPositionIterations, sleep);
    // The poses written below come from the simulation, so colliders must not be told of them as
    // if a script had moved their objects.
    SetColliderTransformMessages(false);
    // Emptied before the walk, which fills it again from the depth lists and so keeps shallow
    // bodies first.
    if (m_ListsDirty)
        m_InterpolationList.clear();
    // The writes change positions and rotations only, so no body changes lists meanwhile.
    for (const std::vector<Rigidbody2D*>& list : m_DepthLists)
    {
        // Shallow lists come first: writing a parent carries its children along, and each child's
        // own write then puts it at its simulated pose.
        for (Rigidbody2D* body : list)
        {
            if (!body->IsBodyActive())
                continue;
            body->RestoreAngularOverride();
            if (m_ListsDirty && body->GetInterpolation() != Rigidbody2D::kInterpolateNone)
                m_InterpolationList.push_back(body);
            WriteBack(*body);
        }
    }
    m_ListsDirty = false;
    SetColliderTransformMessages(true);
    // Scripts may destroy what they are told about only once every message went out.
    ImmediateDestructionGuard guard;
    // Last, so handlers see finished poses and clean lists, and moves they make reach the
    // colliders again.
    world->GetListener().ReportCollisions(settings != nullptr && settings->GetChangeStopsCallbacks());
}

// Places interpolated bodies between steps for display. It writes transforms and the lastTransform
// records only, leaving the simulated poses for the next blend.
void Physics2DManager::DynamicUpdate(float sinceLastStep, float fixedDeltaTime)
{
    if (m_InterpolationList.empty())
        return;
    SetColliderTransformMessages(false);
    // The bodies' own message is switched off as well, which FixedUpdate does not do, because a
    // display pose must not be taken for a move of the body.
    SetTransformMessageSupport(Rigidbody2D::kClassID, false);
    const float elapsed = std::isfinite(sinceLastStep) ? sinceLastStep : 0.0f;
    // With a step of 0.02 and 0.005 elapsed, alpha is 0.25: a body going from x 1 to x 3 is shown
    // at 1.5. A step that is not positive gives 1, the latest pose.
    const float alpha = fixedDeltaTime > 0.0f ? std::clamp(elapsed / fixedDeltaTime, 0.0f, 1.0f) : 1.0f;
    for (Rigidbody2D* body : m_InterpolationList)
    {
        Rigidbody2DInterpolation& record = body->GetInterpolationRecord();
        Transform* transform = body->GetGameObject().QueryTransform();
        // A body without a previous pose waits for its next step, since there is nothing yet to
        // blend from.
        if (!body->IsBodyActive() || body->GetInterpolation() == Rigidbody2D::kInterpolateNone ||
            !record.previousPoseValid || body->IsSleeping() || transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        if (body->GetInterpolation() == Rigidbody2D::kExtrapolate)
        {
            // Extrapolation uses the elapsed time unclamped: at velocity 2 and 0.01 seconds the
            // body is shown 0.02 ahead of its latest pose.
            const Vector2f velocity = body->GetVelocity();
            position = Vector3f(record.latestPosition.x + elapsed * velocity.x,
                                record.latestPosition.y + elapsed * velocity.y, record.latestPosition.z);
            const float turnRate = body->GetAngularVelocityDegrees() / kRadiansPerDegreeInverse;
            rotation = std::fabs(turnRate) > kSmallestExtrapolatedTurn
                           ? RotationAboutZ(turnRate * elapsed) * record.latestRotation
                           : record.latestRotation;
        }
        else
        {
            position = record.latestPosition * alpha + record.previousPosition * (1.0f - alpha);
            rotation = QuaternionSlerp(record.previousRotation, record.latestRotation, alpha);
        }
        WritePose(*body, *transform, position, rotation);
        // The latest pose is not touched: were it set to the displayed one, the next frame would
        // blend from a blend and drift.
        record.lastTransformPosition = position;
        record.lastTransformRotation = rotation;
    }
    SetTransformMessageSupport(Rigidbody2D::kClassID, true);
    SetColliderTransformMessages(true);
}

ostrac::Ref<ostrac::Object> Physics2DManager::CreateCollision2DObject(Collision2D* collision)
{
    // The leading :: reaches the free function, which this method's own name would otherwise hide.
    return collision != nullptr ? ::CreateCollision2DObject(*collision) : nullptr;
}

bool Physics2DManager::GetRayIntersection(const Ray& ray, uint32_t layerMask, RaycastHit2D& hit, float distance)
{
    // Room for a single hit is given, so a count of 1 means the record was filled.
    return PhysicsQuery2D::GetRayIntersection(ray, layerMask, &hit, 1, distance) == 1;
}

Moxel::GameObject* Physics2DManager::GetRayIntersectionObject(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // The rigid body's object is preferred, so a hit on a child collider counts for the body it
    // belongs to; a collider without one answers for itself.
    const Rigidbody2D* rigidbody = hit.collider->GetRigidbody();
    return rigidbody != nullptr ? rigidbody->GetGameObjectPtr() : hit.collider->GetGameObjectPtr();
}
