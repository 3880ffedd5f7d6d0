// SoundManager: the owner of the kit sounds the audio manager's kit loaded,
// made at the end of every successful kit start and deleted at its close.
// Main thread only.
#pragma once

class SoundManager
{
public:
    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The per-frame upkeep after the audio manager's update.
    void Update() {}
};
