// The output devices behind a system: the silent device (the nosound and
// headless outputs) and the SDL2 playback device, and the driver lists of
// each output.
#pragma once

#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKitTypes.h"

class AudioKitDevice
{
public:
    virtual ~AudioKitDevice() = default;
    // Starts delivering mixed blocks of the system (its rate, channels, block length).
    virtual FMOD_RESULT Open(FMOD::System& system, int driver) = 0;
    virtual void Close() = 0;
    // Inside System::update: a non-real-time device mixes here.
    virtual void Pump() {}
};

struct AudioKitDriverEntry
{
    std::string name;
    FMOD_SPEAKERMODE speakerMode;
};

void AudioKitListDrivers(FMOD_OUTPUTTYPE output, std::vector<AudioKitDriverEntry>& drivers);
// The nosound and headless lists.
void AudioKitListSilentDrivers(FMOD_OUTPUTTYPE output, std::vector<AudioKitDriverEntry>& drivers);
// Grows with every change of the headless driver list.
int AudioKitHeadlessGeneration();
double (*AudioKitMixClock())();
AudioKitDevice* CreateAudioKitSilentDevice();
AudioKitDevice* CreateAudioKitSDLDevice();
