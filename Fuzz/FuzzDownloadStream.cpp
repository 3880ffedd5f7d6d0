// Fuzz target: a sound download arriving in chunks, read by the audio kit
// through the four download file callbacks into its decoders. The selector
// picks the seed (the input alone, a WAV, Ogg Vorbis or tracker sound made
// here), whether the sound is made as a stream or a sample, and whether
// the total length is announced; the input's first two bytes set the
// chunk size, the rest is laid over the seed. After every chunk the kit
// tries to open what has arrived: a created sound plays one block without
// fault, and every access gave the download's lock back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/WWWStreamHandle.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/DownloadStreamFake.h"

namespace
{

constexpr size_t kMostChunks = 16;

FMOD::System* g_DownloadStreamSystem = nullptr;
std::vector<std::vector<unsigned char>>* g_DownloadStreamSeeds = nullptr;

void TryToPlay(FakeDownload& download, FMOD_MODE decoding)
{
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.useropen = &WWWStreamOpen;
    exinfo.userclose = &WWWStreamClose;
    exinfo.userread = &WWWStreamRead;
    exinfo.userseek = &WWWStreamSeek;
    exinfo.userdata = &download;
    FMOD::Sound* sound = nullptr;
    const FMOD_RESULT result = g_DownloadStreamSystem->createSound(reinterpret_cast<const char*>(&download),
                                                                   decoding | FMOD_LOOP_NORMAL, &exinfo, &sound);
    FuzzCheck(download.locksHeld == 0);
    if (result != FMOD_OK)
    {
        FuzzCheck(sound == nullptr);
        return;
    }
    FuzzCheck(sound->Channels() >= 0 && sound->Channels() <= kAudioKitMaxSoundChannels);
    FMOD::Channel* channel = nullptr;
    if (g_DownloadStreamSystem->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) == FMOD_OK)
    {
        std::vector<float> out(256 * 2);
        g_DownloadStreamSystem->MixFrames(256, out.data());
    }
    sound->release();
}
}  // namespace

void FuzzSetUp()
{
    FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_NOSOUND);
    FMOD_SetMixClock(+[] { return 0.0; });
    FMOD::System_Create(&g_DownloadStreamSystem);
    g_DownloadStreamSystem->init(4, FMOD_INIT_NORMAL, nullptr);
    g_DownloadStreamSeeds = new std::vector<std::vector<unsigned char>>{
        {},
        AudioKitTestSounds::Wav(2, 22050, AudioKitTestSounds::Sine(2, 22050, 256)),
        AudioKitTestSounds::Vorbis(1, 22050, AudioKitTestSounds::Sine(1, 22050, 512)),
        AudioKitTestSounds::Mod(),
    };
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::vector<unsigned char>& seed = (*g_DownloadStreamSeeds)[input.selector % g_DownloadStreamSeeds->size()];
    const FMOD_MODE decoding = (input.selector & 0x40) != 0 ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE;
    const bool announced = (input.selector & 0x80) != 0;
    std::vector<unsigned char> bytes = seed;
    size_t chunk = 1;
    if (seed.empty())
        bytes.assign(input.bytes, input.bytes + input.size);
    else if (input.size >= 2)
    {
        chunk = input.bytes[0] | (input.bytes[1] << 8);
        XorInputInto(bytes, FuzzInput{input.selector, input.bytes + 2, input.size - 2});
    }
    chunk = std::max<size_t>(chunk, bytes.size() / kMostChunks + 1);

    auto* download = new FakeDownload("http://127.0.0.1/fuzz.wav");
    for (size_t sent = 0; sent < bytes.size();)
    {
        const size_t next = std::min(bytes.size(), sent + chunk);
        download->bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(next));
        sent = next;
        download->progress = sent == bytes.size() ? 1.0f
                             : announced          ? static_cast<float>(sent) / static_cast<float>(bytes.size())
                                                  : 0.0f;
        TryToPlay(*download, decoding);
    }
    if (bytes.empty())
        TryToPlay(*download, decoding);
    download->Release();
}
