// The effect plug-in host: an effect definition becomes a shared kit DSP
// description whose callbacks forward to the effect's, every kit DSP made
// from it gets an effect state fed from the global sample clock, side-chain
// buffers are cleared as their targets consume them, and the registry holds
// the effects the native plug-in libraries offer.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioEffectDefinition.h"

// Shared by every DSP of one definition; freed with its last reference.
class AudioEffectDescription
{
public:
    explicit AudioEffectDescription(const AudioEffectDefinition& definition);
    ~AudioEffectDescription();
    AudioEffectDescription(const AudioEffectDescription&) = delete;
    AudioEffectDescription& operator=(const AudioEffectDescription&) = delete;

    void AddReference() { ++m_ReferenceCount; }
    void Release();

    FMOD_DSP_DESCRIPTION& GetKitDescription() { return m_KitDescription; }
    const AudioEffectDefinition& GetDefinition() const { return m_Definition; }

private:
    FMOD_DSP_DESCRIPTION m_KitDescription;
    AudioEffectDefinition m_Definition;
    int m_ReferenceCount = 1;
};

class AudioEffectPlugin
{
public:
    AudioEffectPlugin(const AudioEffectDefinition& definition, bool trackInstances);
    // Releases the kit DSP of every tracked state.
    ~AudioEffectPlugin();
    AudioEffectPlugin(const AudioEffectPlugin&) = delete;
    AudioEffectPlugin& operator=(const AudioEffectPlugin&) = delete;

    // A new kit DSP with a fresh state; null (and no state left) on failure.
    // The side-chain buffer holds sideChainSamples samples.
    FMOD::DSP* CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer, uint32_t sideChainSamples = 0);

    const AudioEffectDefinition& GetDefinition() const { return m_Description->GetDefinition(); }
    int GetInstanceCount() const;
    bool m_Seen = false;

private:
    AudioEffectDescription* m_Description;
    bool m_TrackInstances;
    AudioEffectInstanceLink m_Instances;
};

// Refreshes the registry from the native plug-in libraries and returns it;
// count 0 and null when audio is disabled or no effect is offered.
AudioEffectPlugin** GetAudioEffectPlugins(int& count);
// Destroys every registered plug-in (at program exit).
void ClearAudioEffectPlugins();

// 1 - (1 - fraction)^(1 / frames) by the approximations the mixer's
// smoothing is defined with; 1 for frames <= 0.
float AudioSmoothingCoefficient(float fraction, float frames);
