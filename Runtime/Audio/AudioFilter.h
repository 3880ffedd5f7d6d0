// The built-in audio filters: components beside an audio source or the
// listener, each owning one kit effect unit that it pushes its stored
// settings into. The source and the listener place the units in their own
// chains (in component order); a filter only makes, bypasses and releases
// its unit. Parameters reach the kit when the filter is awoken or enabled,
// and the low-pass cutoff also from its source's distance curve.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Objects/Behaviour.h"

namespace FMOD
{
class DSP;
}

class AudioFilter : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioFilter, Behaviour, 181, true)
public:
    // The source path kit errors name.
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioFilter";

    AudioFilter(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
    // Class callback: gives the audio sources and the listener the filters' units.
    static void InitializeClass();
    // The queries the sources and the listener reach the units through.
    static void InstallFilterUnitQueries();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The unit, made first when missing; null when none can be made.
    FMOD::DSP* GetOrCreateDSP();
    void CreateDSP();
    void ReleaseDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    FMOD_DSP_TYPE GetDSPType() const { return m_DSPType; }

protected:
    // Each concrete filter names its unit's type.
    void SetDSPType(FMOD_DSP_TYPE type) { m_DSPType = type; }
    // Kit results are ignored here: a refused value keeps the unit's old one.
    void PushParameter(int index, float value);

private:
    FMOD_DSP_TYPE m_DSPType = FMOD_DSP_TYPE_FORCEINT;
    FMOD::DSP* m_DSP = nullptr;
};

class AudioChorusFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioChorusFilter, AudioFilter, 166, false)
public:
    AudioChorusFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    // Pushes the settings to the unit.
    void Update() override;

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};

class AudioDistortionFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioDistortionFilter, AudioFilter, 170, false)
public:
    AudioDistortionFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float m_DistortionLevel = 0.5f;
};

class AudioEchoFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioEchoFilter, AudioFilter, 168, false)
public:
    AudioEchoFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    // Milliseconds; stored as an unsigned int but kept as a signed range.
    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_DryMix = 1.0f;
    float m_WetMix = 1.0f;
};

class AudioHighPassFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioHighPassFilter, AudioFilter, 165, false)
public:
    AudioHighPassFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

class AudioLowPassFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioLowPassFilter, AudioFilter, 169, false)
public:
    // The cutoff a curve value gives (the curve runs from open to closed).
    static float CutoffForCurveValue(float value) { return 22000.0f - 21990.0f * value; }

    AudioLowPassFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void Update() override;

    AnimationCurve& GetCustomLowpassLevelCurve() { return lowpassLevelCustomCurve; }
    // Stores the cutoff kept within the filter's range (a non-finite one
    // keeps the old) and pushes it.
    void SetCutoffFrequency(float cutoff);
    bool NeedsCurveNormalization() const { return m_NeedToNormalizeCurve; }

    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve lowpassLevelCustomCurve;

private:
    // Version 2 and older stored the curve's time in world units.
    bool m_NeedToNormalizeCurve = false;
};

class AudioReverbFilter : public AudioFilter
{
    DECLARE_OBJECT_CLASS(AudioReverbFilter, AudioFilter, 164, false)
public:
    AudioReverbFilter(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    // The preset's values, then every parameter.
    void Update() override;
    // Copies preset 0 … 26 into the fields (dry level, room rolloff and
    // reflections delay keep theirs); any other preset changes nothing.
    void ApplyPreset();

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    int32_t m_ReverbPreset = 27;
};
