// The installed script call of configuration changes.
#include "Runtime/Audio/AudioConfigurationNotification.h"

namespace
{
AudioConfigurationScriptCall g_ConfigurationScriptCall = nullptr;
}  // namespace

void SetAudioConfigurationScriptCall(AudioConfigurationScriptCall call) { g_ConfigurationScriptCall = call; }

void CallAudioConfigurationScript(bool deviceWasChanged)
{
    // With no call installed the change is dropped, not kept: a function installed later is not
    // told of it.
    if (g_ConfigurationScriptCall != nullptr)
        g_ConfigurationScriptCall(deviceWasChanged);
}
