// Ray's members and registration.
#include "Managed/Engine/Ray.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Builds the ray with a normalised direction, so that GetPoint's distance is a true length: a
// direction of (0, 0, 5) is stored as (0, 0, 1), and GetPoint(2) lies two units from the origin.
Ray::Ray(const Vector3& origin, const Vector3& direction) : m_Origin(origin), m_Direction(Vector3::Normalize(direction)) {}

ostrac::Ref<ostrac::String> Ray::ToString() const { return MoxelString::Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Ray) { OSTRAC_FIELDS(m_Origin, m_Direction).Private(); }
