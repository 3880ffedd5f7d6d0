#include "Runtime/Interfaces/NativePluginRegistry.h"

#include <cstddef>
#include <vector>

namespace
{
std::vector<NativePluginRecord>& Plugins()
{
    static std::vector<NativePluginRecord> s_Plugins;
    return s_Plugins;
}
}  // namespace

void RegisterNativePlugin(const NativePluginRecord& plugin) { Plugins().push_back(plugin); }

void ClearNativePlugins() { Plugins().clear(); }

int GetNativePluginCount() { return static_cast<int>(Plugins().size()); }

const NativePluginRecord& GetNativePlugin(int index) { return Plugins()[static_cast<std::size_t>(index)]; }

NativePluginEffectDefinitions GetNativePluginEffectDefinitions(int index)
{
    return GetNativePlugin(index).effectDefinitions;
}
