// The kit's built-in effect units: low-pass and high-pass biquads with
// resonance, an echo over a feedback delay line, a waveshaping distortion, a
// three-tap modulated chorus and an SFX reverb of parallel combs and series
// all-passes. Each keeps its parameters within its own ranges and refuses
// others (and non-finite values) with FMOD_ERR_INVALID_PARAM, keeping the
// old value, so finite input never leaves a unit as NaN or infinity.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// Parameter indices of the built-in units.
enum FMOD_DSP_LOWPASS : int
{
    FMOD_DSP_LOWPASS_CUTOFF = 0,
    FMOD_DSP_LOWPASS_RESONANCE,
};
enum FMOD_DSP_HIGHPASS : int
{
    FMOD_DSP_HIGHPASS_CUTOFF = 0,
    FMOD_DSP_HIGHPASS_RESONANCE,
};
enum FMOD_DSP_ECHO : int
{
    FMOD_DSP_ECHO_DELAY = 0,
    FMOD_DSP_ECHO_DECAYRATIO,
    FMOD_DSP_ECHO_MAXCHANNELS,
    FMOD_DSP_ECHO_DRYMIX,
    FMOD_DSP_ECHO_WETMIX,
};
enum FMOD_DSP_DISTORTION : int
{
    FMOD_DSP_DISTORTION_LEVEL = 0,
};
enum FMOD_DSP_CHORUS : int
{
    FMOD_DSP_CHORUS_DRYMIX = 0,
    FMOD_DSP_CHORUS_WETMIX1,
    FMOD_DSP_CHORUS_WETMIX2,
    FMOD_DSP_CHORUS_WETMIX3,
    FMOD_DSP_CHORUS_DELAY,
    FMOD_DSP_CHORUS_RATE,
    FMOD_DSP_CHORUS_DEPTH,
    FMOD_DSP_CHORUS_FEEDBACK,
};
enum FMOD_DSP_SFXREVERB : int
{
    FMOD_DSP_SFXREVERB_DRYLEVEL = 0,
    FMOD_DSP_SFXREVERB_ROOM,
    FMOD_DSP_SFXREVERB_ROOMHF,
    FMOD_DSP_SFXREVERB_DECAYTIME,
    FMOD_DSP_SFXREVERB_DECAYHFRATIO,
    FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL,
    FMOD_DSP_SFXREVERB_REFLECTIONSDELAY,
    FMOD_DSP_SFXREVERB_REVERBLEVEL,
    FMOD_DSP_SFXREVERB_REVERBDELAY,
    FMOD_DSP_SFXREVERB_DIFFUSION,
    FMOD_DSP_SFXREVERB_DENSITY,
    FMOD_DSP_SFXREVERB_HFREFERENCE,
    FMOD_DSP_SFXREVERB_ROOMLF,
    FMOD_DSP_SFXREVERB_LFREFERENCE,
};

// The description of the built-in unit of the type; false for a type the
// kit has no built-in unit of.
bool AudioKitBuiltInEffect(FMOD_DSP_TYPE type, FMOD_DSP_DESCRIPTION& description);
