// Vector2's members and registration.
#include "Managed/Engine/Vector2.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Gives the 2D vector its indexing, interpolation, length, comparisons, hash and text, and
// registers x and y. Equality comes in two kinds: Equals goes through FloatEquals for each
// component, while == and != test the squared length of the difference against a shared bound, so
// two vectors can be == and still not Equals. The const index operator forwards to the other one,
// so both have the same range check.
float Vector2::operator[](int32_t index) const { return const_cast<Vector2&>(*this)[index]; }

float& Vector2::operator[](int32_t index)
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        default: ostrac::Raise<ostrac::IndexOutOfRangeException>("Invalid Vector2 index!");
    }
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t)
{
    // Without the clamp t would extrapolate: from (0, 0) to (10, 20), a t of 1.5 gives (10, 20),
    // not (15, 30).
    t = Mathf::Clamp01(t);
    return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

float Vector2::magnitude() const { return Mathf::Sqrt(x * x + y * y); }

bool Vector2::Equals(const ostrac::Object* other) const
{
    const Vector2* v = UnboxExactly<Vector2>(other);
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y);
}

int32_t Vector2::GetHashCode() const { return CombineHashes(FloatHash(x), FloatHash(y)); }

ostrac::Ref<ostrac::String> Vector2::ToString() const { return MoxelString::Format("({0:F1}, {1:F1})", x, y); }

bool operator==(const Vector2& lhs, const Vector2& rhs) { return Vector2::SqrMagnitude(lhs - rhs) < kVectorEqualityBound; }
bool operator!=(const Vector2& lhs, const Vector2& rhs) { return Vector2::SqrMagnitude(lhs - rhs) >= kVectorEqualityBound; }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Vector2) { OSTRAC_FIELDS(x, y); }
