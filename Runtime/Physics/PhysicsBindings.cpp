// Physics, Collider, BoxCollider and CharacterController bindings: ray
// queries against the 3D physics scene with hits handed back as script
// records, the colliders' settings and the character's moves.
#include "Runtime/Physics/PhysicsBindings.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "Runtime/InternalCalls/BoxColliderCalls.h"
#include "Runtime/InternalCalls/CharacterControllerCalls.h"
#include "Runtime/InternalCalls/ColliderCalls.h"
#include "Runtime/InternalCalls/PhysicsCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/HitRecordArrays.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace MoxelEngine
{
// Declared only so that the binding's signature can name it. It is a different type from the
// engine's global RaycastHit, and the pointer is read as a ScriptingRaycastHit.
struct RaycastHit;
}  // namespace MoxelEngine

namespace
{
using MoxelEngine::Vector3;

// The script's RaycastHit: the engine's record with the collider's managed
// object in place of the native pointer.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID;
    float distance;
    Vector2f uv;
    ScriptingObjectRef collider;
};
// The fields before the reference take 12 + 12 + 4 + 4 + 8 = 40 bytes and the reference the last
// 8. Only the total size is compared, so a change in field order must be matched by hand.
static_assert(sizeof(ScriptingRaycastHit) == sizeof(RaycastHit), "script hits are the engine's hits, 48 bytes");

void WriteHit(const RaycastHit& hit, ScriptingRaycastHit& target)
{
    target.point = hit.point;
    target.normal = hit.normal;
    target.faceID = hit.faceID;
    target.distance = hit.distance;
    target.uv = hit.uv;
    target.collider = NativeToScriptingObject(hit.collider);
}

// The ray of a query, or false when the direction is too short to normalise.
bool MakeQueryRay(const Vector3* origin, const Vector3* direction, Ray& ray)
{
    ray.origin = ReadScriptingValue<Vector3f>(origin);
    const Vector3f given = ReadScriptingValue<Vector3f>(direction);
    const float length = Magnitude(given);
    // Written as a negated "greater than" so that a NaN length is refused too; a plain "less or
    // equal" would let it through to the division.
    if (!(length > kShortestRayDirection))
        return false;
    // A direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). With a unit direction,
    // distances along the ray are in world units whatever length the script passed.
    ray.direction = given / length;
    return true;
}

bool Physics_Internal_Raycast(Vector3* origin, Vector3* direction, MoxelEngine::RaycastHit* hitInfo, float maxDistance,
                              int32_t layerMask)
{
    auto* target = reinterpret_cast<ScriptingRaycastHit*>(hitInfo);
    if (target == nullptr)
        RaiseNullException();
    // Cleared before anything can fail, so a miss, a too short direction or an absent manager
    // leaves a null collider. The other fields are written on a hit only.
    target->collider = nullptr;
    Ray ray;
    if (!MakeQueryRay(origin, direction, ray))
        return false;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit hit;
    // The cast keeps the bits: a script mask of -1 becomes 0xFFFFFFFF, every layer set.
    if (manager == nullptr || !manager->Raycast(ray, hit, static_cast<uint32_t>(layerMask), maxDistance))
        return false;
    WriteHit(hit, *target);
    return true;
}

ScriptingArrayRef Physics_RaycastAll(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask)
{
    // Static, so it outlives the call and a query that cannot run still has an empty list to hand
    // to the array conversion.
    static const std::vector<RaycastHit> kNoHits;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Ray ray;
    // The order of the && matters: MakeQueryRay fills the ray only once a manager is known, and
    // RaycastAll reads the ray only after it was filled.
    const std::vector<RaycastHit>& hits = manager != nullptr && MakeQueryRay(origin, direction, ray)
                                              ? manager->RaycastAll(ray, static_cast<uint32_t>(layerMask), maxDistance)
                                              : kNoHits;
    return CreateScriptingArrayOfHits<ScriptingRaycastHit, RaycastHit>(&CommonScriptingClasses::raycastHit, hits);
}

Collider& ColliderSelf(ScriptingObjectPtr self) { return ScriptingObjectToNative<Collider>(self); }

void Collider_set_isTrigger(ScriptingObjectPtr self, bool value) { ColliderSelf(self).SetIsTrigger(value); }

ScriptingObjectRef Collider_get_attachedRigidbody(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(ColliderSelf(self).GetRigidbody());
}

// Hands back the integer result of the controller's Move unchanged.
int32_t CharacterController_Move(ScriptingObjectPtr self, Vector3* motion)
{
    return ScriptingObjectToNative<CharacterController>(self).Move(ReadScriptingValue<Vector3f>(motion));
}

}  // namespace

void RegisterPhysicsBindings()
{
    RegisterBinding(Calls::Physics::INTERNAL_CALL_Internal_Raycast, &Physics_Internal_Raycast);
    RegisterBinding(Calls::Physics::INTERNAL_CALL_RaycastAll, &Physics_RaycastAll);
    BindProperty<&Collider::GetEnabled, &Collider::SetEnabled>(Calls::Collider::enabled);
    RegisterBinding(Calls::Collider::get_attachedRigidbody, &Collider_get_attachedRigidbody);
    RegisterBinding(Calls::Collider::set_isTrigger, &Collider_set_isTrigger);
    // Bounds gets a getter alone, unlike the other properties bound here, so scripts are offered
    // no setter through this call.
    BindProperty<&Collider::GetBounds>(Calls::Collider::bounds);
    BindProperty<&BoxCollider::GetCenter, &BoxCollider::SetCenter>(Calls::BoxCollider::center);
    BindProperty<&BoxCollider::GetSize, &BoxCollider::SetSize>(Calls::BoxCollider::size);
    RegisterBinding(Calls::CharacterController::INTERNAL_CALL_Move, &CharacterController_Move);
}
