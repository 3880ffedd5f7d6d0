// The kit's sounds and channels: decoding within a file window, the open
// states of non-blocking opens, playback into the mix with resampling and
// pan, the end callback, and the virtual and real voice limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"

namespace
{
using namespace AudioKitTestSounds;

constexpr int kRate = 48000;

std::vector<float> g_Mixed;
std::vector<FMOD::Channel*> g_Ended;

void Capture(const float* samples, unsigned int frames, int channels, int, void*)
{
    g_Mixed.insert(g_Mixed.end(), samples, samples + static_cast<size_t>(frames) * channels);
}

FMOD_RESULT OnEnd(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*)
{
    if (type == FMOD_CHANNEL_CALLBACKTYPE_END)
        g_Ended.push_back(channel);
    return FMOD_OK;
}

class AudioKitChannels : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        Files::Install(*m_System);
        ASSERT_EQ(FMOD_OK, m_System->init(4, FMOD_INIT_NORMAL, nullptr));
        FMOD_SetCaptureCallback(&Capture, nullptr);
        g_Mixed.clear();
        g_Ended.clear();
    }
    void TearDown() override
    {
        FMOD_SetCaptureCallback(nullptr, nullptr);
        FMOD_HoldLoads(false);
        m_System->release();
        Files::Table().clear();
    }

    FMOD::Sound* Create(const char* name, FMOD_MODE mode, unsigned int offset = 0, unsigned int length = 0,
                        FMOD_RESULT expected = FMOD_OK)
    {
        FMOD_CREATESOUNDEXINFO exinfo{};
        exinfo.cbsize = sizeof(exinfo);
        exinfo.fileoffset = offset;
        exinfo.length = length;
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(expected, m_System->createSound(name, mode, &exinfo, &sound)) << name;
        return sound;
    }
    void Mix(unsigned int frames)
    {
        m_Clock.Advance(static_cast<double>(frames) / kRate);
        ASSERT_EQ(FMOD_OK, m_System->update());
    }

    AudioKitTestClock m_Clock;
    FMOD::System* m_System = nullptr;
};

TEST_F(AudioKitChannels, ASoundIsDecodedFromItsWindowOfTheFile)
{
    const std::vector<int16_t> samples = Sine(2, 22050, 300);
    std::vector<unsigned char> file(37, 'x');
    const std::vector<unsigned char> wav = Wav(2, 22050, samples);
    file.insert(file.end(), wav.begin(), wav.end());
    file.insert(file.end(), 50, 'y');
    Files::Table()["bank"] = file;
    FMOD::Sound* sound = Create("bank", FMOD_CREATESAMPLE, 37, static_cast<unsigned int>(wav.size()));
    ASSERT_NE(nullptr, sound);
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    int channels = 0, bits = 0;
    sound->getFormat(&type, nullptr, &channels, &bits);
    EXPECT_EQ(FMOD_SOUND_TYPE_WAV, type);
    EXPECT_EQ(2, channels);
    EXPECT_EQ(16, bits);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(22050.0f, frequency);
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(300u, length);
    ASSERT_EQ(600u, sound->Samples().size());
    EXPECT_FLOAT_EQ(samples[3] / 32768.0f, sound->Samples()[3]);
    int subsounds = -1;
    EXPECT_EQ(FMOD_OK, sound->getNumSubSounds(&subsounds));
    EXPECT_EQ(0, subsounds);
    sound->release();
}

TEST_F(AudioKitChannels, VorbisDecodesAndBadDataIsAFormatError)
{
    Files::Table()["music"] = Vorbis(1, 44100, Sine(1, 44100, 4410));
    FMOD::Sound* sound = Create("music", FMOD_CREATESTREAM);
    ASSERT_NE(nullptr, sound);
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    sound->getFormat(&type, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_SOUND_TYPE_OGGVORBIS, type);
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(4410u, length);
    sound->release();

    std::vector<unsigned char> cut = Wav(1, 8000, Sine(1, 8000, 100));
    cut.resize(40);
    Files::Table()["cut"] = cut;
    EXPECT_EQ(nullptr, Create("cut", FMOD_CREATESAMPLE, 0, 0, FMOD_ERR_FORMAT));
    Files::Table()["bank"] = Wav(1, 8000, Sine(1, 8000, 100));
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_FSB;
    FMOD::Sound* bank = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, m_System->createSound("bank", FMOD_CREATESAMPLE, &exinfo, &bank));
    EXPECT_EQ(nullptr, bank);
}

TEST_F(AudioKitChannels, ANonBlockingOpenEndsInTheUpdateAfterIt)
{
    Files::Table()["fx"] = Wav(1, kRate, Sine(1, kRate, 64));
    Files::Table()["broken"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_NONBLOCKING);
    FMOD::Sound* broken = Create("broken", FMOD_CREATESAMPLE | FMOD_NONBLOCKING);
    FMOD_OPENSTATE state = FMOD_OPENSTATE_READY;
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_LOADING, state);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(FMOD_ERR_NOTREADY, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    FMOD_HoldLoads(true);
    Mix(16);
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_LOADING, state);
    FMOD_HoldLoads(false);
    Mix(16);
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_READY, state);
    broken->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_ERROR, state);
    sound->release();
    broken->release();
}

TEST_F(AudioKitChannels, AVoiceAtTheMixRateIsMixedSampleExactAndPanned)
{
    const std::vector<int16_t> samples = Sine(1, kRate, 2000);
    Files::Table()["fx"] = Wav(1, kRate, samples);
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_OFF);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel));
    channel->setCallback(&OnEnd);
    channel->setPan(0.5f);
    channel->setPaused(false);
    Mix(1024);
    ASSERT_EQ(2048u, g_Mixed.size());
    for (size_t frame = 0; frame < 1024; ++frame)
    {
        ASSERT_EQ(samples[frame] / 32768.0f * 0.5f, g_Mixed[frame * 2]) << frame;
        ASSERT_EQ(samples[frame] / 32768.0f, g_Mixed[frame * 2 + 1]) << frame;
    }
    EXPECT_TRUE(g_Ended.empty());
    Mix(1024);
    // It passed its end in that block: the end callback ran inside the update.
    EXPECT_EQ(std::vector<FMOD::Channel*>{channel}, g_Ended);
    int playing = -1;
    m_System->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
    sound->release();
}

TEST_F(AudioKitChannels, AHigherFrequencyIsResampledLinearly)
{
    Files::Table()["ramp"] = Wav(1, kRate, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000});
    FMOD::Sound* sound = Create("ramp", FMOD_CREATESAMPLE | FMOD_LOOP_OFF);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    channel->setFrequency(kRate * 1.5f);
    Mix(4);
    ASSERT_EQ(8u, g_Mixed.size());
    const float expected[] = {0.0f, 1500.0f, 3000.0f, 4500.0f};
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_NEAR(expected[frame] / 32768.0f, g_Mixed[frame * 2], 1e-6f) << frame;
    sound->release();
}

// One voice of a stereo sound looping over [loopStart, loopEnd] as the mix
// defines it, frame by frame: linear interpolation towards the next frame,
// which past the loop end is the loop start, and the position wrapped back
// by the loop's length once it passes the end.
std::vector<float> LoopedReference(const std::vector<int16_t>& samples, double loopStart, double loopEnd, double step,
                                   size_t frames)
{
    std::vector<float> out;
    double position = 0.0;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const size_t index = static_cast<size_t>(position);
        const size_t next = static_cast<double>(index + 1) > loopEnd ? static_cast<size_t>(loopStart) : index + 1;
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        for (size_t side = 0; side < 2; ++side)
        {
            const float a = samples[index * 2 + side] / 32768.0f;
            const float b = samples[next * 2 + side] / 32768.0f;
            out.push_back(a + (b - a) * fraction);
        }
        position += step;
        if (position > loopEnd)
            position = loopStart + std::fmod(position - loopEnd - 1.0, loopEnd - loopStart + 1.0);
    }
    return out;
}

TEST_F(AudioKitChannels, ALoopingVoiceWrapsAtItsLoopEndAtEveryPitch)
{
    const std::vector<int16_t> samples = Sine(2, 997, 200);
    Files::Table()["loop"] = Wav(2, kRate, samples);
    FMOD::Sound* sound = Create("loop", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    ASSERT_EQ(FMOD_OK, sound->setLoopPoints(20, FMOD_TIMEUNIT_PCM, 150, FMOD_TIMEUNIT_PCM));
    for (const float pitch : {1.0f, 0.61f, 1.37f, 2.9f, 12.5f})
    {
        g_Mixed.clear();
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        channel->setFrequency(kRate * pitch);
        Mix(1500);
        channel->stop();
        const double step = static_cast<double>(kRate * pitch) / kRate;
        const std::vector<float> expected = LoopedReference(samples, 20.0, 150.0, step, 1500);
        ASSERT_EQ(expected.size(), g_Mixed.size()) << pitch;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i], g_Mixed[i]) << "pitch " << pitch << ", sample " << i;
    }
    sound->release();
}

TEST_F(AudioKitChannels, DelaysOnTheDSPClockStartAndEndAVoice)
{
    Files::Table()["fx"] = Wav(1, kRate, std::vector<int16_t>(4096, 16384));
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    channel->setCallback(&OnEnd);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 100);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 300);
    Mix(512);
    ASSERT_EQ(1024u, g_Mixed.size());
    EXPECT_EQ(0.0f, g_Mixed[99 * 2]);
    EXPECT_EQ(0.5f, g_Mixed[100 * 2]);
    EXPECT_EQ(0.5f, g_Mixed[299 * 2]);
    EXPECT_EQ(0.0f, g_Mixed[300 * 2]);
    EXPECT_EQ(std::vector<FMOD::Channel*>{channel}, g_Ended);
    sound->release();
}

TEST_F(AudioKitChannels, StopRunsTheEndCallbackInsideIt)
{
    Files::Table()["fx"] = Wav(1, kRate, Sine(1, kRate, 64));
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    channel->setCallback(&OnEnd);
    Mix(256);
    EXPECT_TRUE(g_Ended.empty()) << "a looping voice does not end";
    channel->stop();
    EXPECT_EQ(std::vector<FMOD::Channel*>{channel}, g_Ended);
    sound->release();
}

TEST_F(AudioKitChannels, VoiceLimits)
{
    m_System->close();
    ASSERT_EQ(FMOD_OK, m_System->setSoftwareChannels(1));
    ASSERT_EQ(FMOD_OK, m_System->init(4, FMOD_INIT_NORMAL, nullptr));
    Files::Table()["fx"] = Wav(1, kRate, std::vector<int16_t>(4096, 8192));
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    std::vector<FMOD::Channel*> channels(4, nullptr);
    for (FMOD::Channel*& channel : channels)
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    FMOD::Channel* extra = nullptr;
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &extra));
    // With one real voice only the most important is heard; the others advance.
    channels[2]->setPriority(10);
    channels[3]->setVolume(0.5f);
    Mix(8);
    EXPECT_FLOAT_EQ(0.25f, g_Mixed[0]);
    unsigned int position = 0;
    channels[0]->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(8u, position);
    sound->release();
    int playing = -1;
    m_System->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing) << "releasing a sound ends its channels";
}
}  // namespace
