// Random's internal calls and registration.
#include "Managed/Engine/Random.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/StaticCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
float Random::Range(float min, float max)
{
    return CallByName<"MoxelEngine.Random::Range(System.Single,System.Single)", float(float, float)>(min, max);
}

int32_t Random::Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }

int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    return CallByName<"MoxelEngine.Random::RandomRangeInt(System.Int32,System.Int32)", int32_t(int32_t, int32_t)>(
        min, max);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Random, ostrac::Object, "Random") {}
