// Physics2D and Collider2D bindings: the 2D ray queries with
// hits handed back as script records, and a collider's body.
#include "Runtime/Physics2D/Physics2DBindings.h"

#include <span>

#include "Runtime/InternalCalls/Collider2DCalls.h"
#include "Runtime/InternalCalls/Physics2DCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/HitRecordArrays.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace MoxelEngine
{
// Declared but never defined here: the binding's signature needs only a pointer to it, and the
// layout used is ScriptingRaycastHit2D's.
struct RaycastHit2D;
}  // namespace MoxelEngine

namespace
{
using MoxelEngine::Vector2;

// The script's RaycastHit2D: the engine's record with the collider's
// managed object in place of the native pointer.
struct ScriptingRaycastHit2D
{
    // The fields are read by position on the script side, so their order is part of the contract.
    // Three vectors take 24 bytes, the two floats bring it to 32, and an 8-byte reference makes
    // 40.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObjectRef collider;
};
// This checks the size alone; two fields of the same type could change places without failing it.
static_assert(sizeof(ScriptingRaycastHit2D) == sizeof(RaycastHit2D), "script hits are the engine's hits, 40 bytes");

// Copies field by field because the collider must be turned from a native pointer into its managed
// object.
void WriteHit(const RaycastHit2D& hit, ScriptingRaycastHit2D& target)
{
    target.centroid = hit.centroid;
    target.point = hit.point;
    target.normal = hit.normal;
    target.distance = hit.distance;
    target.fraction = hit.fraction;
    target.collider = NativeToScriptingObject(hit.collider);
}

void Physics2D_Internal_Raycast(Vector2* origin, Vector2* direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth, MoxelEngine::RaycastHit2D* raycastHit)
{
    // The caller's record is written in place through this view, so the null test comes before the
    // query does any work.
    auto* target = reinterpret_cast<ScriptingRaycastHit2D*>(raycastHit);
    if (target == nullptr)
        RaiseNullException();
    RaycastHit2D hit;
    // Without a hit the caller's record stays as it was.
    if (PhysicsQuery2D::Raycast(ReadScriptingValue<Vector2f>(origin), ReadScriptingValue<Vector2f>(direction),
                                static_cast<uint32_t>(layerMask), &hit, 1, distance, minDepth, maxDepth) == 1)
        WriteHit(hit, *target);
}

// Unlike the single ray, this returns a new script array, sized by the number of hits.
ScriptingArrayRef Physics2D_RaycastAll(Vector2* origin, Vector2* direction, float distance, int32_t layerMask,
                                       float minDepth, float maxDepth)
{
    // The native hits live in temporary memory for this call only; they are converted into the
    // managed array before the list is released.
    DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
    // The cast keeps the mask's bits: -1 from a script becomes a mask with all 32 bits set.
    PhysicsQuery2D::RaycastAll(ReadScriptingValue<Vector2f>(origin), ReadScriptingValue<Vector2f>(direction),
                               static_cast<uint32_t>(layerMask), hits, distance, minDepth, maxDepth);
    return CreateScriptingArrayOfHits<ScriptingRaycastHit2D, RaycastHit2D>(
        &CommonScriptingClasses::raycastHit2D, std::span<const RaycastHit2D>(hits.data(), hits.size()));
}

// Reads the body from the native collider and hands back its managed object.
ScriptingObjectRef Collider2D_get_attachedRigidbody(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(ScriptingObjectToNative<Collider2D>(self).GetAttachedRigidbody());
}
}  // namespace

void RegisterPhysics2DBindings()
{
    // Each entry ties a script-side call to a function with internal linkage, so this file is the
    // only place that can register them.
    RegisterBinding(Calls::Physics2D::INTERNAL_CALL_Internal_Raycast, &Physics2D_Internal_Raycast);
    RegisterBinding(Calls::Physics2D::INTERNAL_CALL_RaycastAll, &Physics2D_RaycastAll);
    RegisterBinding(Calls::Collider2D::get_attachedRigidbody, &Collider2D_get_attachedRigidbody);
}
