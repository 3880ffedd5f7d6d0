// RaycastHit's accessors that follow the collider to its body and transform.
#include "Managed/Engine/RaycastHit.h"

#include "Managed/Engine/Collider.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/HitTransforms.h"
#include "Managed/Engine/Rigidbody.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Rigidbody> RaycastHit::rigidbody() const { return AttachedBodyOf(m_Collider.Get()); }

ostrac::Ref<Transform> RaycastHit::transform() const { return TransformOfHit(rigidbody().Get(), m_Collider.Get()); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::RaycastHit)
{
    OSTRAC_FIELD(m_Point).Private();
    OSTRAC_FIELD(m_Normal).Private();
    OSTRAC_FIELD(m_FaceID).Private();
    OSTRAC_FIELD(m_Distance).Private();
    OSTRAC_FIELD(m_UV).Private();
    OSTRAC_FIELD(m_Collider).Private();
}
