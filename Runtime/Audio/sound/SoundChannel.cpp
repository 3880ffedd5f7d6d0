// Sound channels: the parameter buffer, its application to the kit channel
// and the end of a playback.
#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>

#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Audio/sound/SoundThreadRules.h"

namespace
{
constexpr const char* kSoundChannelSource = "Runtime/Audio/sound/SoundChannel.cpp";

// The kit call is an argument, so it has already run when the body clears the flag. The flag falls
// whatever the kit answered: a failure is reported here and the next Apply does not send the value
// again.
void SendBuffered(bool& flag, FMOD_RESULT result, const char* callText)
{
    flag = false;
    FMOD_CHECK(result, kSoundChannelSource, callText);
}
}  // namespace

// Explicit specialisation for this owner type. The header declares it, so that code using it there
// picks this version and does not instantiate the generic template. The result is a string literal
// and stays valid for the whole run.
template <> const char* SoundUserDataGeneric::GetUserDataString<SoundChannelInstance>()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";
}

// Walks the change flags one by one and sends the values whose flag is up, lowering the flag as it
// goes. A setting nobody buffered is skipped, so the kit keeps its own value instead of getting
// the buffer's zero default. Volume, pitch and pause are not held here; ApplyBufferedParameters
// sends those afterwards from the instance's members.
void SoundChannelInstance::ParameterBuffer::Apply(FMOD::Channel* channel)
{
    // One summary flag spares the long list of tests when nothing is buffered. A setter that
    // raises a single flag must raise this one too, or its value stays unsent.
    if (!anyChanged)
        return;
    anyChanged = false;
    if (muteChanged)
        SendBuffered(muteChanged, channel->setMute(mute), "channel->setMute(mute)");
    if (callbackChanged)
        SendBuffered(callbackChanged, channel->setCallback(callback), "channel->setCallback(callback)");
    if (loopChanged)
    {
        channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
        loopChanged = false;
    }
    if (positionPcmChanged)
        SendBuffered(positionPcmChanged, channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM),
                     "channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM)");
    if (positionMsChanged)
        SendBuffered(positionMsChanged, channel->setPosition(position_ms, FMOD_TIMEUNIT_MS),
                     "channel->setPosition(position_ms, FMOD_TIMEUNIT_MS)");
    if (groupChanged)
        SendBuffered(groupChanged, channel->setChannelGroup(group), "channel->setChannelGroup(group)");
    if (priorityChanged)
        SendBuffered(priorityChanged, channel->setPriority(priority), "channel->setPriority(priority)");
    if (reverbChanged)
        SendBuffered(reverbChanged, channel->setReverbProperties(&reverbproperties),
                     "channel->setReverbProperties(&reverbproperties)");
    // Built once and walked in this order: clock start, clock end, clock pause. The type serves
    // both as the kit's argument and as the index into the delay arrays and their flags.
    static const struct
    {
        FMOD_DELAYTYPE type;
        const char* callText;
    } kDelays[] = {
        {FMOD_DELAYTYPE_DSPCLOCK_START,
         "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], "
         "delaylo[FMOD_DELAYTYPE_DSPCLOCK_START])"},
        {FMOD_DELAYTYPE_DSPCLOCK_END,
         "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], "
         "delaylo[FMOD_DELAYTYPE_DSPCLOCK_END])"},
        {FMOD_DELAYTYPE_DSPCLOCK_PAUSE,
         "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], "
         "delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE])"},
    };
    for (const auto& delay : kDelays)
    {
        // setDelay raises the high and low flags together, so the high one stands for the pair.
        // Both are lowered, as one kit call carries both halves.
        if (!delayhiChanged[delay.type])
            continue;
        delayloChanged[delay.type] = false;
        SendBuffered(delayhiChanged[delay.type],
                     channel->setDelay(delay.type, delayhi[delay.type], delaylo[delay.type]), delay.callText);
    }
    if (panChanged)
        SendBuffered(panChanged, channel->setPan(pan), "channel->setPan(pan)");
    // The kit takes position and velocity in a single call, so the velocity's flag is lowered
    // along with the position's.
    if (posChanged)
    {
        velChanged = false;
        SendBuffered(posChanged, channel->set3DAttributes(&pos, &vel), "channel->set3DAttributes(&pos, &vel)");
    }
    if (orientationChanged)
        SendBuffered(orientationChanged, channel->set3DConeOrientation(&orientation),
                     "channel->set3DConeOrientation(&orientation)");
    if (coneChanged)
        SendBuffered(coneChanged, channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume),
                     "channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
    if (dopplerlevelChanged)
        SendBuffered(dopplerlevelChanged, channel->set3DDopplerLevel(dopplerlevel),
                     "channel->set3DDopplerLevel(dopplerlevel)");
    if (distanceChanged)
        SendBuffered(distanceChanged, channel->set3DMinMaxDistance(minDist, maxDist),
                     "channel->set3DMinMaxDistance(minDist, maxDist)");
    if (panlevelChanged)
        SendBuffered(panlevelChanged, channel->set3DPanLevel(panlevel), "channel->set3DPanLevel(panlevel)");
    if (spreadChanged)
        SendBuffered(spreadChanged, channel->set3DSpread(spread), "channel->set3DSpread(spread)");
}

// Makes the instance without a kit channel; settings are buffered until SetFMODChannel brings one.
// The user data and the shared data both hold this object's address, which is one reason the class
// cannot be copied. Without a sound manager the instance simply joins no list.
SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused)
    : m_Paused(paused), m_UserData(SoundUserDataGeneric::Make(this)), m_Sound(sound),
      m_SharedData(NewWeakSharedData(this))
{
    if (SoundManager* manager = GetSoundManager())
        manager->m_Channels.push_back(m_ManagerNode);
}

// Cuts the links others have to this instance before its members go: the owning source, the three
// lists, the weak handles and last the sound.
SoundChannelInstance::~SoundChannelInstance()
{
    // The audio source's side of a playback ends with the playback itself.
    if (AudioSource* owner = m_OwnerSource)
    {
        // Cleared before the call, so the instance no longer names an owner while the source
        // reacts to its end.
        m_OwnerSource = nullptr;
        owner->OnChannelDestroyed(this);
    }
    m_SoundNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
    // The target is nulled before the reference is given up: handles may still hold the shared
    // data after this, and they must read null from it, not a dead instance.
    m_SharedData->SetTarget(nullptr);
    m_SharedData->Release();
    m_Sound.Release();
}

FMOD_RESULT SoundChannelInstance::CheckedCall(FMOD_RESULT result, const char* callText)
{
    return FMOD_CHECK(result, kSoundChannelSource, callText);
}

// Shared path of the simple setters. The caller stores the value in the buffer first; this then
// either marks it for a later Apply or sends it now. The send callable captures the caller's
// arguments by reference, which works because it runs inside this call or not at all. Without a
// kit channel the answer is FMOD_OK, and a refusal by the kit shows up when the buffer is applied.
template <class SendCall>
FMOD_RESULT SoundChannelInstance::BufferedSet(std::initializer_list<bool*> flags, SendCall send, const char* callText)
{
    const bool live = m_FMODChannel != nullptr;
    // The flags are written in both cases. With a kit channel they are lowered, so a value
    // buffered earlier is not sent again over the newer one.
    for (bool* flag : flags)
        *flag = !live;
    if (!live)
    {
        m_Buffer.anyChanged = true;
        return FMOD_OK;
    }
    return CheckedCall(send(m_FMODChannel), callText);
}

// Either vector may be null. A null one leaves its buffered value and its flag untouched, while
// with a kit channel the caller's pointers go through as they are.
FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    // Left empty because BufferedSet would write both flags, even for a vector that was not given.
    // The flags are set below for the given ones.
    std::initializer_list<bool*> none = {};
    if (pos != nullptr)
        m_Buffer.pos = *pos;
    if (vel != nullptr)
        m_Buffer.vel = *vel;
    const FMOD_RESULT result = BufferedSet(
        none, [&](FMOD::Channel* channel) { return channel->set3DAttributes(pos, vel); },
        "m_FMODChannel->set3DAttributes(pos, vel)");
    const bool live = m_FMODChannel != nullptr;
    if (pos != nullptr)
        m_Buffer.posChanged = !live;
    if (vel != nullptr)
        m_Buffer.velChanged = !live;
    return result;
}

FMOD_RESULT SoundChannelInstance::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    // With no orientation to store, the buffered value and its flag stay as they are; a kit
    // channel, if there is one, receives the null itself.
    if (orientation == nullptr)
        return BufferedSet(
            {}, [&](FMOD::Channel* channel) { return channel->set3DConeOrientation(orientation); },
            "m_FMODChannel->set3DConeOrientation(orientation)");
    // Copied by value, so the caller's vector need not outlive the call even when the send is
    // deferred.
    m_Buffer.orientation = *orientation;
    return BufferedSet(
        {&m_Buffer.orientationChanged},
        [&](FMOD::Channel* channel) { return channel->set3DConeOrientation(orientation); },
        "m_FMODChannel->set3DConeOrientation(orientation)");
}

FMOD_RESULT SoundChannelInstance::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.insideconeangle = insideconeangle;
    m_Buffer.outsideconeangle = outsideconeangle;
    m_Buffer.outsidevolume = outsidevolume;
    return BufferedSet(
        {&m_Buffer.coneChanged},
        [&](FMOD::Channel* channel) {
            return channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume);
        },
        "m_FMODChannel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
}

FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float level)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.dopplerlevel = level;
    return BufferedSet(
        {&m_Buffer.dopplerlevelChanged}, [&](FMOD::Channel* channel) { return channel->set3DDopplerLevel(level); },
        "m_FMODChannel->set3DDopplerLevel(dopplerlevel)");
}

FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float minDist, float maxDist)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.minDist = minDist;
    m_Buffer.maxDist = maxDist;
    return BufferedSet(
        {&m_Buffer.distanceChanged},
        [&](FMOD::Channel* channel) { return channel->set3DMinMaxDistance(minDist, maxDist); },
        "m_FMODChannel->set3DMinMaxDistance(minDist, maxDist)");
}

// The buffer and the kit may differ here: a level of 1.2 is stored as 1.2, while a live channel
// receives 1.0.
FMOD_RESULT SoundChannelInstance::set3DPanLevel(float level)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.panlevel = level;
    return BufferedSet(
        {&m_Buffer.panlevelChanged},
        [&](FMOD::Channel* channel) { return channel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)); },
        "m_FMODChannel->set3DPanLevel(clamp(panlevel, 0.0f, 1.0f))");
}

FMOD_RESULT SoundChannelInstance::set3DSpread(float spread)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.spread = spread;
    return BufferedSet(
        {&m_Buffer.spreadChanged}, [&](FMOD::Channel* channel) { return channel->set3DSpread(spread); },
        "m_FMODChannel->set3DSpread(spread)");
}

// Works in three steps: store the values, set the flags, then send if there is a kit channel. A
// failed send does not stop the later ones. If the orientation fails with one error and the reverb
// with another, both are reported and the orientation's error is returned.
FMOD_RESULT SoundChannelInstance::Set3DPlacement(const Placement3D& placement)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.orientation = placement.orientation;
    m_Buffer.pos = placement.position;
    m_Buffer.vel = placement.velocity;
    FMOD_RESULT result = FMOD_OK;
    // Most sends succeed: only a failure pays for the check's report.
    auto sent = [&](FMOD_RESULT kitResult, const char* callText) {
        if (kitResult == FMOD_OK)
            return;
        CheckedCall(kitResult, callText);
        if (result == FMOD_OK)
            result = kitResult;
    };
    // Read once, so storing, flagging and sending below agree on whether there is a kit channel.
    FMOD::Channel* const channel = m_FMODChannel;
    // Without a listener the pan level, reverb and spread keep their buffered values and flags;
    // just the orientation, position and velocity are updated.
    if (placement.heard)
    {
        m_Buffer.panlevel = placement.panLevel;
        // The kit's current properties are read into the buffer first, so that writing Room below
        // changes that one field and the rest go back as they were. Without a kit channel Room
        // goes into the properties already buffered.
        if (channel != nullptr)
            sent(channel->getReverbProperties(&m_Buffer.reverbproperties),
                 "m_FMODChannel->getReverbProperties(reverbproperties)");
        m_Buffer.reverbproperties.Room = placement.room;
        if (placement.spreads)
            m_Buffer.spread = placement.spread;
    }
    const bool live = channel != nullptr;
    m_Buffer.orientationChanged = !live;
    m_Buffer.posChanged = !live;
    m_Buffer.velChanged = !live;
    if (placement.heard)
    {
        m_Buffer.panlevelChanged = !live;
        m_Buffer.reverbChanged = !live;
        // The spread's flag moves only when a new spread was stored, so a spread buffered earlier
        // stays marked.
        if (placement.spreads)
            m_Buffer.spreadChanged = !live;
    }
    if (!live)
    {
        m_Buffer.anyChanged = true;
        return FMOD_OK;
    }
    sent(channel->set3DConeOrientation(&m_Buffer.orientation), "m_FMODChannel->set3DConeOrientation(orientation)");
    sent(channel->set3DAttributes(&m_Buffer.pos, &m_Buffer.vel), "m_FMODChannel->set3DAttributes(pos, vel)");
    if (!placement.heard)
        return result;
    sent(channel->set3DPanLevel(std::clamp(placement.panLevel, 0.0f, 1.0f)),
         "m_FMODChannel->set3DPanLevel(clamp(panlevel, 0.0f, 1.0f))");
    sent(channel->setReverbProperties(&m_Buffer.reverbproperties),
         "m_FMODChannel->setReverbProperties(reverbproperties)");
    if (placement.spreads)
        sent(channel->set3DSpread(placement.spread), "m_FMODChannel->set3DSpread(spread)");
    return result;
}

// The buffer keeps the bare pointer and takes no ownership: a group set before the kit channel
// exists must still be alive when the buffer is applied.
FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.group = group;
    return BufferedSet(
        {&m_Buffer.groupChanged}, [&](FMOD::Channel* channel) { return channel->setChannelGroup(group); },
        "m_FMODChannel->setChannelGroup(group)");
}

FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE type, unsigned int hi, unsigned int lo)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    // The type indexes the delay arrays and their flags, so it is checked before anything is
    // stored. FMOD_DELAYTYPE_MAX is the array size and therefore already out of range.
    if (type < FMOD_DELAYTYPE_END_MS || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_Buffer.delayhi[type] = hi;
    m_Buffer.delaylo[type] = lo;
    return BufferedSet(
        {&m_Buffer.delayhiChanged[type], &m_Buffer.delayloChanged[type]},
        [&](FMOD::Channel* channel) { return channel->setDelay(type, hi, lo); },
        "m_FMODChannel->setDelay(delaytype, delayhi, delaylo)");
}

FMOD_RESULT SoundChannelInstance::setMute(bool mute)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.mute = mute;
    return BufferedSet(
        {&m_Buffer.muteChanged}, [&](FMOD::Channel* channel) { return channel->setMute(mute); },
        "m_FMODChannel->setMute(mute)");
}

FMOD_RESULT SoundChannelInstance::setPan(float pan)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.pan = pan;
    return BufferedSet(
        {&m_Buffer.panChanged}, [&](FMOD::Channel* channel) { return channel->setPan(pan); },
        "m_FMODChannel->setPan(pan)");
}

FMOD_RESULT SoundChannelInstance::setPriority(int priority)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.priority = priority;
    return BufferedSet(
        {&m_Buffer.priorityChanged}, [&](FMOD::Channel* channel) { return channel->setPriority(priority); },
        "m_FMODChannel->setPriority(priority)");
}

// A null argument leaves the buffered properties as they were.
FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    if (properties != nullptr)
        m_Buffer.reverbproperties = *properties;
    return BufferedSet(
        {&m_Buffer.reverbChanged}, [&](FMOD::Channel* channel) { return channel->setReverbProperties(properties); },
        "m_FMODChannel->setReverbProperties(reverbproperties)");
}

// The buffer holds the plain bool; it is turned into a kit mode at the moment of sending, here and
// in Apply alike.
FMOD_RESULT SoundChannelInstance::SetLoop(bool loop)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.loop = loop;
    return BufferedSet(
        {&m_Buffer.loopChanged},
        [&](FMOD::Channel* channel) { return channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF); },
        "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)");
}

// Does not go through BufferedSet, because one kind of failure must leave the flag up. If the kit
// answers FMOD_ERR_NOTREADY for position 48000, then 48000 stays buffered and Update keeps trying
// it. A newer position given meanwhile replaces it, so the retry uses the latest.
FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int position)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    m_Buffer.position_pcm = position;
    if (m_FMODChannel == nullptr)
    {
        m_Buffer.positionPcmChanged = true;
        m_Buffer.anyChanged = true;
        return FMOD_OK;
    }
    const FMOD_RESULT result = m_FMODChannel->setPosition(position, FMOD_TIMEUNIT_PCM);
    // Any other answer lowers the flag, which also ends a retry left from an earlier position.
    // Errors other than "not ready" are reported but not returned.
    m_Buffer.positionPcmChanged = result == FMOD_ERR_NOTREADY;
    if (result == FMOD_ERR_NOTREADY)
        m_Buffer.anyChanged = true;
    else
        CheckedCall(result, "result");
    return FMOD_OK;
}

// Reads the last values given to setDelay, or zero if there were none. Either output pointer may
// be null.
FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE type, unsigned int* hi, unsigned int* lo)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    if (type < FMOD_DELAYTYPE_END_MS || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    if (hi != nullptr)
        *hi = m_Buffer.delayhi[type];
    if (lo != nullptr)
        *lo = m_Buffer.delaylo[type];
    return FMOD_OK;
}

// The buffered properties are written first, so the caller has them when there is no kit channel.
// With one, the kit is asked to fill the same struct; the buffer itself is not refreshed.
FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    if (properties != nullptr)
        *properties = m_Buffer.reverbproperties;
    if (m_FMODChannel == nullptr)
        return FMOD_OK;
    return CheckedCall(m_FMODChannel->getReverbProperties(properties),
                       "m_FMODChannel->getReverbProperties(reverbproperties)");
}

FMOD_RESULT SoundChannelInstance::isPlaying(bool* playing)
{
    SOUND_MAIN_THREAD_OR_RETURN(FMOD_ERR_INVALID_HANDLE);
    if (m_FMODChannel == nullptr)
    {
        if (playing != nullptr)
            *playing = false;
        return FMOD_OK;
    }
    return CheckedCall(m_FMODChannel->isPlaying(playing), "m_FMODChannel->isPlaying(playing)");
}

// Attaches the kit channel, or detaches it when given null. The order matters: the end callback
// finds its instance through the user data, so that is set before the callback, and UpdatePitch
// multiplies by the base frequency, so that is read before the buffer is applied.
void SoundChannelInstance::SetFMODChannel(FMOD::Channel* fmodchannel)
{
    SOUND_MAIN_THREAD_OR_RETURN();
    m_FMODChannel = fmodchannel;
    if (fmodchannel == nullptr)
        return;
    // The kit gets the address of a member, so it must be taken back before the instance dies;
    // FMODChannelCallback does this before deleting.
    CheckedCall(fmodchannel->setUserData(&m_UserData), "fmodchannel->setUserData(&m_UserData)");
    CheckedCall(fmodchannel->setCallback(&FMODChannelCallback), "fmodchannel->setCallback(FMODChannelCallback)");
    CheckedCall(fmodchannel->getFrequency(&m_BaseFrequency), "fmodchannel->getFrequency(&m_BaseFrequency)");
    ApplyBufferedParameters();
}

// The pause state goes last, so a channel that starts unpaused does so with its parameters, volume
// and pitch already in place.
void SoundChannelInstance::ApplyBufferedParameters()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (m_FMODChannel == nullptr)
        return;
    m_Buffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

// Needs no change flag: the volume lives in the instance's members and ApplyBufferedParameters
// sends it once a kit channel arrives. For a one-shot with volume 0.5 and scale 0.8 the kit gets
// 0.4; without the flag the scale is ignored and it gets 0.5.
void SoundChannelInstance::UpdateVolume()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (m_FMODChannel == nullptr)
        return;
    const float mixVolume = (m_Flags & kOneShot) != 0 ? m_Volume * m_OneShotVolumeScale : m_Volume;
    CheckedCall(m_FMODChannel->setVolume(mixVolume), "m_FMODChannel->setVolume(mixVolume)");
}

// The pitch is a factor on the frequency the kit reported when the channel was attached: 44100
// with pitch 1.5 gives 66150. Starting from that stored base keeps repeated calls from
// compounding.
void SoundChannelInstance::UpdatePitch()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (m_FMODChannel == nullptr)
        return;
    CheckedCall(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency),
                "m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency)");
}

void SoundChannelInstance::UpdatePauseState()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (m_FMODChannel == nullptr)
        return;
    CheckedCall(m_FMODChannel->setPaused(m_Paused), "m_FMODChannel->setPaused(paused)");
}

// Covers both stages of a playback. One still in the pending list is marked, and
// WasStoppedBeforeStart then reports it; the mark itself neither removes nor destroys the
// instance.
void SoundChannelInstance::Stop()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    // Must come before stop(): the end callback may delete the instance inside that call, after
    // which no member may be touched.
    if (m_PendingNode.IsInList())
        m_StoppedBeforeStart = true;
    if (m_FMODChannel != nullptr)
        CheckedCall(m_FMODChannel->stop(), "m_FMODChannel->stop()");
}

// Tests the two position flags directly, not the summary flag. Any answer but FMOD_OK leaves the
// flag up for the next call and is not reported, since a stream that is not ready yet is expected
// here.
void SoundChannelInstance::Update()
{
    SOUND_MAIN_THREAD_OR_RETURN();
    if (m_FMODChannel == nullptr)
        return;
    if (m_Buffer.positionPcmChanged && m_FMODChannel->setPosition(m_Buffer.position_pcm, FMOD_TIMEUNIT_PCM) == FMOD_OK)
        m_Buffer.positionPcmChanged = false;
    if (m_Buffer.positionMsChanged && m_FMODChannel->setPosition(m_Buffer.position_ms, FMOD_TIMEUNIT_MS) == FMOD_OK)
        m_Buffer.positionMsChanged = false;
}

// Runs for the kit's channel events and acts on the end of a playback alone. It is static, so it
// recovers the instance from the channel's user data. It answers FMOD_OK in every case, also when
// no instance is found.
FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD::Channel* fmodchannel, FMOD_CHANNEL_CALLBACKTYPE type, void*,
                                                      void*)
{
    void* userData = nullptr;
    if (FMOD_CHECK(fmodchannel->getUserData((void**)&userData), kSoundChannelSource,
                   "fmodchannel->getUserData ((void**)&userData)") != FMOD_OK)
        return FMOD_OK;
    SoundChannelInstance* owner = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    if (owner == nullptr || type != FMOD_CHANNEL_CALLBACKTYPE_END)
        return FMOD_OK;
    // The user data points into the instance, so it is removed from the channel before the
    // instance is deleted.
    FMOD_CHECK(fmodchannel->setUserData(nullptr), kSoundChannelSource, "fmodchannel->setUserData(NULL)");
    // Cleared before the delete, because the destructor calls the owning source with this
    // instance: anything the source does with it then finds no kit channel.
    owner->m_FMODChannel = nullptr;
    LabelDeleteObject(owner, kMemAudioId);
    return FMOD_OK;
}

// The handle refers to the instance through its shared data and does not keep it alive. A null
// instance gives an empty handle.
SoundChannel::SoundChannel(SoundChannelInstance* instance)
{
    if (instance != nullptr)
        m_Instance.Reset(instance->GetSharedData());
}

// The returned handle does not own the new instance, so dropping it does not end the playback. The
// memory label must match the one the end callback deletes with.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    return SoundChannel(LabelNewObject<SoundChannelInstance>(kMemAudioId, sound, paused));
}
