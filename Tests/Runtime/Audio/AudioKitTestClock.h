// The non-real-time clock the audio tests drive the kit's silent output
// with, and the stereo headless driver the kit starts with.
#pragma once

#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/System.h"

class AudioKitTestClock
{
public:
    AudioKitTestClock()
    {
        s_Seconds = 0.0;
        FMOD_ClearFailures();
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
        SetDrivers({{"Headless output", FMOD_SPEAKERMODE_STEREO}});
        FMOD_SetMixClock(&Seconds);
    }
    ~AudioKitTestClock()
    {
        FMOD_SetMixClock(nullptr);
        FMOD_ClearFailures();
        SetDrivers({{"Headless output", FMOD_SPEAKERMODE_STEREO}});
    }
    AudioKitTestClock(const AudioKitTestClock&) = delete;
    AudioKitTestClock& operator=(const AudioKitTestClock&) = delete;

    void Advance(double seconds) { s_Seconds += seconds; }
    static void SetDrivers(std::initializer_list<FMOD_DRIVER> drivers)
    {
        FMOD_SetHeadlessDrivers(drivers.begin(), static_cast<int>(drivers.size()));
    }

private:
    static double Seconds() { return s_Seconds; }
    static inline double s_Seconds = 0.0;
};
