// MoxelEngine.SystemInfo: facts about the device. Its unique identifier
// is this installation's, stable across runs and derived from no hardware.
#pragma once

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class SystemInfo : public ostrac::Object
{
public:
    static ostrac::Ref<ostrac::String> deviceUniqueIdentifier();
};
}  // namespace MoxelEngine
