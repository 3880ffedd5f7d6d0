// Color's members and registration.
#include "Managed/Engine/Color.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Color Color::Lerp(const Color& a, const Color& b, float t)
{
    t = Mathf::Clamp01(t);
    return Color((b.r - a.r) * t + a.r, (b.g - a.g) * t + a.g, (b.b - a.b) * t + a.b, (b.a - a.a) * t + a.a);
}

bool Color::Equals(const ostrac::Object* other) const
{
    const Color* c = UnboxExactly<Color>(other);
    return c != nullptr && FloatEquals(r, c->r) && FloatEquals(g, c->g) && FloatEquals(b, c->b) && FloatEquals(a, c->a);
}

ostrac::Ref<ostrac::String> Color::ToString() const
{
    return MoxelString::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Color) { OSTRAC_FIELDS(r, g, b, a); }
