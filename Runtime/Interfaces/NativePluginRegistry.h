// The native plugins loaded into the player, in registration order, with the
// render-event callback each may provide.
#pragma once

using PluginRenderEventCallback = void (*)(int eventID);

struct NativePluginRecord
{
    const char* name = nullptr;
    PluginRenderEventCallback renderEvent = nullptr;
};

void RegisterNativePlugin(const NativePluginRecord& plugin);
void ClearNativePlugins();
int GetNativePluginCount();
const NativePluginRecord& GetNativePlugin(int index);
