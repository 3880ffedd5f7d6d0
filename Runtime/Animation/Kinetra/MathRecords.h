// The vector and transform records of the animation constants: "float4"
// (x, y, z, w; 16-byte aligned) and "xform" (translation "t", rotation "q"
// and scale "s", each a float4).
#pragma once

#include "Runtime/Serialize/Transfer.h"

namespace kinetra::math
{
struct alignas(16) float4
{
    DECLARE_SERIALIZE(float4)

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Four floats computed lane by lane (SSE here); a scalar computing the same
// expression gives the same bits.
using float4v = float __attribute__((vector_size(16)));

// Starts as the identity: no translation, no rotation, unit scale.
struct xform
{
    DECLARE_SERIALIZE(xform)

    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};
};

template <class TransferFunction> void float4::Transfer(TransferFunction& transfer)
{
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(w);
}

template <class TransferFunction> void xform::Transfer(TransferFunction& transfer)
{
    TRANSFER(t);
    TRANSFER(q);
    TRANSFER(s);
}
}  // namespace kinetra::math
