// The silent device: mixes and drops the result, either exactly as far as a
// non-real-time clock advanced (inside update, on the caller's thread) or in
// real time on a thread of its own.
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/System.h"

namespace
{
// Stands in for an audio device by pulling mixes with a null output buffer. Open reads the mix
// clock once: with a clock, Pump mixes as many frames as the clock has advanced, and without one a
// thread runs a block per block time until Close stops it. The headless driver list is shared by
// the whole process, guarded by its own mutex, and carries a generation count that rises with each
// replacement.
struct HeadlessDrivers
{
    std::mutex mutex;
    std::vector<AudioKitDriverEntry> drivers{{"Headless output", FMOD_SPEAKERMODE_STEREO}};
    int generation = 0;
};

// The list is built on first use, so it is ready even for a call made during static
// initialisation.
HeadlessDrivers& Headless()
{
    static HeadlessDrivers drivers;
    return drivers;
}

std::atomic<double (*)()> g_MixClock{nullptr};

class SilentDevice final : public AudioKitDevice
{
public:
    FMOD_RESULT Open(FMOD::System& system, int) override
    {
        m_System = &system;
        // Kept for as long as the device is open: a clock set later takes effect at the next Open.
        m_Clock = AudioKitMixClock();
        m_Mixed = 0;
        if (m_Clock != nullptr)
        {
            m_Start = m_Clock();
            return FMOD_OK;
        }
        m_Stop = false;
        m_Thread = std::thread([this] { Run(); });
        return FMOD_OK;
    }

    void Close() override
    {
        if (m_Thread.joinable())
        {
            {
                // The flag changes under the mutex so that the thread cannot miss the notification
                // between testing m_Stop and going to sleep.
                std::lock_guard<std::mutex> lock(m_WakeMutex);
                m_Stop = true;
            }
            m_Wake.notify_all();
            m_Thread.join();
        }
        // Cleared only after the join, as Run uses it until it returns.
        m_System = nullptr;
    }

    void Pump() override
    {
        if (m_Clock == nullptr || m_System == nullptr)
            return;
        const double elapsed = m_Clock() - m_Start;
        // The target is counted from the start, not from the last pump, so rounding errors do not
        // add up: 0.0101 s at 48000 Hz is 484.8, giving 485 frames in total.
        const double target = std::floor(elapsed * m_System->GetMixRate() + 0.5);
        // Written as a negation so that a NaN target also mixes nothing, as does a clock that
        // stands still or goes back.
        if (!(target > static_cast<double>(m_Mixed)))
            return;
        const uint64_t frames = static_cast<uint64_t>(target) - m_Mixed;
        m_System->MixFrames(static_cast<unsigned int>(frames), nullptr);
        m_Mixed += frames;
    }

    ~SilentDevice() override { Close(); }

private:
    void Run()
    {
        using Clock = std::chrono::steady_clock;
        const unsigned int block = m_System->GetBlockLength();
        const auto blockTime = std::chrono::duration<double>(static_cast<double>(block) / m_System->GetMixRate());
        auto next = Clock::now();
        std::unique_lock<std::mutex> lock(m_WakeMutex);
        while (!m_Stop)
        {
            // The mix runs unlocked, so Close can set the flag without waiting for a block to
            // finish.
            lock.unlock();
            m_System->MixFrames(block, nullptr);
            lock.lock();
            // Deadlines follow from one another rather than from the current time, so a late
            // wake-up does not slow the average rate; after a stall, blocks run back to back until
            // they catch up.
            next += std::chrono::duration_cast<Clock::duration>(blockTime);
            m_Wake.wait_until(lock, next, [this] { return m_Stop; });
        }
    }

    FMOD::System* m_System = nullptr;
    double (*m_Clock)() = nullptr;
    double m_Start = 0.0;
    uint64_t m_Mixed = 0;
    std::thread m_Thread;
    std::mutex m_WakeMutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
};
}  // namespace

void FMOD_SetMixClock(double (*seconds)()) { g_MixClock = seconds; }

double (*AudioKitMixClock())() { return g_MixClock.load(); }

void FMOD_SetHeadlessDrivers(const FMOD_DRIVER* drivers, int count)
{
    HeadlessDrivers& headless = Headless();
    std::lock_guard<std::mutex> lock(headless.mutex);
    headless.drivers.clear();
    for (int i = 0; i < count; ++i)
        headless.drivers.push_back({drivers[i].name != nullptr ? drivers[i].name : "", drivers[i].speakermode});
    // Lets a caller that kept the earlier count notice that the list was replaced.
    ++headless.generation;
}

int AudioKitHeadlessGeneration()
{
    HeadlessDrivers& headless = Headless();
    std::lock_guard<std::mutex> lock(headless.mutex);
    return headless.generation;
}

void AudioKitListSilentDrivers(FMOD_OUTPUTTYPE output, std::vector<AudioKitDriverEntry>& drivers)
{
    if (output == FMOD_OUTPUTTYPE_NOSOUND)
    {
        drivers = {{"No sound", FMOD_SPEAKERMODE_STEREO}};
        return;
    }
    HeadlessDrivers& headless = Headless();
    std::lock_guard<std::mutex> lock(headless.mutex);
    drivers = headless.drivers;
}

AudioKitDevice* CreateAudioKitSilentDevice() { return new SilentDevice(); }
