// The audio output's master volume and pause, which the listener sets for
// all sound. Pausing reaches the audio module when one is installed.
#pragma once

float GetAudioOutputVolume();
void SetAudioOutputVolume(float volume);
bool IsAudioOutputPaused();
// Nothing when the state does not change.
void SetAudioOutputPaused(bool paused);
