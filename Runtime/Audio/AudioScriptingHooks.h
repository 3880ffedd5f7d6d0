// What the audio code asks of the scripting layer, which stands above it and
// installs these hooks when its classes register: managed float arrays held
// by strong handles, the script filter's and the script clip's calls, and
// the attachment of the kit's threads. Without them no array is made and no
// script is called.
#pragma once

#include <cstdint>

class AudioClip;
class MonoBehaviour;

// A managed float array as the audio code holds it: its handle keeps it
// alive while the kit's threads write into its elements.
struct AudioScriptArray
{
    uint32_t handle = 0;
    float* elements = nullptr;
    int32_t length = 0;

    explicit operator bool() const { return handle != 0; }
};

struct AudioScriptingHooks
{
    // A new array of `length` zero elements with a strong handle; an empty
    // one when none can be made.
    AudioScriptArray (*createFloatArray)(int32_t length) = nullptr;
    // Frees the handle; the array is empty afterwards.
    void (*releaseFloatArray)(AudioScriptArray& array) = nullptr;
    // Attaches the calling thread for one callback (nothing on the main
    // thread); the token goes back to detachThread.
    void* (*attachThread)() = nullptr;
    void (*detachThread)(void* token) = nullptr;
    bool (*isBehaviourEnabled)(MonoBehaviour& behaviour) = nullptr;
    // "OnAudioFilterRead" with the array and the channel count: false when
    // the behaviour has no managed object or the call threw (logged).
    bool (*invokeFilterRead)(MonoBehaviour& behaviour, const AudioScriptArray& samples, int channels) = nullptr;
    // The managed clip's reader and position callbacks: false when the clip
    // has no managed object or the call threw (logged).
    bool (*invokeClipReader)(AudioClip& clip, const AudioScriptArray& samples) = nullptr;
    bool (*invokeClipSetPosition)(AudioClip& clip, int position) = nullptr;
};

void SetAudioScriptingHooks(const AudioScriptingHooks& hooks);
const AudioScriptingHooks& GetAudioScriptingHooks();

// The hooks' thread attachment for the length of a scope.
class AudioScriptThreadScope
{
public:
    AudioScriptThreadScope();
    ~AudioScriptThreadScope();
    AudioScriptThreadScope(const AudioScriptThreadScope&) = delete;
    AudioScriptThreadScope& operator=(const AudioScriptThreadScope&) = delete;

private:
    void* m_Token = nullptr;
};
