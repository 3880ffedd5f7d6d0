// The installed mixer interface.
#include "Runtime/Audio/AudioMixerHooks.h"

namespace
{
IAudioMixers* g_Mixers = nullptr;
}  // namespace

void SetAudioMixerHooks(IAudioMixers* mixers) { g_Mixers = mixers; }

IAudioMixers* GetAudioMixerHooks() { return g_Mixers; }
