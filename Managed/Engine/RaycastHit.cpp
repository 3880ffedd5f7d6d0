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
    OSTRAC_FIELDS(m_Point, m_Normal, m_FaceID, m_Distance, m_UV, m_Collider).Private();
}
