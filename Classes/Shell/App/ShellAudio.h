// The audio kit's output for the run: an SDL2 playback device in a window,
// the silent device in a headless run, where the kit mixes exactly the
// frames the headless frame clock advanced. "-capture-wav <file>" writes
// everything the kit mixed as a 32-bit float WAV, through a temporary file
// that is renamed when the run ends.
#pragma once

// Before the engine starts the kit.
void ConfigureShellAudio(bool window);
// Once the run ended; false when the capture could not be written (said on standard error).
bool FinishShellAudio();
