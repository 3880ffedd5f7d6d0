// The system's room reverb: the "SFX Reverb" unit it makes at init, the send
// every real voice feeds it through, and the blend of the 3D reverbs by the
// listener's position that sets its parameters.
#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/System.h"

namespace
{
// The unit's parameters from a blended room; the voices are heard dry elsewhere.
struct RoomParameter
{
    int index;
    float (*value)(const FMOD_REVERB_PROPERTIES&);
};
const RoomParameter kRoomParameters[] = {
    {FMOD_DSP_SFXREVERB_DRYLEVEL,
     [](const FMOD_REVERB_PROPERTIES&) {
         return -10000.0f;
     }},
    {FMOD_DSP_SFXREVERB_ROOM,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return static_cast<float>(p.Room);
     }},
    {FMOD_DSP_SFXREVERB_ROOMHF,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return static_cast<float>(p.RoomHF);
     }},
    {FMOD_DSP_SFXREVERB_DECAYTIME,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.DecayTime;
     }},
    {FMOD_DSP_SFXREVERB_DECAYHFRATIO,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.DecayHFRatio;
     }},
    {FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return static_cast<float>(p.Reflections);
     }},
    {FMOD_DSP_SFXREVERB_REFLECTIONSDELAY,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.ReflectionsDelay;
     }},
    {FMOD_DSP_SFXREVERB_REVERBLEVEL,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return static_cast<float>(p.Reverb);
     }},
    {FMOD_DSP_SFXREVERB_REVERBDELAY,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.ReverbDelay;
     }},
    {FMOD_DSP_SFXREVERB_DIFFUSION,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.Diffusion;
     }},
    {FMOD_DSP_SFXREVERB_DENSITY,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.Density;
     }},
    {FMOD_DSP_SFXREVERB_HFREFERENCE,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.HFReference;
     }},
    {FMOD_DSP_SFXREVERB_ROOMLF,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return static_cast<float>(p.RoomLF);
     }},
    {FMOD_DSP_SFXREVERB_LFREFERENCE,
     [](const FMOD_REVERB_PROPERTIES& p) {
         return p.LFReference;
     }},
};
}  // namespace

namespace FMOD
{
DSP* System::CreateRoomReverb()
{
    FMOD_DSP_DESCRIPTION description{};
    AudioKitBuiltInEffect(FMOD_DSP_TYPE_SFXREVERB, description);
    DSP* unit = new DSP(this, DSP::Role::kReverb, description);
    unit->RunCreate();
    m_ReverbSend.Configure(m_BlockLength, m_MixChannels);
    m_ReverbLevel = 0.0f;
    m_ReverbPushed.assign(std::size(kRoomParameters), std::nanf(""));
    return unit;
}

void System::PlaceReverbs()
{
    // Reverbs are edited on the main thread only, which this runs on.
    const AudioKitReverbBlend blend = AudioKitBlendReverbs(m_Reverbs.data(), m_Reverbs.size(), m_Listener[0]);
    if (blend.level > 0.0f)
    {
        for (size_t i = 0; i < std::size(kRoomParameters); ++i)
        {
            const RoomParameter& parameter = kRoomParameters[i];
            float min = 0.0f, max = 0.0f;
            m_Reverb->getParameterInfo(parameter.index, nullptr, nullptr, nullptr, 0, &min, &max);
            float value = parameter.value(blend.properties);
            value = std::isfinite(value) ? std::clamp(value, min, max) : min;
            if (value == m_ReverbPushed[i])
                continue;
            m_Reverb->setParameter(parameter.index, value);
            m_ReverbPushed[i] = value;
        }
    }
    // A room heard again starts from silence, not from the tail it was left with.
    if (m_ReverbLevel <= 0.0f && blend.level > 0.0f)
        m_Reverb->reset();
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    m_ReverbLevel = blend.level;
}

void System::MixVoice(Channel* channel, const DSP::MixBlock& block, float* out)
{
    float send = m_ReverbLevel > 0.0f ? channel->ReverbSendGain() : 0.0f;
    // A voice with a filter chain of its own is sent after the chain.
    if (ChannelGroup* tap = send > 0.0f ? channel->Group()->ReverbSendTapOfTree() : nullptr)
    {
        tap->GetHead()->SendOutputToRoom(send);
        send = 0.0f;
    }
    float* voice = out;
    if (send > 0.0f)
        voice = block.buffers->TakeCopy(block.silence, block.silence, block.samples);
    if (channel->PlayedUnit() != nullptr)
        channel->MixUnitInto(voice, block);
    else
        channel->MixInto(voice, block.frames, block.channels, m_SampleRate, m_DSPClock);
    if (voice == out)
        return;
    for (size_t i = 0; i < block.samples; ++i)
        out[i] += voice[i];
    m_ReverbSend.Add(voice, send);
    block.buffers->Give(voice);
}
}  // namespace FMOD
