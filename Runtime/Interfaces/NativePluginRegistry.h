// The native plugins loaded into the player, in registration order, with the
// render-event callback each may provide.
#pragma once

using PluginRenderEventCallback = void (*)(int eventID);
struct AudioEffectDefinition;
// Stores the address of the library's array of effect definitions and returns their count.
using NativePluginEffectDefinitions = int (*)(AudioEffectDefinition*** definitions);

struct NativePluginRecord
{
    const char* name = nullptr;
    PluginRenderEventCallback renderEvent = nullptr;
    NativePluginEffectDefinitions effectDefinitions = nullptr;
};

void RegisterNativePlugin(const NativePluginRecord& plugin);
void ClearNativePlugins();
int GetNativePluginCount();
const NativePluginRecord& GetNativePlugin(int index);
// The library's effect-definition function; null when it offers none.
NativePluginEffectDefinitions GetNativePluginEffectDefinitions(int index);
