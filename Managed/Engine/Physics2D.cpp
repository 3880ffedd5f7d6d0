// The managed half of Physics2D: defaults, the static initialisation, then
// the internal calls by full name.
#include "Managed/Engine/Physics2D.h"

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
void Physics2D::EnsureStaticInitialization()
{
    static const bool initialized = [] {
        m_LastDisabledRigidbody2D = ostrac::List<ostrac::Ref<Rigidbody2D>>::Create();
        return true;
    }();
    (void)initialized;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    EnsureStaticInitialization();
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    EnsureStaticInitialization();
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    EnsureStaticInitialization();
    static ostrac::InternalCall<void(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*)> call(
        "MoxelEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector2&,MoxelEngine.Vector2&,"
        "System.Single,System.Int32,System.Single,System.Single,MoxelEngine.RaycastHit2D&)");
    call(&origin, &direction, distance, layerMask, minDepth, maxDepth, &raycastHit);
}

ostrac::Array<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                  int32_t layerMask)
{
    EnsureStaticInitialization();
    static ostrac::InternalCall<ostrac::Ref<ostrac::ArrayBase>(Vector2*, Vector2*, float, int32_t, float, float)>
        call("MoxelEngine.Physics2D::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector2&,MoxelEngine.Vector2&,"
             "System.Single,System.Int32,System.Single,System.Single)");
    float minDepth = -kInfinity;
    float maxDepth = kInfinity;
    ostrac::Ref<ostrac::ArrayBase> hits = call(&origin, &direction, distance, layerMask, minDepth, maxDepth);
    return ostrac::Array<RaycastHit2D>::FromObject(hits.Get());
}
}  // namespace MoxelEngine
