// Random's internal calls and registration.
#include "Managed/Engine/Random.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/RandomCalls.h"

namespace MoxelEngine
{
// Hands both Range overloads to the engine's generator, where the argument types choose the
// bounds: Range(0, 10) gives an integer from 0 to 9, while Range(0.0f, 10.0f) may also give 10.
float Random::Range(float min, float max) { return Calls::Random::Range(min, max); }

int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }

int32_t Random::RandomRangeInt(int32_t min, int32_t max) { return Calls::Random::RandomRangeInt(min, max); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Random, ostrac::Object) {}
