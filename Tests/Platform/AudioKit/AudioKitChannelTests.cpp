// The kit's sounds and channels: decoding within a file window, the open
// states of non-blocking opens, playback into the mix with resampling and
// pan, the end callback, and the virtual and real voice limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Tests/Platform/AudioKit/AudioKitTestMix.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"

namespace
{
using namespace AudioKitTestSounds;

// Interleaved stereo as the mix delivers it: frame f has its left sample at f * 2 and its right
// one at f * 2 + 1. It keeps growing, so a test clears it before the block it wants to index from
// 0.
std::vector<float> g_Mixed;
// One entry for each end callback, in order, so a channel that ended twice would show as a longer
// vector.
std::vector<FMOD::Channel*> g_Ended;

// Appends, so a test sees one run of samples however many calls an update splits its frames into.
void CaptureMix(const float* samples, unsigned int frames, int channels, int, void*)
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
    // Each test gets its own system with four channels, fed from the table of files in memory. The
    // two globals are emptied here because they outlive the fixture.
    void SetUp() override
    {
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        Files::Install(*m_System);
        ASSERT_EQ(FMOD_OK, m_System->init(4, FMOD_INIT_NORMAL, nullptr));
        FMOD_SetCaptureCallback(&CaptureMix, nullptr);
        g_Mixed.clear();
        g_Ended.clear();
    }
    void TearDown() override
    {
        // The capture callback and the hold on loads are set through free functions, not on the
        // system, so they have to be undone here or they would carry over into the next test.
        FMOD_SetCaptureCallback(nullptr, nullptr);
        FMOD_HoldLoads(false);
        m_System->release();
        Files::Table().clear();
    }

    // Offset and length of 0 stand for the whole file. A test of a failing open passes the error
    // it expects, and the sound returned is then checked to be null.
    FMOD::Sound* Create(const char* name, FMOD_MODE mode, unsigned int offset = 0, unsigned int length = 0,
                        FMOD_RESULT expected = FMOD_OK)
    {
        // The braces zero the fields that are not set below; cbsize has to hold the size of the
        // structure, which FMOD checks.
        FMOD_CREATESOUNDEXINFO exinfo{};
        exinfo.cbsize = sizeof(exinfo);
        exinfo.fileoffset = offset;
        exinfo.length = length;
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(expected, m_System->createSound(name, mode, &exinfo, &sound)) << name;
        return sound;
    }
    // Moves the clock by exactly the time the frames take at the mix rate, then lets update mix
    // what has come due. Mix(1024) thus adds 1024 frames, or 2048 floats, to g_Mixed.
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
    // 37 bytes in front of the sound and 50 behind it are not part of it, so the open works only
    // from the given offset, and an odd offset allows no assumption about alignment.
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
    // 300 frames of two channels make 600 samples; index 3 is the right side of frame 1.
    // Sixteen-bit values become floats by division by 32768.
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
    // Fewer than the 44 bytes of a plain WAV header, so the cut falls inside the header and not in
    // the samples.
    cut.resize(40);
    Files::Table()["cut"] = cut;
    EXPECT_EQ(nullptr, Create("cut", FMOD_CREATESAMPLE, 0, 0, FMOD_ERR_FORMAT));
    Files::Table()["bank"] = Wav(1, 8000, Sine(1, 8000, 100));
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    // The bytes are a good WAV file, but the caller names another type. The open has to fail and
    // not fall back on what the data look like.
    exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_FSB;
    FMOD::Sound* bank = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT, m_System->createSound("bank", FMOD_CREATESAMPLE, &exinfo, &bank));
    EXPECT_EQ(nullptr, bank);
}

TEST_F(AudioKitChannels, ANonBlockingOpenEndsInTheUpdateAfterIt)
{
    Files::Table()["fx"] = Wav(1, kRate, Sine(1, kRate, 64));
    // The marks of a WAV file with no chunks behind them: the start looks right, and the failure
    // comes only when the content is parsed.
    Files::Table()["broken"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_NONBLOCKING);
    FMOD::Sound* broken = Create("broken", FMOD_CREATESAMPLE | FMOD_NONBLOCKING);
    // Starts as READY so that the check for LOADING cannot pass on a variable the call left
    // untouched.
    FMOD_OPENSTATE state = FMOD_OPENSTATE_READY;
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_LOADING, state);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(FMOD_ERR_NOTREADY, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // Holding the loads makes the order certain: an update during the hold leaves the sound
    // loading, and the first one after it finishes the open. Without the hold the first check
    // would race with the load.
    FMOD_HoldLoads(true);
    Mix(16);
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_LOADING, state);
    FMOD_HoldLoads(false);
    Mix(16);
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(FMOD_OPENSTATE_READY, state);
    // The create call returned FMOD_OK for this sound too, so the open state is where its failure
    // shows. The object exists all the same and has to be released.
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
    // Started paused, so that the callback and the pan are in place before the first frame is
    // mixed.
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel));
    channel->setCallback(&OnEnd);
    channel->setPan(0.5f);
    channel->setPaused(false);
    Mix(1024);
    ASSERT_EQ(2048u, g_Mixed.size());
    for (size_t frame = 0; frame < 1024; ++frame)
    {
        // A pan of 0.5 to the right scales the left side by 1 - 0.5 and leaves the right at full
        // level. Dividing by 32768 and halving are exact in floating point, so the comparison
        // needs no tolerance.
        ASSERT_EQ(samples[frame] / 32768.0f * 0.5f, g_Mixed[frame * 2]) << frame;
        ASSERT_EQ(samples[frame] / 32768.0f, g_Mixed[frame * 2 + 1]) << frame;
    }
    EXPECT_TRUE(g_Ended.empty());
    // 976 of the 2000 frames are left, so this block of 1024 runs past the end.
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
    // Each mixed frame moves 1.5 frames through the sound, to positions 0, 1.5, 3 and 4.5. The
    // ramp rises by 1000 a frame, so position 1.5 lies halfway between 1000 and 2000 and gives
    // 1500.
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
// by the loop's length once it passes the end of the loop's last frame.
std::vector<float> LoopedReference(const std::vector<int16_t>& samples, double loopStart, double loopEnd, double step,
                                   size_t frames)
{
    std::vector<float> out;
    double position = 0.0;
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const size_t index = static_cast<size_t>(position);
        // With a loop end of 150, index 150 would have 151 as its neighbour; it takes the loop
        // start, 20, so the seam is interpolated like any other pair of frames.
        const size_t next = static_cast<double>(index + 1) > loopEnd ? static_cast<size_t>(loopStart) : index + 1;
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        for (size_t side = 0; side < 2; ++side)
        {
            const float a = samples[index * 2 + side] / 32768.0f;
            const float b = samples[next * 2 + side] / 32768.0f;
            out.push_back(a + (b - a) * fraction);
        }
        position += step;
        // Both ends belong to the loop, so 20 to 150 is 131 frames long. Position 151.4 becomes 20
        // + fmod(0.4, 131) = 20.4. The remainder also covers a step that overshoots by more than
        // one loop.
        if (position >= loopEnd + 1.0)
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
    // The pitches cross the loop end at different fractions, and 12.5 can land many frames beyond
    // it. Even at 0.61 the 1500 mixed frames cover 915 source frames, which is several turns of
    // the loop.
    for (const float pitch : {1.0f, 0.61f, 1.37f, 2.9f, 12.5f})
    {
        g_Mixed.clear();
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        channel->setFrequency(kRate * pitch);
        Mix(1500);
        channel->stop();
        // Starts from the same product that setFrequency was given, so the step carries the same
        // rounding. The samples are compared exactly, and a slightly different step would drift
        // apart from the mix.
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
    // A constant 16384 is 0.5 in the mix, so each frame shows plainly whether the voice was
    // sounding.
    Files::Table()["fx"] = Wav(1, kRate, std::vector<int16_t>(4096, 16384));
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    channel->setCallback(&OnEnd);
    // The clock value is 64 bits wide and passed as a high and a low half. The start is inclusive
    // and the end exclusive: frames 100 to 299 sound, 200 in all.
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 100);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 0, 300);
    Mix(512);
    ASSERT_EQ(1024u, g_Mixed.size());
    EXPECT_EQ(0.0f, g_Mixed[99 * 2]);
    EXPECT_EQ(0.5f, g_Mixed[100 * 2]);
    EXPECT_EQ(0.5f, g_Mixed[299 * 2]);
    EXPECT_EQ(0.0f, g_Mixed[300 * 2]);
    // The sound loops and would not end by itself, so this callback comes from the end delay.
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
    // The callback runs before stop returns, with no update in between, so code in a callback must
    // expect to be called from inside stop.
    channel->stop();
    EXPECT_EQ(std::vector<FMOD::Channel*>{channel}, g_Ended);
    sound->release();
}

TEST_F(AudioKitChannels, VoiceLimits)
{
    // The fixture has already initialised the system, and the number of real voices has to be set
    // before init, so it is closed and opened again.
    m_System->close();
    ASSERT_EQ(FMOD_OK, m_System->setSoftwareChannels(1));
    ASSERT_EQ(FMOD_OK, m_System->init(4, FMOD_INIT_NORMAL, nullptr));
    Files::Table()["fx"] = Wav(1, kRate, std::vector<int16_t>(4096, 8192));
    FMOD::Sound* sound = Create("fx", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    std::vector<FMOD::Channel*> channels(4, nullptr);
    for (FMOD::Channel*& channel : channels)
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    FMOD::Channel* extra = nullptr;
    // init was given four channels, and all four are playing at equal priority, so the fifth play
    // finds none to take.
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &extra));
    // With one real voice only the most important is heard; the others advance.
    channels[2]->setPriority(10);
    channels[3]->setVolume(0.5f);
    Mix(8);
    // 8192 is 0.25 in the mix, so this is one voice at full volume. Two full voices would give
    // 0.5, and the one at half volume alone 0.125. A lower priority number is the more important,
    // which puts channels[2] first.
    EXPECT_FLOAT_EQ(0.25f, g_Mixed[0]);
    unsigned int position = 0;
    // This channel was not heard, yet it moved on by the 8 frames mixed, so it would come back at
    // the right place.
    channels[0]->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(8u, position);
    sound->release();
    int playing = -1;
    m_System->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing) << "releasing a sound ends its channels";
}
// What one voice of the sound, made with the mode, mixes: it plays for
// before frames, is moved to restart (when given) and plays on for after.
std::vector<float> MixedVoice(FMOD::System& system, AudioKitTestClock& clock, const char* name, FMOD_MODE mode,
                              float pitch, int restart, unsigned int before, unsigned int after)
{
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, system.createSound(name, mode, &exinfo, &sound));
    // EXPECT_EQ does not leave the function, so a failed open is caught here before the null sound
    // is used. The empty result then fails the caller's checks.
    if (sound == nullptr)
        return {};
    if ((mode & FMOD_LOOP_NORMAL) != 0)
    {
        EXPECT_EQ(FMOD_OK, sound->setLoopPoints(20, FMOD_TIMEUNIT_PCM, 150, FMOD_TIMEUNIT_PCM));
    }
    g_Mixed.clear();
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(FMOD_OK, system.playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // This is an absolute rate that replaces the file's own: at pitch 1 a sound made at 997 Hz
    // moves one source frame for each mixed frame, like a sound made at the mix rate.
    channel->setFrequency(kRate * pitch);
    clock.Advance(static_cast<double>(before) / kRate);
    system.update();
    // A negative restart means no move; 0 would be a real move to the start. It falls between the
    // two updates, so the voice has already decoded up to another place when it is moved.
    if (restart >= 0)
    {
        EXPECT_EQ(FMOD_OK, channel->setPosition(static_cast<unsigned int>(restart), FMOD_TIMEUNIT_PCM));
    }
    clock.Advance(static_cast<double>(after) / kRate);
    system.update();
    // Releasing the sound ends its channel too, so the next call starts with nothing playing and
    // its mix holds one voice.
    sound->release();
    return g_Mixed;
}

TEST_F(AudioKitChannels, VoicesDecodingTheirOwnBytesMixAsTheDecodedSample)
{
    Files::Table()["wav"] = Wav(2, 997, Sine(2, 997, 200));
    Files::Table()["ogg"] = Vorbis(2, 997, Sine(2, 997, 200));
    Files::Table()["mp3"] = Mp3(2, 8000, Sine(2, 8000, 2304));
    ASSERT_FALSE(Files::Table()["mp3"].empty()) << "libsndfile writes MP3";
    struct Case
    {
        const char* name;
        FMOD_MODE mode;
        float pitch;
        int restart;
        // The largest difference allowed in a single sample. WAV has to match to the bit; the
        // lossy formats are given 1e-4.
        float tolerance;
    } const cases[] = {
        {"wav", FMOD_CREATECOMPRESSEDSAMPLE, 1.0f, -1, 0.0f},
        {"wav", FMOD_CREATECOMPRESSEDSAMPLE | FMOD_LOOP_NORMAL, 0.61f, -1, 0.0f},
        {"wav", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, 2.9f, 90, 0.0f},
        {"wav", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, 12.5f, 149, 0.0f},
        {"wav", FMOD_CREATESTREAM, 1.37f, 10, 0.0f},
        {"ogg", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, 1.37f, 30, 1e-4f},
        {"ogg", FMOD_CREATECOMPRESSEDSAMPLE, 0.5f, -1, 1e-4f},
        {"mp3", FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, 1.37f, 30, 1e-4f},
        {"mp3", FMOD_CREATECOMPRESSEDSAMPLE, 0.5f, -1, 1e-4f},
    };
    // The case that moves to 149 at pitch 12.5 starts one frame before the loop end, so its first
    // step, to 161.5, has to wrap at once after the move.
    for (const Case& test : cases)
    {
        // Only the loop flag is kept from the mode under test. The reference run is then the same
        // sound with the same loop, pitch and move, and differs only in being decoded whole when
        // it is opened.
        const FMOD_MODE loop = test.mode & FMOD_LOOP_NORMAL;
        const std::vector<float> expected =
            MixedVoice(*m_System, m_Clock, test.name, FMOD_CREATESAMPLE | loop, test.pitch, test.restart, 100, 1200);
        const std::vector<float> mixed =
            MixedVoice(*m_System, m_Clock, test.name, test.mode, test.pitch, test.restart, 100, 1200);
        ASSERT_EQ(expected.size(), mixed.size()) << test.name << " mode " << test.mode;
        float worst = 0.0f;
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::fabs(expected[i] - mixed[i]));
        EXPECT_LE(worst, test.tolerance) << test.name << " mode " << test.mode << " pitch " << test.pitch;
        // Two silent mixes would agree perfectly, so the voice must also be shown to be heard.
        EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0.1f) << test.name;
    }
}

TEST_F(AudioKitChannels, ACompressedSampleKeepsItsBytesAndEachVoiceDecodesAlone)
{
    Files::Table()["fx"] = Wav(1, kRate, Sine(1, kRate, 400));
    FMOD::Sound* sound = Create("fx", FMOD_CREATECOMPRESSEDSAMPLE);
    ASSERT_NE(nullptr, sound);
    // This mode keeps the file's bytes and no decoded samples. The length is known all the same
    // before anything has played.
    EXPECT_TRUE(sound->Samples().empty());
    EXPECT_FALSE(sound->Bytes().empty());
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(400u, length);
    FMOD::Channel* first = nullptr;
    FMOD::Channel* second = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &first));
    Mix(100);
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &second));
    // Drops the 100 frames the first voice played alone, so index 0 is the first frame that holds
    // both voices.
    g_Mixed.clear();
    Mix(50);
    // The two voices are 100 frames apart: each mixes its own position.
    const std::vector<int16_t> source = Sine(1, kRate, 400);
    // The first voice is at frame 100 + f while the second is at f, so the mix is the sum of those
    // two samples. A decoder shared between the voices would make one of them move the other.
    ASSERT_EQ(100u, g_Mixed.size());
    for (size_t frame = 0; frame < 50; ++frame)
        ASSERT_NEAR((source[100 + frame] + source[frame]) / 32768.0f, g_Mixed[frame * 2], 1e-6f) << frame;
    unsigned int position = 0;
    first->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(150u, position);
    second->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(50u, position);
    sound->release();
}

TEST_F(AudioKitChannels, AVoiceWhoseBytesEndBeforeTheirHeaderEndsThere)
{
    std::vector<unsigned char> wav = Wav(1, kRate, Sine(1, kRate, 600));
    wav.resize(wav.size() - 600);  // 300 frames are left of the 600 promised
    Files::Table()["short"] = wav;
    // Both modes decode while playing, so the open succeeds on the header's promise and the
    // missing bytes are met only in the middle of playback.
    for (const FMOD_MODE mode : {FMOD_CREATESTREAM, FMOD_CREATESTREAM | FMOD_LOOP_NORMAL})
    {
        g_Ended.clear();
        FMOD::Sound* sound = Create("short", mode);
        ASSERT_NE(nullptr, sound);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        channel->setCallback(&OnEnd);
        // 200 frames are still within the 300 that exist, so nothing may end yet. The next 2000 go
        // past both the real end and the promised one.
        Mix(200);
        EXPECT_TRUE(g_Ended.empty()) << mode;
        Mix(2000);
        if ((mode & FMOD_LOOP_NORMAL) == 0)
            EXPECT_EQ(1u, g_Ended.size()) << "a voice stops at the end of the bytes";
        else
            EXPECT_TRUE(g_Ended.empty()) << "a looping voice wraps at the end of the bytes";
        sound->release();
    }
}

TEST_F(AudioKitChannels, TrackerModulesRenderInStereoAndBrokenOnesAreFormatErrors)
{
    const struct
    {
        std::vector<unsigned char> bytes;
        FMOD_SOUND_TYPE type;
    } modules[] = {
        {Mod(), FMOD_SOUND_TYPE_MOD},
        {Xm(), FMOD_SOUND_TYPE_XM},
        {S3m(), FMOD_SOUND_TYPE_S3M},
        {It(), FMOD_SOUND_TYPE_IT},
    };
    // Each module is opened decoded whole and as a stream, since the two modes reach the renderer
    // by different ways and must agree on type, channels, rate and length.
    for (const auto& module : modules)
        for (const FMOD_MODE mode : {FMOD_CREATESAMPLE, FMOD_CREATESTREAM})
        {
            SCOPED_TRACE(testing::Message() << "type " << module.type << ", mode " << mode);
            Files::Table()["song"] = module.bytes;
            FMOD::Sound* sound = Create("song", mode);
            ASSERT_NE(nullptr, sound);
            FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
            int channels = 0;
            sound->getFormat(&type, nullptr, &channels, nullptr);
            EXPECT_EQ(module.type, type);
            EXPECT_EQ(2, channels);
            float frequency = 0.0f;
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
            EXPECT_EQ(static_cast<float>(kAudioKitTrackerRate), frequency);
            // A tick lasts 2.5 / 125 = 0.02 s and a row 6 ticks, so 64 rows take 64 * 6 * 0.02 =
            // 7.68 s. The check allows 100 frames either way.
            unsigned int length = 0;
            sound->getLength(&length, FMOD_TIMEUNIT_PCM);
            // One pattern of 64 rows at speed 6 and 125 beats per minute: 7.68 s.
            EXPECT_NEAR(7.68 * kAudioKitTrackerRate, length, 100.0);
            g_Mixed.clear();
            FMOD::Channel* channel = nullptr;
            ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
            Mix(4800);
            EXPECT_GT(*std::max_element(g_Mixed.begin(), g_Mixed.end()), 0.05f) << "the sample is heard";
            sound->release();
        }
    // The signature of an IT module and nothing after it.
    Files::Table()["broken"] = {'I', 'M', 'P', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    // The signature alone is enough to recognise the type but not to load it, and both modes have
    // to report that from the create call itself.
    EXPECT_EQ(nullptr, Create("broken", FMOD_CREATESAMPLE, 0, 0, FMOD_ERR_FORMAT));
    EXPECT_EQ(nullptr, Create("broken", FMOD_CREATESTREAM, 0, 0, FMOD_ERR_FORMAT));
}
}  // namespace

// 3D placement, computed inside update from listener 0.
namespace
{
// One row of the table below: what is set on the channel, then the gain, pan and Doppler factor
// expected from it. The rows are filled by position, so the order of the fields matters.
struct PlacementCase
{
    const char* name;
    FMOD_VECTOR position, velocity;
    // A panLevel of 0 is plain 2D and 1 is full 3D; values between blend the two. The spread is in
    // degrees, and pan2D is the pan that the 2D share uses.
    float panLevel, spread, pan2D;
    float gain, pan, doppler;
};

// Plain globals with no lock, which is enough only because the callback runs on the thread that
// calls update; the test checks exactly that through this id.
std::thread::id g_RolloffThread;
float g_RolloffDistance = -1.0f;
float QuarterRolloff(void*, float distance)
{
    g_RolloffThread = std::this_thread::get_id();
    g_RolloffDistance = distance;
    return 0.25f;
}
}  // namespace

TEST_F(AudioKitChannels, ThreeDChannelsArePlacedFromTheListener)
{
    // Worked for "half 3D": at distance 4 the rolloff is 1 / 4, so the gain is 1 + 0.5 * (0.25 -
    // 1) = 0.625 and the pan 0.5 * 0 + 0.5 * 1 = 0.5. For "approaching", 34 units a second towards
    // the listener give 340 / (340 - 34).
    const PlacementCase cases[] = {
        {"2D at a distance", {5, 0, 0}, {0, 0, 0}, 0.0f, 0.0f, -0.5f, 1.0f, -0.5f, 1.0f},
        {"to the right", {5, 0, 0}, {0, 0, 0}, 1.0f, 0.0f, 0.0f, 0.2f, 1.0f, 1.0f},
        {"to the left, spread", {-2, 0, 0}, {0, 0, 0}, 1.0f, 180.0f, 0.0f, 0.5f, -0.5f, 1.0f},
        {"half 3D", {4, 0, 0}, {0, 0, 0}, 0.5f, 0.0f, 0.0f, 0.625f, 0.5f, 1.0f},
        {"inside the minimum distance", {0, 0, 0.5f}, {0, 0, 0}, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {"approaching", {0, 0, 10}, {0, 0, -34}, 1.0f, 0.0f, 0.0f, 0.1f, 0.0f, 340.0f / 306.0f},
        {"receding", {0, 0, 10}, {0, 0, 34}, 1.0f, 0.0f, 0.0f, 0.1f, 0.0f, 340.0f / 374.0f},
    };
    Files::Table()["tone"] = Wav(1, kRate, Sine(1, kRate, 4800));
    FMOD::Sound* sound = Create("tone", FMOD_CREATESAMPLE | FMOD_3D | FMOD_LOOP_NORMAL);
    const FMOD_VECTOR origin{}, forward{0, 0, 1}, up{0, 1, 0};
    // The listener stands at the origin facing +z with +y up, which puts +x on its right; the
    // source at x = 5 therefore pans to 1 and the one at x = -2 to the left.
    m_System->set3DListenerAttributes(0, &origin, &origin, &forward, &up);
    for (const PlacementCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        channel->set3DMinMaxDistance(1.0f, 100.0f);
        channel->set3DAttributes(&test.position, &test.velocity);
        channel->set3DPanLevel(test.panLevel);
        channel->set3DSpread(test.spread);
        channel->setPan(test.pan2D);
        Mix(256);
        // The placement is worked out inside update, so these values are read after Mix; before it
        // they would not yet show the settings made above.
        EXPECT_NEAR(test.gain, channel->GetMixGain(), 1e-5f);
        EXPECT_NEAR(test.pan, channel->GetMixPan(), 1e-5f);
        EXPECT_NEAR(test.doppler, channel->GetDopplerFactor(), 1e-5f);
        // There are seven cases and four channels, so each channel is given back before the next
        // case.
        channel->stop();
    }
    sound->release();
}

TEST_F(AudioKitChannels, TheConeAndTheRolloffCallbackShapeTheGainOnTheMainThread)
{
    Files::Table()["tone"] = Wav(1, kRate, Sine(1, kRate, 4800));
    FMOD::Sound* sound = Create("tone", FMOD_CREATESAMPLE | FMOD_3D | FMOD_LOOP_NORMAL);
    const FMOD_VECTOR origin{}, forward{0, 0, 1}, up{0, 1, 0}, position{0, 0, 4};
    m_System->set3DListenerAttributes(0, &origin, &origin, &forward, &up);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    channel->set3DAttributes(&position, nullptr);
    channel->set3DPanLevel(1.0f);
    // The angles are full widths of the cone. The source at z = 4 has the listener towards -z; an
    // orientation of +x is 90 degrees off that, which doubles to 180 and reaches the outer angle,
    // hence 0.2. A zero orientation has no axis, and the cone then leaves the gain alone.
    channel->set3DConeSettings(90.0f, 180.0f, 0.2f);
    const struct
    {
        FMOD_VECTOR orientation;
        float cone;
    } cases[] = {{{0, 0, -1}, 1.0f}, {{0, 0, 1}, 0.2f}, {{1, 0, 0}, 0.2f}, {{0, 0, 0}, 1.0f}};
    m_System->set3DRolloffCallback(&QuarterRolloff);
    for (const auto& test : cases)
    {
        FMOD_VECTOR orientation = test.orientation;
        channel->set3DConeOrientation(&orientation);
        Mix(256);
        EXPECT_NEAR(0.25f * test.cone, channel->GetMixGain(), 1e-5f)
            << orientation.x << " " << orientation.y << " " << orientation.z;
    }
    EXPECT_EQ(std::this_thread::get_id(), g_RolloffThread);
    // The callback gets the plain distance from the source to the listener, 4 units, and its
    // result takes the place of the built-in curve.
    EXPECT_FLOAT_EQ(4.0f, g_RolloffDistance);
    m_System->set3DRolloffCallback(nullptr);
    channel->stop();
    sound->release();
}

// The placement Channel.h documents, computed plainly for one channel, so
// that an update placing several channels at once is checked against each
// alone.
namespace
{
struct ReferenceChannel
{
    FMOD_VECTOR position, velocity, orientation;
    // The cone's two angles are full widths in degrees with inside not above outside. The
    // initialisers below go by position, so a new field belongs at the end.
    float inside, outside, outsideVolume, dopplerLevel, panLevel, spread, pan2D;
};

struct ReferenceListener
{
    FMOD_VECTOR position, velocity, forward, up;
    float dopplerScale;
};

// A vector shorter than this counts as having no direction. It is also the smallest divisor the
// Doppler factor may use.
constexpr float kReferenceEpsilon = 0.00001f;

float Dot3(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
FMOD_VECTOR Minus(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Gives the zero vector for a length near 0 instead of dividing by it. Dot products with it are
// then 0, which the callers use as the sign that there is no direction.
FMOD_VECTOR UnitOrNone(const FMOD_VECTOR& v)
{
    const float length = std::sqrt(Dot3(v, v));
    return length > kReferenceEpsilon ? FMOD_VECTOR{v.x / length, v.y / length, v.z / length} : FMOD_VECTOR{};
}
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// 1 at distance 0 and 0.5 at distance 1, where the built-in curve is still 1, so the two rolloffs
// cannot be mistaken for each other.
float InverseRolloff(void*, float distance) { return 1.0f / (1.0f + distance); }

FMOD::Channel3DMix ReferencePlacement(const ReferenceChannel& channel, const ReferenceListener& listener,
                                      FMOD_3D_ROLLOFFCALLBACK rolloffCallback)
{
    const FMOD_VECTOR toListener = Minus(listener.position, channel.position);
    const float distance = std::sqrt(Dot3(toListener, toListener));
    // Has to stay equal to the minimum distance the test sets on its channels.
    const float minDistance = 1.0f;
    const float rolloff = Clamp01(rolloffCallback != nullptr ? rolloffCallback(nullptr, distance)
                                                             : minDistance / std::max(distance, minDistance));
    const FMOD_VECTOR axis = UnitOrNone(channel.orientation);
    const FMOD_VECTOR direction = UnitOrNone(toListener);
    float cone = 1.0f;
    // A channel without an orientation, or one standing at the listener, has no angle to measure
    // and keeps a cone of 1.
    if (Dot3(axis, axis) > 0.0f && Dot3(direction, direction) > 0.0f)
    {
        // Twice the angle off the axis, in degrees, to compare with full widths; 57.29577951 is
        // 180 / pi. The clamp matters because rounding can push the dot product just past 1, where
        // acos gives NaN.
        const float angle = 2.0f * std::acos(std::clamp(Dot3(axis, direction), -1.0f, 1.0f)) * 57.29577951f;
        // Testing the outer angle first keeps the division below from meeting 0: when both angles
        // are equal, as with 360 and 360, an angle that fails this test also fails the next.
        if (angle >= channel.outside)
            cone = channel.outsideVolume;
        else if (angle > channel.inside)
            cone =
                1.0f + (channel.outsideVolume - 1.0f) * (angle - channel.inside) / (channel.outside - channel.inside);
    }
    const FMOD_VECTOR& up = listener.up;
    const FMOD_VECTOR& forward = listener.forward;
    // The cross product of up and forward. With +y up, facing +z gives +x and facing +x gives -z.
    const FMOD_VECTOR right = UnitOrNone({up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                                          up.x * forward.y - up.y * forward.x});
    const FMOD_VECTOR toSource = UnitOrNone(Minus(channel.position, listener.position));
    // The spread narrows the pan towards the middle: 90 degrees leave 0.75 of it, 180 leave half
    // and 360 none.
    const float side = std::clamp(Dot3(right, toSource), -1.0f, 1.0f) * (1.0f - Clamp01(channel.spread / 360.0f));
    const float scale = channel.dopplerLevel * listener.dopplerScale;
    const float towards = 340.0f - Dot3(listener.velocity, direction) * scale;
    // The direction points from the source to the listener, so a source coming closer makes this
    // smaller and the factor larger. The third channel below closes in at about 383 a second,
    // doubled by the scale of 2; that would make the divisor negative, so the floor takes over and
    // the clamp holds the factor at 10.
    const float away = std::max(340.0f - Dot3(channel.velocity, direction) * scale, kReferenceEpsilon);
    const float doppler = std::clamp(towards / away, 0.1f, 10.0f);
    const float level = channel.panLevel;
    // panLevel blends each result with its 2D value: at 0 the gain is 1, the pan is pan2D and the
    // Doppler factor is 1, whatever the position.
    return {1.0f + level * (rolloff * cone - 1.0f),
            std::clamp((1.0f - level) * channel.pan2D + level * side, -1.0f, 1.0f), 1.0f + level * (doppler - 1.0f)};
}
}  // namespace

TEST_F(AudioKitChannels, ChannelsPlacedInOneUpdateEachGetTheirOwnPlacement)
{
    const ReferenceChannel channels[] = {
        // Between the cone's angles, spread, half 2D, its own Doppler level.
        {{3, 1, -2}, {5, 0, -3}, {0, 0, 1}, 60.0f, 200.0f, 0.3f, 1.5f, 0.8f, 90.0f, 0.4f},
        // At the listener: no direction, so no cone, side or Doppler.
        {{1, 0, 1}, {0, 0, 0}, {1, 0, 0}, 30.0f, 90.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f},
        // Far behind on the left, rushing in: the Doppler factor is held at 10.
        {{-20, 0, 15}, {300, 0, -240}, {0, 0, 0}, 360.0f, 360.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        // Above on the right, the cone turned away, an orientation not of unit length.
        {{4, 6, 1}, {0, -2, 0}, {1, 1, 0}, 30.0f, 90.0f, 0.5f, 1.0f, 0.5f, 30.0f, -1.0f},
    };
    // Facing +x, so the listener's right is −z.
    const ReferenceListener listener{{1, 0, 1}, {2, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2.0f};
    Files::Table()["tone"] = Wav(1, kRate, Sine(1, kRate, 4800));
    FMOD::Sound* sound = Create("tone", FMOD_CREATESAMPLE | FMOD_3D | FMOD_LOOP_NORMAL);
    m_System->set3DListenerAttributes(0, &listener.position, &listener.velocity, &listener.forward, &listener.up);
    // The first value is the Doppler scale, which the reference multiplies with each channel's own
    // level. The other two stay at 1 so that they change nothing.
    ASSERT_EQ(FMOD_OK, m_System->set3DSettings(listener.dopplerScale, 1.0f, 1.0f));
    // All four play at once, as many as the fixture's system has, so a value that leaked from one
    // channel to its neighbour would show.
    std::vector<FMOD::Channel*> played;
    for (const ReferenceChannel& each : channels)
    {
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        channel->set3DMinMaxDistance(1.0f, 100.0f);
        channel->set3DAttributes(&each.position, &each.velocity);
        FMOD_VECTOR orientation = each.orientation;
        channel->set3DConeOrientation(&orientation);
        channel->set3DConeSettings(each.inside, each.outside, each.outsideVolume);
        channel->set3DDopplerLevel(each.dopplerLevel);
        channel->set3DPanLevel(each.panLevel);
        channel->set3DSpread(each.spread);
        channel->setPan(each.pan2D);
        played.push_back(channel);
    }
    // The same channels go through both rolloffs without being set up again, so the second round
    // also shows that a change of callback reaches channels already playing.
    for (FMOD_3D_ROLLOFFCALLBACK rolloff : {FMOD_3D_ROLLOFFCALLBACK(nullptr), &InverseRolloff})
    {
        SCOPED_TRACE(rolloff != nullptr ? "the callback's rolloff" : "the minimum distance's rolloff");
        m_System->set3DRolloffCallback(rolloff);
        Mix(256);
        for (size_t i = 0; i < played.size(); ++i)
        {
            SCOPED_TRACE(i);
            const FMOD::Channel3DMix expected = ReferencePlacement(channels[i], listener, rolloff);
            EXPECT_NEAR(expected.gain, played[i]->GetMixGain(), 1e-5f);
            EXPECT_NEAR(expected.pan, played[i]->GetMixPan(), 1e-5f);
            EXPECT_NEAR(expected.doppler, played[i]->GetDopplerFactor(), 1e-5f);
        }
    }
    // The factor is not softened here because this channel is fully 3D; at a lower panLevel the
    // result would be blended back towards 1.
    EXPECT_FLOAT_EQ(10.0f, played[2]->GetDopplerFactor()) << "the rushing channel's factor is held";
    EXPECT_FLOAT_EQ(1.0f, played[1]->GetMixGain()) << "the channel at the listener is not attenuated";
    m_System->set3DRolloffCallback(nullptr);
    for (FMOD::Channel* channel : played)
        channel->stop();
    sound->release();
}

// A source moving between two updates glides to its new gain over one
// block, so no step is heard.
TEST_F(AudioKitChannels, ANewGainGlidesOverOneBlock)
{
    // A constant level of 0.5, so any change in the mix comes from the gain alone and not from the
    // sound.
    std::vector<int16_t> level(kRate, 16384);
    Files::Table()["dc"] = Wav(1, kRate, level);
    FMOD::Sound* sound = Create("dc", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
    // Brings the voice to its starting gain before the change, and is then thrown away.
    Mix(1024);
    g_Mixed.clear();
    channel->setVolume(0.5f);
    Mix(1024);
    ASSERT_EQ(2048u, g_Mixed.size());
    EXPECT_NEAR(0.5f, g_Mixed[0], 0.01f) << "the block starts at the old gain";
    EXPECT_NEAR(0.25f, g_Mixed[2046], 0.01f) << "and ends at the new one";
    // From 0.5 to 0.25 over 1024 frames is about 0.00024 a frame, well below the limit, while a
    // sudden change would be a step of 0.25.
    for (size_t frame = 1; frame < 1024; ++frame)
        ASSERT_LE(std::fabs(g_Mixed[frame * 2] - g_Mixed[frame * 2 - 2]), 0.001f) << frame;
    g_Mixed.clear();
    // The glide must be over after one block: this next one starts at the new gain, with a far
    // tighter tolerance.
    Mix(1024);
    EXPECT_NEAR(0.25f, g_Mixed[0], 1e-6f);
    channel->stop();
    sound->release();
}

// A generator: it ignores its input and fills the whole output. The length counts frames, so the
// buffer holds length * channels samples.
FMOD_RESULT WriteAHalf(FMOD_DSP_STATE*, float*, float* out, unsigned int length, int, int channels)
{
    std::fill(out, out + static_cast<size_t>(length) * static_cast<size_t>(channels), 0.5f);
    return FMOD_OK;
}

// A unit played as a channel is that channel's voice, panned and scaled as
// any; releasing the unit ends its channel first.
TEST_F(AudioKitChannels, AUnitPlaysAsAChannelUntilItIsReleased)
{
    FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription("Generator");
    description.read = &WriteAHalf;
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createDSP(&description, &unit));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playDSP(FMOD_CHANNEL_FREE, unit, true, &channel));
    channel->setCallback(&OnEnd);
    float frequency = 0.0f;
    channel->getFrequency(&frequency);
    // A unit has no file to take a rate from, so its channel reports the rate of the mix.
    EXPECT_EQ(static_cast<float>(kRate), frequency);
    Mix(256);
    EXPECT_EQ(0.0f, g_Mixed[0]) << "paused";
    g_Mixed.clear();
    channel->setPan(-1.0f);
    channel->setVolume(0.5f);
    channel->setPaused(false);
    Mix(256);
    ASSERT_EQ(512u, g_Mixed.size());
    // 0.5 from the unit times a volume of 0.5 is 0.25, and a pan of -1 leaves the left side whole
    // and silences the right.
    EXPECT_FLOAT_EQ(0.25f, g_Mixed[0]);
    EXPECT_EQ(0.0f, g_Mixed[1]);
    EXPECT_EQ(FMOD_OK, channel->setPosition(10, FMOD_TIMEUNIT_PCM)) << "no position to move";
    // Releases the unit while its channel still plays. The channel's end callback runs inside this
    // call, once, and the channel no longer counts as playing afterwards.
    unit->release();
    EXPECT_EQ(std::vector<FMOD::Channel*>{channel}, g_Ended);
    int playing = -1;
    m_System->getChannelsPlaying(&playing);
    EXPECT_EQ(0, playing);
}
