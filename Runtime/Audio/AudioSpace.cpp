// Shared space helpers of the source and the listener.
#include "Runtime/Audio/AudioSpace.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kRigidbodyClassID = 54;
constexpr float kUnitEpsilon = 0.00001f;
constexpr float kRoomLevelMinimum = -10000.0f;
constexpr float kRoomLevelMaximum = 1000.0f;
// The cap of 1000 is reached at a mix of 1.1; a larger mix changes nothing.
constexpr float kRoomLevelPerMixAboveOne = 10000.0f;
constexpr float kRoomLevelPerDecade = 2000.0f;
}  // namespace

Vector3f UnitOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kUnitEpsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f VelocityFromMove(const Vector3f& position, const Vector3f& last, float deltaTime)
{
    // The negated test also catches NaN and negative steps, which a plain comparison with 0 would
    // miss.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return (position - last) * (1.0f / deltaTime);
}

Object* FindRigidbodyInHierarchy(const Moxel::GameObject& gameObject)
{
    // The object's own body is looked up before the transform is needed. After that the walk goes
    // upward from the parent, so the nearest body wins.
    if (Object* own = gameObject.QueryComponentExactClassID(kRigidbodyClassID))
        return own;
    Transform* transform = gameObject.QueryTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (Object* body = parent->GetGameObject().QueryComponentExactClassID(kRigidbodyClassID))
            return body;
    return nullptr;
}

Vector3f RigidbodyPointVelocity(Object& body, const Vector3f& point)
{
    IPhysics* physics = GetIPhysics();
    return physics != nullptr ? physics->GetRigidbodyPointVelocity(body, point) : Vector3f(0.0f, 0.0f, 0.0f);
}

int ReverbRoomLevel(float mix)
{
    float level = kRoomLevelMinimum;
    // Both formulas give 0 at a mix of 1, so the level has no jump there. A mix of 0.1 gives about
    // −2000. A NaN mix fails both tests and keeps the minimum.
    if (mix > 1.0f)
        level = (mix - 1.0f) * kRoomLevelPerMixAboveOne;
    else if (mix > 0.0f)
        level = std::log10(mix) * kRoomLevelPerDecade;
    // Small mixes fall below the range: 0.000001 gives about −12000 and is raised to −10000.
    return static_cast<int>(std::clamp(level, kRoomLevelMinimum, kRoomLevelMaximum));
}
