// The internal calls of Random.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Calls::Random
{
using ostrac::DeclaredCall;

// Declares the two draws from a range, one in floats and one in integers; each takes both ends and
// answers in their type.
inline const DeclaredCall<float(float, float)> Range{"MoxelEngine.Random::Range(System.Single,System.Single)"};
inline const DeclaredCall<int32_t(int32_t, int32_t)> RandomRangeInt{
    "MoxelEngine.Random::RandomRangeInt(System.Int32,System.Int32)"};
}  // namespace MoxelEngine::Calls::Random
