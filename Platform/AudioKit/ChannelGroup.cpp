// A group's units, its place in the tree and its gains.
#include "Platform/AudioKit/ChannelGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

namespace FMOD
{
// A new group has no parent, and its head is its own fader. m_Head can be initialised from m_Fader
// because the class declares m_Fader first. A null name is stored as an empty one.
ChannelGroup::ChannelGroup(System* system, const char* name)
    : m_System(system), m_Name(name != nullptr ? name : ""),
      m_Mixer(new DSP(system, DSP::Role::kMixer, AudioKitUnitDescription("ChannelGroup mix"))),
      m_Fader(new DSP(system, DSP::Role::kFader, AudioKitUnitDescription("ChannelGroup"))), m_Head(m_Fader)
{
    // Link makes its argument an input of the unit it is called on, so sound runs from the mixing
    // unit into the fader.
    m_Fader->Link(m_Mixer);
}

FMOD_RESULT ChannelGroup::release()
{
    if (this == m_System->MasterGroup())
        return FMOD_ERR_INVALID_HANDLE;
    // The system must drop the group before Destroy, which ends in delete this; no member may be
    // touched after that.
    m_System->ForgetGroup(this);
    Destroy();
    return FMOD_OK;
}

void ChannelGroup::Destroy()
{
    {
        std::lock_guard<std::mutex> lock(m_System->GraphMutex());
        if (m_Parent != nullptr)
        {
            auto& siblings = m_Parent->m_Children;
            // Relies on m_Parent and the parent's m_Children changing together: if this were not
            // in the list, find would return end() and erasing that is undefined.
            siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        }
        for (ChannelGroup* child : m_Children)
            child->m_Parent = nullptr;
        // The stack above the fader leaves the graph; its units stay their owner's.
        for (DSP* unit = m_Head; unit != m_Fader && unit != nullptr;)
        {
            // The unit below is read before Detach takes this unit out of the graph, since the
            // walk down to the fader follows those inputs.
            DSP* below = unit->FirstInput();
            unit->Detach();
            unit = below;
        }
        m_Fader->Detach();
        m_Mixer->Detach();
    }
    // The fader and mixing unit were created by the constructor and belong to the group, unlike
    // the units added by addDSP, which were only detached above.
    m_Fader->Destroy();
    m_Mixer->Destroy();
    delete this;
}

// Matters only when the unit is the head; one from the middle of the stack leaves m_Head as it is.
// Without this, m_Head would still name the released unit, and addGroup, addDSP and Destroy all
// work from it.
void ChannelGroup::ForgetUnit(DSP* unit, DSP* below)
{
    if (m_Head == unit)
        m_Head = below;
}

FMOD_RESULT ChannelGroup::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = m_System;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int length)
{
    if (name == nullptr || length <= 0)
        return FMOD_ERR_INVALID_PARAM;
    // One byte is kept for the terminator, and a longer name is cut without an error: with length
    // 4, "Music" comes back as "Mus". A length of 1 gives an empty string.
    const size_t count = std::min(m_Name.size(), static_cast<size_t>(length - 1));
    std::memcpy(name, m_Name.data(), count);
    name[count] = '\0';
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::ChannelGroup_addGroup))
        return failure;
    if (group == nullptr || group == this)
        return FMOD_ERR_INVALID_PARAM;
    // Refuses a group that already lies above this one, which would close a loop: with A over B
    // over C, C.addGroup(A) finds A on the way up. The walks up m_Parent elsewhere end only
    // because the tree has no loops.
    for (ChannelGroup* ancestor = m_Parent; ancestor != nullptr; ancestor = ancestor->m_Parent)
        if (ancestor == group)
            return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    // Leaving the old parent and joining the new one happen under one lock, so the mix can't run
    // between the two. Adding a group again to its present parent moves it to the end: children A,
    // B become B, A.
    if (group->m_Parent != nullptr)
    {
        group->m_Parent->m_Mixer->Unlink(group->m_Head);
        auto& siblings = group->m_Parent->m_Children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), group));
    }
    m_Mixer->Link(group->m_Head);
    group->m_Parent = this;
    m_Children.push_back(group);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(m_Children.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    if (group == nullptr || index < 0 || index >= static_cast<int>(m_Children.size()))
        return FMOD_ERR_INVALID_PARAM;
    *group = m_Children[index];
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = m_Parent;
    return FMOD_OK;
}

void ChannelGroup::ApplyGain()
{
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_Fader->SetFaderGain(m_Mute ? 0.0f : m_Volume * m_ListenerVolume);
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    m_Volume = volume;
    ApplyGain();
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_Volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setListenerVolume(float volume)
{
    m_ListenerVolume = volume;
    ApplyGain();
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getListenerVolume(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_ListenerVolume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    m_Mute = mute;
    ApplyGain();
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getMute(bool* mute)
{
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mute = m_Mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMixerVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_MixerVolume = volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getMixerVolume(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_MixerVolume;
    return FMOD_OK;
}

float ChannelGroup::MixerVolumeOfTree() const
{
    float volume = 1.0f;
    // A NaN or infinite factor counts as 0, so the product can't become NaN through it. Factors
    // 0.5 here and 0.8 in the parent give 0.4.
    for (const ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
        volume *= std::isfinite(group->m_MixerVolume) ? group->m_MixerVolume : 0.0f;
    return volume;
}

FMOD_RESULT ChannelGroup::setPitch(float pitch)
{
    // The negated comparison catches NaN as well as negative values, and isfinite adds positive
    // infinity. Zero is accepted. PitchOfTree multiplies the stored values without checking them.
    if (!(pitch >= 0.0f) || !std::isfinite(pitch))
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_Pitch = pitch;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPitch(float* pitch)
{
    if (pitch == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *pitch = m_Pitch;
    return FMOD_OK;
}

float ChannelGroup::PitchOfTree() const
{
    float pitch = 1.0f;
    for (const ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
        pitch *= group->m_Pitch;
    return pitch;
}

ChannelGroup* ChannelGroup::ReverbSendTapOfTree()
{
    // The search starts at this group, so with taps on both a group and its ancestor the inner one
    // wins.
    for (ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
        if (group->m_ReverbSendTap)
            return group;
    return nullptr;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = m_System->CountChannelsOfGroup(this);
    return FMOD_OK;
}

// The result is written even when the index matches no channel: *channel is then null and the call
// returns an error.
FMOD_RESULT ChannelGroup::getChannel(int index, Channel** channel)
{
    if (channel == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channel = m_System->ChannelOfGroup(this, index);
    return *channel != nullptr ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** head)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::ChannelGroup_getDSPHead))
        return failure;
    if (head == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *head = m_Head;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::ChannelGroup_addDSP))
        return failure;
    if (dsp == nullptr || dsp->GetRole() != DSP::Role::kEffect)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    // Only an unconnected unit is taken, so adding one that is already in a stack fails here and
    // leaves the graph unchanged.
    if (dsp->FirstInput() != nullptr || !dsp->OutputList().empty())
        return FMOD_ERR_DSP_CONNECTION;
    // The new unit takes the head's outputs, then takes the head as its input.
    for (DSP* output : m_Head->OutputList())
    {
        output->Unlink(m_Head);
        output->Link(dsp);
    }
    // The head is linked only after its outputs have moved; done earlier, dsp would be among those
    // outputs and be linked to itself. For a root group without outputs the loop does nothing, and
    // addGroup later links the new head.
    dsp->Link(m_Head);
    if (connection != nullptr)
        *connection = dsp->ConnectionOf(m_Head);
    // Each added unit goes on top: after adding E1 and then E2, sound runs from the fader through
    // E1 and E2 to the parent's mixing unit.
    m_Head = dsp;
    return FMOD_OK;
}
}  // namespace FMOD
