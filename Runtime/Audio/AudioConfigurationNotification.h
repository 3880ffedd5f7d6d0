// Telling scripts that the audio output's configuration changed, through
// AudioSettings' handler. A change reported from inside two handler calls
// that are still running is refused with an error, so a handler that changes
// the configuration again cannot recurse without end.
#pragma once

void NotifyAudioConfigurationChanged(bool deviceWasChanged);
