// Fuzz target: the audio kit's sound creation on outside bytes, read through
// the file callbacks within an offset and length window. The selector picks
// the seed (the input alone, a WAV, Ogg Vorbis, AIFF, FLAC or MP3 sound, or
// a MOD, XM, S3M or IT module made here, or one of the game's sounds in
// Content/Sounds), whether
// the bytes sit behind a prefix and whether the sound is decoded whole or by
// its voice as it plays; the input's first four
// bytes place it over the seed and cut the seed, so every truncation of a
// short seed is reached. Whatever was read, a created sound holds whole
// frames of at most eight channels and plays one block without fault.
#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"

namespace
{

constexpr unsigned int kPrefix = 13;

FMOD::System* g_SoundCreationSystem = nullptr;
std::vector<std::vector<unsigned char>>* g_SoundCreationSeeds = nullptr;

// The game's sound sources, in name order so a selector picks the same one every run.
void AddContentSounds(std::vector<std::vector<unsigned char>>& seeds)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(MOXEL_CONTENT_FOLDER "/Sounds", error))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths)
    {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}
}  // namespace

void FuzzSetUp()
{
    FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_NOSOUND);
    FMOD_SetMixClock(+[] { return 0.0; });
    FMOD::System_Create(&g_SoundCreationSystem);
    AudioKitTestSounds::Files::Install(*g_SoundCreationSystem);
    g_SoundCreationSystem->init(4, FMOD_INIT_NORMAL, nullptr);
    g_SoundCreationSeeds = new std::vector<std::vector<unsigned char>>{
        {},
        AudioKitTestSounds::Wav(2, 22050, AudioKitTestSounds::Sine(2, 22050, 64)),
        AudioKitTestSounds::Vorbis(1, 22050, AudioKitTestSounds::Sine(1, 22050, 256)),
        AudioKitTestSounds::Encoded(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                                    AudioKitTestSounds::Sine(1, 22050, 64)),
        AudioKitTestSounds::Encoded(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050,
                                    AudioKitTestSounds::Sine(2, 22050, 64)),
        AudioKitTestSounds::Mp3(1, 22050, AudioKitTestSounds::Sine(1, 22050, 1152)),
        AudioKitTestSounds::Mod(),
        AudioKitTestSounds::Xm(),
        AudioKitTestSounds::S3m(),
        AudioKitTestSounds::It(),
    };
    AddContentSounds(*g_SoundCreationSeeds);
}

void FuzzOneInput(const FuzzInput& input)
{
    const std::vector<unsigned char>& seed = (*g_SoundCreationSeeds)[input.selector % g_SoundCreationSeeds->size()];
    const bool prefixed = (input.selector & 0x80) != 0;
    std::vector<unsigned char> bytes = seed;
    if (seed.empty())
        bytes.assign(input.bytes, input.bytes + input.size);
    else if (input.size >= 4)
    {
        const size_t at = (input.bytes[0] | (input.bytes[1] << 8)) % (seed.size() + 1);
        const size_t cut = (input.bytes[2] | (input.bytes[3] << 8)) % (seed.size() + 1);
        for (size_t i = 4; i < input.size && at + i - 4 < bytes.size(); ++i)
            bytes[at + i - 4] = input.bytes[i];
        bytes.resize(cut);
    }
    std::vector<unsigned char> file(prefixed ? kPrefix : 0, 'p');
    file.insert(file.end(), bytes.begin(), bytes.end());
    file.insert(file.end(), 7, 's');
    AudioKitTestSounds::Files::Table()["fuzz"] = file;

    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.fileoffset = prefixed ? kPrefix : 0;
    exinfo.length = static_cast<unsigned int>(bytes.size());
    FMOD::Sound* sound = nullptr;
    const FMOD_MODE decoding = (input.selector & 0x40) != 0 ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE;
    if (g_SoundCreationSystem->createSound("fuzz", decoding | FMOD_LOOP_NORMAL, &exinfo, &sound) != FMOD_OK)
    {
        FuzzCheck(sound == nullptr);
        return;
    }
    FuzzCheck(sound->Channels() >= 0 && sound->Channels() <= kAudioKitMaxSoundChannels);
    if (sound->Channels() > 0)
        FuzzCheck(sound->Samples().size() % static_cast<size_t>(sound->Channels()) == 0);
    FMOD::Channel* channel = nullptr;
    if (g_SoundCreationSystem->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) == FMOD_OK)
    {
        channel->setFrequency(30000.0f);
        std::vector<float> out(256 * 2);
        g_SoundCreationSystem->MixFrames(256, out.data());
    }
    sound->release();
}
