// Plane's members and registration.
#include "Managed/Engine/Plane.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Mathf.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Builds a plane from a normal and a point and intersects rays with it. The distance is computed
// from the normalized m_Normal, so that field must stay declared before m_Distance.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : m_Normal(Vector3::Normalize(inNormal)), m_Distance(-Vector3::Dot(m_Normal, inPoint))
{
}

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float vdot = Vector3::Dot(ray.direction(), m_Normal);
    const float ndot = -Vector3::Dot(ray.origin(), m_Normal) - m_Distance;
    // A ray parallel to the plane would divide by zero below.
    if (Mathf::Approximately(vdot, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(origin + enter * direction, normal) + distance = 0. From height 5 straight down
    // onto the ground plane, -5 / -1 gives 5. An origin on the plane gives 0, which is no hit.
    enter = ndot / vdot;
    return enter > 0.0f;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Plane) { OSTRAC_FIELDS(m_Normal, m_Distance).Private(); }
