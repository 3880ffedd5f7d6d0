// The configuration-change call into the scripting API, bounded in depth.
#include "Runtime/Audio/AudioConfigurationNotification.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
constexpr int kMaximumConfigurationNesting = 2;
constexpr char kRecursionMessage[] =
    "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
    "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in "
    "response to device changes.";

int g_ActiveConfigurationCalls = 0;
}  // namespace

void NotifyAudioConfigurationChanged(bool deviceWasChanged)
{
    if (g_ActiveConfigurationCalls >= kMaximumConfigurationNesting)
    {
        LogError(kRecursionMessage);
        return;
    }
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingInvocation invocation("MoxelEngine.dll", "MoxelEngine", "AudioSettings",
                                   "InvokeOnAudioConfigurationChanged");
    if (invocation.method == nullptr)
        return;
    invocation.Arguments().AddBoolean(deviceWasChanged);
    ++g_ActiveConfigurationCalls;
    invocation.Invoke();
    --g_ActiveConfigurationCalls;
}
