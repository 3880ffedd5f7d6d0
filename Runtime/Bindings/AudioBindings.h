// Internal calls of AudioListener (output volume and pause) and AudioSource
// (volume, pitch, clip, looping, play, stop, pause, one-shots).
#pragma once

void RegisterAudioBindings();
