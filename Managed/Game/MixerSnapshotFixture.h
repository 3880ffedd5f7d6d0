// MixerSnapshotFixture: moves the mixer a source plays into to one of its
// snapshots once, after a set number of frames, so a run hears the
// snapshot's transition.
#pragma once

#include "Managed/Engine/AudioSource.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class MixerSnapshotFixture : public MonoBehaviour
{
public:
    void Update();

    // Whose output group's mixer moves, and to which of its snapshots.
    Ref<AudioSource> source;
    Ref<String> snapshotName;
    // The frame the transition starts in, and its length in seconds of game time.
    int32_t startFrame = 0;
    float transitionTime = 1.0f;

private:
    int32_t m_Frames = 0;
    bool m_Started = false;
};
}  // namespace bookstore
