// MoxelEngine.Security: loading assemblies at run time, which the player
// never does.
#pragma once

#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Security
{
public:
    // Null for any input: no code arrives after the build.
    static ostrac::Ref<ostrac::Object> LoadAndVerifyAssembly(ostrac::ArrayBase* assemblyData);
};
}  // namespace MoxelEngine
