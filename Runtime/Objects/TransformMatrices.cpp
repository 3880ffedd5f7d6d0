// The cached local-to-world matrices: recomputed from the topmost invalid
// ancestor down, storing each level on the way, over a fixed 31-entry path on
// the stack; deeper chains take their anchor from a walk that caches only
// the transform it was asked for.
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kMaxCachedPathLength = 31;
}

uint8_t CombineTransformTypeBits(uint8_t bits, const Transform& transform)
{
    if (bits & kOddNegativeScaleTransform)
    {
        uint8_t mirrored = 0;
        for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
            mirrored ^= level->GetLocalTransformType() & kOddNegativeScaleTransform;
        bits = static_cast<uint8_t>((bits & ~kOddNegativeScaleTransform) | mirrored);
    }
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return bits;
}

uint8_t Transform::CalculateLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_InternalTransformType != kNoScaleTransform)
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
    return m_InternalTransformType;
}

void Transform::StoreCachedMatrix(const Matrix4x4f& matrix, uint8_t typeBits)
{
    ForgetSubtreeAlreadyInvalid();
    m_CachedLocalToWorld = matrix;
    m_CachedTransformType = CombineTransformTypeBits(typeBits, *this);
    m_HasCachedMatrix = 1;
}

uint8_t CalculateLocalToWorldMatrixDeep(Transform& transform, Matrix4x4f& matrix)
{
    if (transform.m_HasCachedMatrix)
    {
        matrix = transform.m_CachedLocalToWorld;
        return transform.m_CachedTransformType;
    }
    uint8_t bits = transform.CalculateLocalMatrix(matrix);
    for (const Transform* level = transform.GetParent(); level != nullptr; level = level->GetParent())
    {
        if (level->m_HasCachedMatrix)
        {
            MultiplyMatrices3x4(level->m_CachedLocalToWorld, matrix, matrix);
            bits |= level->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        bits |= level->CalculateLocalMatrix(local);
        MultiplyMatrices3x4(local, matrix, matrix);
    }
    transform.StoreCachedMatrix(matrix, bits);
    return transform.m_CachedTransformType;
}

uint8_t Transform::CalculateLocalToWorldMatrixCached(Matrix4x4f& matrix)
{
    if (m_HasCachedMatrix)
    {
        matrix = m_CachedLocalToWorld;
        return m_CachedTransformType;
    }

    Transform* path[kMaxCachedPathLength];
    int count = 0;
    path[count++] = this;
    Transform* anchor = m_Father;
    while (anchor != nullptr && !anchor->m_HasCachedMatrix && count < kMaxCachedPathLength)
    {
        path[count++] = anchor;
        anchor = anchor->m_Father;
    }
    // Past 31 levels the next ancestor's matrix comes from the deep walk.
    if (anchor != nullptr && !anchor->m_HasCachedMatrix)
    {
        Matrix4x4f unused;
        CalculateLocalToWorldMatrixDeep(*anchor, unused);
    }

    uint8_t bits = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& entry = *path[i];
        Matrix4x4f local;
        const uint8_t localBits = entry.CalculateLocalMatrix(local);
        Matrix4x4f world;
        if (anchor != nullptr)
        {
            MultiplyMatrices3x4(anchor->m_CachedLocalToWorld, local, world);
            bits |= localBits | anchor->m_CachedTransformType;
        }
        else
        {
            world = local;
            bits |= localBits;
        }
        entry.StoreCachedMatrix(world, bits);
        anchor = &entry;
    }
    matrix = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    CalculateLocalToWorldMatrixCached(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != kNoScaleTransform)
    {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(InverseScaleSafe(m_LocalScale));
        matrix = inverseScale * matrix;
    }
    if (m_Father != nullptr)
        matrix = matrix * m_Father->GetWorldToLocalMatrix();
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
