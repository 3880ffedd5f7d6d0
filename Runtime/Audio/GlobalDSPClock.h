// The program-wide sample clock: the kit's sample frames mixed since the
// kit started (advanced by the master DSP on the mixer thread), the state
// flags of the audio update and the mixing rate (both written on the main
// thread). Effect states read it on the mixer thread without a lock.
#pragma once

#include <atomic>
#include <cstdint>

struct GlobalDSPClock
{
    // Set once the first audio update has run.
    static constexpr uint32_t kUpdateRunsFlag = 1u << 0;
    // Set while the player is paused.
    static constexpr uint32_t kPlayerPausedFlag = 1u << 1;
    static constexpr uint32_t kUpdateFlagsMask = kUpdateRunsFlag | kPlayerPausedFlag;

    std::atomic<uint64_t> tick{0};
    std::atomic<uint32_t> stateFlags{0};
    std::atomic<uint32_t> sampleRate{0};
};

GlobalDSPClock& GetGlobalDSPClock();
