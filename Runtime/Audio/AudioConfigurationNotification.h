// Telling scripts that the audio output's configuration changed. The audio
// area sits below the scripting glue, so the glue installs the function that
// makes the script call (AudioSettings' handler). A change reported from
// inside two calls that are still running is refused with an error, so a
// handler that changes the configuration again cannot recurse without end.
#pragma once

using AudioConfigurationScriptCall = void (*)(bool deviceWasChanged);

// Null removes it; without one, changes reach no script.
void SetAudioConfigurationScriptCall(AudioConfigurationScriptCall call);
void NotifyAudioConfigurationChanged(bool deviceWasChanged);
