// The managed half of Physics2D: defaults, the static initialisation, then
// the internal calls by full name.
#include "Managed/Engine/Physics2D.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/Physics2DCalls.h"

namespace MoxelEngine
{
// Runs 2D ray queries through the engine, after making sure the class's static list exists. Each
// query method calls this first, and nested calls cost only a null test, because the list is
// created just when the static is unset. The single-hit overloads narrow down to Internal_Raycast;
// RaycastAll makes its own engine call.
void Physics2D::EnsureStaticInitialization()
{
    if (!m_LastDisabledRigidbody2D)
        m_LastDisabledRigidbody2D = ostrac::List<ostrac::Ref<Rigidbody2D>>::Create();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    EnsureStaticInitialization();
    // Infinite limits on both sides leave the depth unrestricted.
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    EnsureStaticInitialization();
    // Zeroed before the call, so the returned record has defined contents even where the engine
    // writes nothing.
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    EnsureStaticInitialization();
    // The vectors are by-value parameters, so their addresses are those of local copies;
    // raycastHit is the caller's record.
    Calls::Physics2D::INTERNAL_CALL_Internal_Raycast(&origin, &direction, distance, layerMask, minDepth, maxDepth,
                                                     &raycastHit);
}

ostrac::Array<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                  int32_t layerMask)
{
    EnsureStaticInitialization();
    // The same unrestricted depth range that Raycast uses when given no limits.
    float minDepth = -kInfinity;
    float maxDepth = kInfinity;
    ostrac::Ref<ostrac::ArrayBase> hits =
        Calls::Physics2D::INTERNAL_CALL_RaycastAll(&origin, &direction, distance, layerMask, minDepth, maxDepth);
    return ostrac::Array<RaycastHit2D>::FromObject(hits.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Physics2D, ostrac::Object)
{
    // Registered as abstract to match the deleted constructor: the class has only static members.
    klass.Abstract();
    OSTRAC_STATIC_FIELD(m_LastDisabledRigidbody2D).Private();
}
