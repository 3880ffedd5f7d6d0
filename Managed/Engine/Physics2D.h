// MoxelEngine.Physics2D: ray queries against the 2D physics scene, with
// optional depth limits (the colliders' z). Every member first runs the
// class's static initialisation; its static is the runtime's to release.
#pragma once

#include <cstdint>
#include <limits>

#include "Managed/Engine/RaycastHit2D.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine
{
class Physics2D : public ostrac::Object
{
public:
    Physics2D() = delete;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest hit, or a record whose collider is null.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                float minDepth, float maxDepth);
    // Every hit sorted by fraction, as a new array (empty when none).
    static ostrac::Array<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                  int32_t layerMask);

    // Created empty by the static initialisation; nothing here reads it.
    static inline ostrac::Ref<ostrac::List<ostrac::Ref<Rigidbody2D>>> m_LastDisabledRigidbody2D;

private:
    static void EnsureStaticInitialization();
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask,
                                 float minDepth, float maxDepth, RaycastHit2D& raycastHit);
};
}  // namespace MoxelEngine
