// MoxelEngine.Time: the game clock as the time manager keeps it, its
// properties one table (Runtime/InternalCalls/TimeCalls.h).
#pragma once

#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Runtime/InternalCalls/TimeCalls.h"

namespace MoxelEngine
{
class Time : public ostrac::Object
{
public:
    MOXEL_TIME_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
};
}  // namespace MoxelEngine
