// The configuration-change call into scripts, bounded in depth.
#include "Runtime/Audio/AudioConfigurationNotification.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kMaximumConfigurationNesting = 2;
constexpr char kRecursionMessage[] =
    "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
    "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in "
    "response to device changes.";

AudioConfigurationScriptCall g_ConfigurationScriptCall = nullptr;
int g_ActiveConfigurationCalls = 0;
}  // namespace

void SetAudioConfigurationScriptCall(AudioConfigurationScriptCall call) { g_ConfigurationScriptCall = call; }

void NotifyAudioConfigurationChanged(bool deviceWasChanged)
{
    if (g_ActiveConfigurationCalls >= kMaximumConfigurationNesting)
    {
        LogError(kRecursionMessage);
        return;
    }
    if (g_ConfigurationScriptCall == nullptr)
        return;
    ++g_ActiveConfigurationCalls;
    g_ConfigurationScriptCall(deviceWasChanged);
    --g_ActiveConfigurationCalls;
}
