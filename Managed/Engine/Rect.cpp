// Rect's members and registration.
#include "Managed/Engine/Rect.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Edits, tests, compares and prints a rectangle held as a corner and a size. The far edges are
// derived as minimum plus size, so moving a minimum must rewrite the size as well: with x 2 and
// width 10, setting xMin to 5 leaves width 7 and the right edge still at 12.
void Rect::set_xMin(float value)
{
    // Read before m_XMin changes, as xMax() depends on it; read afterwards, the width would stay
    // the same and the right edge would move.
    const float right = xMax();
    m_XMin = value;
    m_Width = right - m_XMin;
}

void Rect::set_yMin(float value)
{
    const float bottom = yMax();
    m_YMin = value;
    m_Height = bottom - m_YMin;
}

bool Rect::Contains(const Vector2& point) const
{
    // A zero or negative width or height leaves no value between minimum and maximum, so no point
    // is inside.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector3& point) const { return Contains(Vector2(point)); }

bool Rect::Equals(const ostrac::Object* other) const
{
    const Rect* r = UnboxExactly<Rect>(other);
    return r != nullptr && FloatEquals(m_XMin, r->m_XMin) && FloatEquals(m_YMin, r->m_YMin) &&
           FloatEquals(m_Width, r->m_Width) && FloatEquals(m_Height, r->m_Height);
}

int32_t Rect::GetHashCode() const
{
    return CombineHashes(FloatHash(m_XMin), FloatHash(m_Width), FloatHash(m_YMin), FloatHash(m_Height));
}

ostrac::Ref<ostrac::String> Rect::ToString() const
{
    return MoxelString::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width, m_Height);
}

bool operator==(const Rect& lhs, const Rect& rhs)
{
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
           lhs.m_Height == rhs.m_Height;
}

bool operator!=(const Rect& lhs, const Rect& rhs) { return !(lhs == rhs); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Rect) { OSTRAC_FIELDS(m_XMin, m_YMin, m_Width, m_Height).Private(); }
