// The cached local-to-world matrices: recomputed from the topmost invalid
// ancestor down, storing each level on the way, over a fixed 31-entry path on
// the stack; deeper chains take their anchor from a walk that caches only
// the transform it was asked for.
#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalks.h"

namespace
{
// The count includes the transform itself, so at most 30 of its ancestors fit on the path. With 40
// invalid levels, entries 0 to 30 are filled and the walk stops at the 31st ancestor.
constexpr int kMaxCachedPathLength = 31;
}

// OR-ing the levels' bits loses parity: two mirrored levels cancel out, yet the bit stays set.
// When the bit is present, the local types are XORed up to the root to recover it; when it is
// absent, no level contributed it and the walk is skipped.
uint8_t CombineTransformTypeBits(uint8_t bits, const Transform& transform)
{
    uint8_t mirrored = 0;
    if (bits & kOddNegativeScaleTransform)
    {
        for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
            mirrored ^= level->GetLocalTransformType() & kOddNegativeScaleTransform;
    }
    return FinishTransformTypeBits(bits, mirrored);
}

uint8_t Transform::CalculateLocalMatrix(Matrix4x4f& matrix) const
{
    // The leading :: is needed because the unqualified name would find this member and hide the
    // free function.
    return ::CalculateLocalMatrix(LocalPosition(), LocalRotation(), LocalScale(), LocalType(), matrix);
}

void Transform::StoreCachedMatrix(const Matrix4x4f& matrix, uint8_t typeBits)
{
    // The mark promises that everything below is invalid. Left on this transform or an ancestor,
    // it would let a later SendTransformChanged skip the subtree and leave this matrix valid but
    // stale.
    ForgetSubtreeAlreadyInvalid();
    CachedMatrix() = matrix;
    CachedType() = CombineTransformTypeBits(typeBits, *this);
    NodeFlags() |= kNodeMatrixValid;
}

uint8_t CalculateLocalToWorldMatrixDeep(Transform& transform, Matrix4x4f& matrix)
{
    if (transform.HasValidMatrix())
    {
        matrix = transform.CachedMatrix();
        return transform.CachedType();
    }
    uint8_t bits = transform.CalculateLocalMatrix(matrix);
    // The product grows upwards, each parent multiplied on the left. The first valid ancestor ends
    // the loop, since its cached matrix already covers everything above it.
    for (const Transform* level = transform.GetParent(); level != nullptr; level = level->GetParent())
    {
        if (level->HasValidMatrix())
        {
            MultiplyMatrices3x4(level->CachedMatrix(), matrix, matrix);
            bits |= level->CachedType();
            break;
        }
        Matrix4x4f local;
        bits |= level->CalculateLocalMatrix(local);
        MultiplyMatrices3x4(local, matrix, matrix);
    }
    transform.StoreCachedMatrix(matrix, bits);
    // The cached type is returned, not the raw bits, because storing resolved the mirrored bit.
    return transform.CachedType();
}

void Transform::CacheInvalidMatrix()
{
    MOXEL_ASSERT(!HasValidMatrix());
    Transform* path[kMaxCachedPathLength];
    int count = 0;
    path[count++] = this;
    Transform* anchor = m_Father;
    // Afterwards the anchor is null (the root is on the path), a valid ancestor, or the still
    // invalid level above a full path.
    while (anchor != nullptr && !anchor->HasValidMatrix() && count < kMaxCachedPathLength)
    {
        path[count++] = anchor;
        anchor = anchor->m_Father;
    }
    // Past 31 levels the next ancestor's matrix comes from the deep walk.
    if (anchor != nullptr && !anchor->HasValidMatrix())
    {
        Matrix4x4f unused;
        CalculateLocalToWorldMatrixDeep(*anchor, unused);
    }

    uint8_t bits = 0;
    // Entries were collected from the bottom up, so running backwards goes parents first. Each
    // stored entry becomes the anchor of the next, which costs one multiplication per level.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& entry = *path[i];
        Matrix4x4f local;
        const uint8_t localBits = entry.CalculateLocalMatrix(local);
        Matrix4x4f world;
        if (anchor != nullptr)
        {
            MultiplyMatrices3x4(anchor->CachedMatrix(), local, world);
            bits |= localBits | anchor->CachedType();
        }
        else
        {
            world = local;
            bits |= localBits;
        }
        entry.StoreCachedMatrix(world, bits);
        // Each path entry was invalid on the way up, so it is counted once.
        entry.m_Hierarchy->CountMatrixMadeValid();
        anchor = &entry;
    }
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    CalculateLocalToWorldMatrixCached(matrix);
    return matrix;
}

// Each level's inverse applies after its parent's: level·(parent·(...·root)).
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    bool root = true;
    VisitFromRoot(*this, [&](const Transform& level) {
        Matrix4x4f inverse;
        inverse.SetTRInverse(level.LocalPosition(), level.LocalRotation());
        if (level.LocalType() != kNoScaleTransform)
        {
            Matrix4x4f inverseScale;
            inverseScale.SetScale(InverseScaleSafe(level.LocalScale()));
            // Scale is applied first in the local matrix, so it is undone last and its inverse
            // goes on the left.
            inverse = inverseScale * inverse;
        }
        // The first visit has no earlier product to multiply with. For a root R and child C the
        // result is inverse(C) * inverse(R).
        matrix = root ? inverse : inverse * matrix;
        root = false;
    });
    return matrix;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}
