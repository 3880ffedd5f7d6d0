// The process-wide output state, read and written on the main thread.
#include "Runtime/Audio/AudioOutput.h"

#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

namespace
{
float g_OutputVolume = 1.0f;
bool g_OutputPaused = false;
}  // namespace

float GetAudioOutputVolume() { return g_OutputVolume; }

void SetAudioOutputVolume(float volume) { g_OutputVolume = volume; }

bool IsAudioOutputPaused() { return g_OutputPaused; }

void SetAudioOutputPaused(bool paused)
{
    if (paused == g_OutputPaused)
        return;
    g_OutputPaused = paused;
    if (IAudio* audio = GetIAudio())
        audio->SetPause(paused);
}
