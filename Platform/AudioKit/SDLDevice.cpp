// The SDL2 playback device: one driver per SDL playback device in SDL's
// order, float samples at the mixing rate, one block per callback; SDL's
// audio thread runs the mix.
#include <SDL.h>

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/System.h"

namespace
{
// Plays the system's mix through SDL, which calls Fill on its audio thread whenever it needs
// another buffer. Open takes the audio subsystem, opens the device and unpauses it; Close undoes
// those steps in reverse and can be called again without effect. The listing functions below give
// the driver indices that Open expects.
class SDLDevice final : public AudioKitDevice
{
public:
    FMOD_RESULT Open(FMOD::System& system, int driver) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return FMOD_ERR_OUTPUT_INIT;
        // Remembers that this object holds a subsystem reference, so Close gives back exactly one
        // even when opening the device fails.
        m_Subsystem = true;
        m_System = &system;
        SDL_AudioSpec wanted{};
        wanted.freq = system.GetMixRate();
        wanted.format = AUDIO_F32SYS;
        wanted.channels = static_cast<Uint8>(system.GetMixChannels());
        wanted.samples = static_cast<Uint16>(system.GetBlockLength());
        wanted.callback = &SDLDevice::Fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        const char* name = SDL_GetAudioDeviceName(driver, 0);
        // The last 0 allows no changes to the wanted format, so SDL converts where the hardware
        // differs and the obtained format needs no check.
        m_Device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
        if (m_Device == 0)
        {
            Close();
            return FMOD_ERR_OUTPUT_INIT;
        }
        // SDL opens devices paused; callbacks start here, after m_System is set.
        SDL_PauseAudioDevice(m_Device, 0);
        return FMOD_OK;
    }

    void Close() override
    {
        // Closing the device ends its callbacks, so it has to come before m_System is cleared,
        // which Fill dereferences.
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
        if (m_Subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_Subsystem = false;
        m_System = nullptr;
    }

    ~SDLDevice() override { Close(); }

private:
    static void Fill(void* userdata, Uint8* stream, int length)
    {
        auto* device = static_cast<SDLDevice*>(userdata);
        const int channels = device->m_System->GetMixChannels();
        // SDL gives the length in bytes: 4096 bytes of stereo floats are 512 frames.
        const unsigned int frames = static_cast<unsigned int>(length) / (sizeof(float) * channels);
        device->m_System->MixFrames(frames, reinterpret_cast<float*>(stream));
    }

    FMOD::System* m_System = nullptr;
    SDL_AudioDeviceID m_Device = 0;
    bool m_Subsystem = false;
};
}  // namespace

void AudioKitListDrivers(FMOD_OUTPUTTYPE output, std::vector<AudioKitDriverEntry>& drivers)
{
    if (output != FMOD_OUTPUTTYPE_SDL)
    {
        AudioKitListSilentDrivers(output, drivers);
        return;
    }
    drivers.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    // SDL may answer -1 when it cannot count the devices; the loop then adds nothing.
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
    {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        drivers.push_back({name != nullptr ? name : "", FMOD_SPEAKERMODE_STEREO});
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioKitDevice* CreateAudioKitSDLDevice() { return new SDLDevice(); }
