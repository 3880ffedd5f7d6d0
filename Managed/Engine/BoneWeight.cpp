// BoneWeight's comparisons, hash and registration.
#include "Managed/Engine/BoneWeight.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValueEquality.h"
#include "Managed/Engine/Vector4.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// Compares and hashes bone weights and registers the struct's fields as private. The weights are
// gathered into a Vector4 so that both comparisons borrow its rules: Equals uses the exact one,
// operator== the tolerant one, and the indices must match in either case. Two values can therefore
// be == and still fail Equals.
Vector4 Weights(const BoneWeight& w) { return Vector4(w.m_Weight0, w.m_Weight1, w.m_Weight2, w.m_Weight3); }

bool SameIndices(const BoneWeight& a, const BoneWeight& b)
{
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 && a.m_BoneIndex2 == b.m_BoneIndex2 &&
           a.m_BoneIndex3 == b.m_BoneIndex3;
}
}  // namespace

bool BoneWeight::Equals(const ostrac::Object* other) const
{
    const BoneWeight* w = UnboxExactly<BoneWeight>(other);
    if (w == nullptr || !SameIndices(*this, *w))
        return false;
    // Vector4's Equals takes an object, so the other weights are boxed; testing the indices first
    // spares that on a mismatch.
    const Vector4 theirs = Weights(*w);
    return Weights(*this).Equals(ostrac::BoxValue(ostrac::ClassOf<Vector4>(), &theirs).Get());
}

int32_t BoneWeight::GetHashCode() const
{
    // The differing shifts make index order count: 1, 2, 4, 8 give 1 ^ 8 ^ 1 ^ 4 = 12, while 8, 4,
    // 2, 1 give 8 ^ 16 ^ 0 ^ 0 = 24.
    return m_BoneIndex0 ^ (m_BoneIndex1 << 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^ (FloatHash(m_Weight0) << 5) ^
           (FloatHash(m_Weight1) << 4) ^ (FloatHash(m_Weight2) >> 4) ^ (FloatHash(m_Weight3) >> 3);
}

bool operator==(const BoneWeight& lhs, const BoneWeight& rhs)
{
    return SameIndices(lhs, rhs) && Weights(lhs) == Weights(rhs);
}

bool operator!=(const BoneWeight& lhs, const BoneWeight& rhs) { return !(lhs == rhs); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::BoneWeight)
{
    OSTRAC_FIELDS(m_Weight0, m_Weight1, m_Weight2, m_Weight3, m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3)
        .Private();
}
