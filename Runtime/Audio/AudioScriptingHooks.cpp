// The installed scripting hooks and the thread scope over them.
#include "Runtime/Audio/AudioScriptingHooks.h"

namespace
{
AudioScriptingHooks g_AudioScriptingHooks;
}  // namespace

void SetAudioScriptingHooks(const AudioScriptingHooks& hooks) { g_AudioScriptingHooks = hooks; }

const AudioScriptingHooks& GetAudioScriptingHooks() { return g_AudioScriptingHooks; }

// Without an attach hook the token stays null.
AudioScriptThreadScope::AudioScriptThreadScope()
{
    if (g_AudioScriptingHooks.attachThread != nullptr)
        m_Token = g_AudioScriptingHooks.attachThread();
}

// Detaches on every way out of the scope, handing back the token from the constructor, so hooks
// should not be exchanged while a scope is open.
AudioScriptThreadScope::~AudioScriptThreadScope()
{
    if (g_AudioScriptingHooks.detachThread != nullptr)
        g_AudioScriptingHooks.detachThread(m_Token);
}
