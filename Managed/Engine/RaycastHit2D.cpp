// RaycastHit2D's accessors that follow the collider to its body and transform.
#include "Managed/Engine/RaycastHit2D.h"

#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/HitTransforms.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Rigidbody2D> RaycastHit2D::rigidbody() const { return AttachedBodyOf(m_Collider.Get()); }

ostrac::Ref<Transform> RaycastHit2D::transform() const
{
    return TransformOfHit(rigidbody().Get(), m_Collider.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::RaycastHit2D)
{
    OSTRAC_FIELD(m_Centroid).Private();
    OSTRAC_FIELD(m_Point).Private();
    OSTRAC_FIELD(m_Normal).Private();
    OSTRAC_FIELD(m_Distance).Private();
    OSTRAC_FIELD(m_Fraction).Private();
    OSTRAC_FIELD(m_Collider).Private();
}
