/*
 * Counts its own updates up to startFrame, then looks once for the snapshot through the source's
 * output group and mixer.
 */
#include "Managed/Game/MixerSnapshotFixture.h"

namespace bookstore
{
void MixerSnapshotFixture::Update()
{
    if (m_Started || ++m_Frames < startFrame || !source)
        return;
    // Set before the lookups, so a missing group, mixer or snapshot ends the matter instead of
    // being tried again each frame.
    m_Started = true;
    Ref<AudioMixerGroup> group = source->outputAudioMixerGroup();
    Ref<AudioMixer> mixer = group ? group->audioMixer() : nullptr;
    if (Ref<AudioMixerSnapshot> snapshot = mixer ? mixer->FindSnapshot(snapshotName) : nullptr)
        snapshot->TransitionTo(transitionTime);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MixerSnapshotFixture, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(source, snapshotName, startFrame, transitionTime);
}
