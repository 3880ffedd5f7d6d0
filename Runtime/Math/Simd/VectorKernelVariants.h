// Every kernel implementation this build holds, for the tests that hold
// each to one table of results and the benchmarks that compare them. The
// public entry points of VectorKernels.h use the first, the widest the
// target has; the scalar one serves targets without four-lane vectors.
#pragma once

#include <span>

#include "Runtime/Math/Simd/VectorKernels.h"

struct VectorKernelVariant
{
    const char* name;
    void (*multiply)(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* res);
    void (*transpose)(const Matrix4x4f* in, Matrix4x4f* out);
    void (*multiplyArray)(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res, int count);
    void (*multiplyArrayWithBase)(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res,
                                  int count);
    const TransformVerticesStridedFunction* strided;
    const TransformSpriteVerticesFunction* sprite;
    const SkinVerticesFunction* skin;
};

std::span<const VectorKernelVariant> GetVectorKernelVariants();
