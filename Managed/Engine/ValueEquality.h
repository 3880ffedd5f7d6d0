// The equality and hash rules every engine value type follows: exact float
// equality for Equals (NaN equal to NaN), the tolerant == bound of the
// vector types, and hash codes made from the floats' bit patterns.
#pragma once

#include <bit>
#include <cstdint>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
// kEpsilon × kEpsilon in single precision: vectors closer than this (squared
// distance) compare ==.
inline constexpr float kVectorEqualityBound = 9.99999944e-11f;

// The float's bit pattern as a signed integer.
inline int32_t FloatHash(float value) { return std::bit_cast<int32_t>(value); }

// h0 ^ (h1 << 2) ^ (h2 >> 2) ^ (h3 >> 1), shifts on signed 32-bit integers
// (the left shift wraps, the right shift keeps the sign).
inline int32_t CombineHashes(int32_t h0, int32_t h1) { return h0 ^ (h1 << 2); }
inline int32_t CombineHashes(int32_t h0, int32_t h1, int32_t h2) { return CombineHashes(h0, h1) ^ (h2 >> 2); }
inline int32_t CombineHashes(int32_t h0, int32_t h1, int32_t h2, int32_t h3)
{
    return CombineHashes(h0, h1, h2) ^ (h3 >> 1);
}

// == that also holds when both are NaN.
inline bool FloatEquals(float a, float b) { return a == b || (a != a && b != b); }

// The value inside `other` when it is a boxed T; null for null and for any
// other class, which Equals answers with false.
template <class T>
const T* UnboxExactly(const ostrac::Object* other)
{
    if (other == nullptr || other->GetClass() != ostrac::ClassOf<T>())
        return nullptr;
    return static_cast<const T*>(ostrac::UnboxValue(const_cast<ostrac::Object*>(other)));
}
}  // namespace MoxelEngine
