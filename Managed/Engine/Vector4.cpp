// Vector4's members and registration.
#include "Managed/Engine/Vector4.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/ValueEquality.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Gives the four-component vector its checked indexing, exact and tolerant comparison, hash and
// text, and registers x, y, z and w. Both index operators end in the same switch, the const one
// returning a copy. Equals and GetHashCode work on the single components, while == and != look
// only at the squared length of the difference.
float Vector4::operator[](int32_t index) const { return const_cast<Vector4&>(*this)[index]; }

float& Vector4::operator[](int32_t index)
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: ostrac::Raise<ostrac::IndexOutOfRangeException>("Invalid Vector4 index!");
    }
}

bool Vector4::Equals(const ostrac::Object* other) const
{
    const Vector4* v = UnboxExactly<Vector4>(other);
    // The null test must come first, as the comparisons after it read through v.
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y) && FloatEquals(z, v->z) && FloatEquals(w, v->w);
}

int32_t Vector4::GetHashCode() const { return CombineHashes(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w)); }

ostrac::Ref<ostrac::String> Vector4::ToString() const
{
    return MoxelString::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

// w weighs as much as the others: (0, 0, 0, 1) and (0, 0, 0, 0) differ by a squared length of 1
// and are unequal.
bool operator==(const Vector4& lhs, const Vector4& rhs) { return Vector4::SqrMagnitude(lhs - rhs) < kVectorEqualityBound; }
bool operator!=(const Vector4& lhs, const Vector4& rhs) { return Vector4::SqrMagnitude(lhs - rhs) >= kVectorEqualityBound; }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::Vector4) { OSTRAC_FIELDS(x, y, z, w); }
