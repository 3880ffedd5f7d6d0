// Internal calls of AudioListener (output volume and pause) and AudioSource
// (volume, pitch, clip, looping, play, stop, pause, one-shots). Registering
// them also gives the audio area its call of AudioSettings' handler.
#pragma once

void RegisterAudioBindings();
