// Telling scripts that the audio output's configuration changed. The audio
// area sits below the scripting glue, so the glue installs the function that
// makes the script call (AudioSettings' handler); the audio manager decides
// when it runs (AudioManager::NotifyConfigurationChanged).
#pragma once

using AudioConfigurationScriptCall = void (*)(bool deviceWasChanged);

// Null removes it; without one, changes reach no script.
void SetAudioConfigurationScriptCall(AudioConfigurationScriptCall call);
void CallAudioConfigurationScript(bool deviceWasChanged);
