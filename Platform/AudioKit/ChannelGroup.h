// FMOD::ChannelGroup: a node of the kit's group tree. A group is a mixing
// unit (where its child groups and channels arrive) feeding its fader (its
// mute, group volume and listener-volume factor); units added with addDSP
// stack above the fader, and the topmost is the group's head, which feeds
// the parent's mixing unit. Gains multiply down the tree that way.
#pragma once

#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

namespace FMOD
{
class ChannelGroup : public AudioKitObject
{
public:
    ChannelGroup(System* system, const char* name);
    ChannelGroup(const ChannelGroup&) = delete;
    ChannelGroup& operator=(const ChannelGroup&) = delete;

    // Leaves the parent (the child groups become roots) and frees the group;
    // units added to it stay alive, disconnected. Not for the master group.
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getName(char* name, int length);

    // Moves group under this one (out of its earlier parent).
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getGroup(int index, ChannelGroup** group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);

    // The group volume (the mixers' factor).
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    // The listener-volume factor.
    FMOD_RESULT setListenerVolume(float volume);
    FMOD_RESULT getListenerVolume(float* volume);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    // The mixers' group-volume factor: the mixer's own fader units apply the
    // gain to the sound, so this factor only weighs the group's channels
    // when the kit chooses which voices are heard.
    FMOD_RESULT setMixerVolume(float volume);
    FMOD_RESULT getMixerVolume(float* volume);
    // Scales the playback rate of every channel in this group and below it.
    FMOD_RESULT setPitch(float pitch);
    FMOD_RESULT getPitch(float* pitch);

    // The channels playing directly in this group, in the order they started.
    FMOD_RESULT getNumChannels(int* count);
    FMOD_RESULT getChannel(int index, Channel** channel);

    FMOD_RESULT getDSPHead(DSP** head);
    // Puts dsp above the head: it takes the head's outputs and becomes the head.
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);

    // Kit side.
    DSP* GetMixUnit() const { return m_Mixer; }
    DSP* GetHead() const { return m_Head; }
    // The product of the pitches from this group up to its root; under the graph mutex.
    float PitchOfTree() const;
    // The product of the mixer volumes from this group up to its root.
    float MixerVolumeOfTree() const;
    // Marks the group's units as the filter chain of the voices below it:
    // their room reverb send is taken at the group's head, after the units,
    // rather than where each voice is mixed.
    void SetReverbSendTap(bool tap) { m_ReverbSendTap = tap; }
    // The nearest group from this one up to the root that is a send tap; null for none.
    ChannelGroup* ReverbSendTapOfTree();
    // A unit released out of this group's stack: the unit below takes its place as head.
    void ForgetUnit(DSP* unit, DSP* below);
    void Destroy();

private:
    void ApplyGain();

    System* m_System;
    std::string m_Name;
    DSP* m_Mixer;
    DSP* m_Fader;
    DSP* m_Head;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*, AudioKitAllocator<ChannelGroup*>> m_Children;
    float m_Volume = 1.0f;
    float m_ListenerVolume = 1.0f;
    float m_Pitch = 1.0f;
    float m_MixerVolume = 1.0f;
    bool m_Mute = false;
    bool m_ReverbSendTap = false;
};
}  // namespace FMOD
