// AudioCustomFilter: the kit effect unit of a script component with
// "OnAudioFilterRead". Every block that passes the unit goes, on the kit's
// mixer thread, to the script as a float array with the channel count, and
// the array comes back as the unit's output. A block the script does not
// process (component disabled, no managed object, an exception) passes
// through unchanged. The source and the listener on the same game object
// place the unit in their chains as they place the built-in filters'.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

class AudioListener;
class AudioSource;
class MonoBehaviour;
namespace FMOD
{
class DSP;
}

class AudioCustomFilter
{
public:
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioCustomFilter";

    // Runs Init.
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    // Runs Cleanup.
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit, bypassed, unless audio is disabled or it exists.
    void Init();
    // The unit, made first when missing; null when none can be made.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Stops a source that plays the unit, then releases the unit. The kit
    // takes it out of the graph between two blocks: on return no call of
    // the read callback for it runs or will run, so the behaviour may go.
    void Cleanup();

    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    bool IsHeldByListener() const { return m_HeldByListener; }
    void SetHeldByListener(bool held) { m_HeldByListener = held; }
    bool GetSavedBypassState() const { return m_SavedBypassState; }

    // The filter whose unit this is; null for any other unit.
    static AudioCustomFilter* FromDSP(FMOD::DSP* unit);
    // Around a kit restart: each live filter's bypass flag is kept before
    // the kit closes, and its unit made again with that flag after.
    static void SaveBypassStates();
    static void RestoreBypassStates();
    // Every live filter's Cleanup, as the kit closes.
    static void ReleaseAll();
    // The filter-unit queries this class answers (who plays a unit).
    static void InstallFilterUnitQueries();

    // The unit's read callback (kit mixer thread).
    static FMOD_RESULT ReadCallback(FMOD_DSP_STATE* state, float* inBuffer, float* outBuffer, unsigned int length,
                                    int inChannels, int outChannels);

private:
    FMOD::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour;
    bool m_SavedBypassState = false;
    AudioSource* m_PlayingSource = nullptr;
    bool m_HeldByListener = false;
};
