// RaycastHit2D's accessors that follow the collider to its body and transform.
#include "Managed/Engine/RaycastHit2D.h"

#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/HitTransforms.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Follows a hit from its collider to the attached body and on to a transform. Both are looked up
// again on each call, not stored, because the record's layout is fixed by what the engine fills.
ostrac::Ref<Rigidbody2D> RaycastHit2D::rigidbody() const { return AttachedBodyOf(m_Collider.Get()); }

ostrac::Ref<Transform> RaycastHit2D::transform() const
{
    return TransformOfHit(rigidbody().Get(), m_Collider.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::RaycastHit2D)
{
    OSTRAC_FIELDS(m_Centroid, m_Point, m_Normal, m_Distance, m_Fraction, m_Collider).Private();
}
