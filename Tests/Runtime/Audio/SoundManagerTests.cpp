// The sound manager over a running kit: shared and unique instances, the
// non-blocking loads it polls, disposal and release, the ring of stream
// instances, the channels' parameter buffer and their end, the main-thread
// rule and the loop watchdog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/ThreadId.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
using namespace AudioKitTestSounds;

// Drives a SoundManager through handles and channels, with the kit reading a generated WAV from an
// in-memory file table. Tests hold the kit's loads with FMOD_HoldLoads or make one kit call fail
// with FMOD_FailCall, then step time with SoundFrame and check the manager's loading, loaded,
// disposed and channel counts. Because the hold and the file table outlast a single test, TearDown
// resets both. Channel tests compare two views of a setting: the instance's parameter buffer and
// the kit channel it is sent to.
constexpr FMOD_MODE kSample = FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESAMPLE;
constexpr FMOD_MODE kStream = FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESTREAM;

class SoundManagerTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        Start();
        ASSERT_NE(nullptr, Sounds());
        Files::Install(*Manager().GetFMODSystem());
        Files::Table()["Data/sharedassets0.resource"] = Resource();
    }
    void TearDown() override
    {
        // Lifted before the base fixture tears down, because a failed ASSERT can leave a test with
        // loads still held, and closing the kit over a held load never finishes, as the watchdog
        // test shows.
        FMOD_HoldLoads(false);
        AudioManagerTest::TearDown();
        // Cleared last, so the files stay in the table while the base fixture tears down.
        Files::Table().clear();
    }

    // A resource file with a WAV after 16 bytes of something else.
    static std::vector<unsigned char> Resource()
    {
        std::vector<unsigned char> bytes(16, 0);
        const std::vector<unsigned char> wav = Wav(1, 44100, Sine(1, 44100, 2048));
        bytes.insert(bytes.end(), wav.begin(), wav.end());
        return bytes;
    }
    // The window starts after the 16 leading bytes and covers the rest, which is exactly the WAV.
    static StreamedResource Effect() { return {"Data/sharedassets0.resource", 16, Resource().size() - 16}; }
    SoundManager* Sounds() { return Manager().GetSoundManager(); }
    SoundHandle Load(FMOD_MODE mode, uint32_t flags = 0, bool unique = false)
    {
        return Sounds()->GetHandle(Effect(), 0, mode, flags, PPtr<SampleClip>(), unique);
    }
    // One frame: the kit's update (loads end, channels end) and the sound manager's.
    void SoundFrame()
    {
        // The kit goes first, so that a load it ends here is seen by the manager's poll in the
        // same frame.
        Frame(0.01);
        Sounds()->Update();
    }
};

TEST_F(SoundManagerTest, ABlockingLoadIsLoadedAndEveryClipGetsItsOwnInstance)
{
    SoundHandle first = Load(kSample);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(SoundHandle::kLoaded, SoundHandleAPI::GetLoadState(first));
    ASSERT_NE(nullptr, first->GetSound());
    unsigned int length = 0;
    first->GetSound()->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(2048u, length) << "the bank type was refused and the retry decoded the window";
    SoundHandle second = Load(kSample);
    EXPECT_NE(first.Get(), second.Get()) << "nothing sets the share flag";
    // Resource, mode and flags were the same in both calls, yet two instances are counted.
    EXPECT_EQ(2, Sounds()->LoadedCount());
    EXPECT_EQ(SoundHandle::kUnloaded, SoundHandleAPI::GetLoadState(SoundHandle()));
}

TEST_F(SoundManagerTest, AResourceThatCannotOpenGivesNoHandle)
{
    const SoundHandle handle =
        Sounds()->GetHandle({"Data/missing.resource", 0, 10}, 0, kSample, 0, PPtr<SampleClip>(), false);
    EXPECT_FALSE(handle.IsValid());
    ASSERT_EQ(1u, Errors().size());
    EXPECT_NE(std::string::npos,
              Errors()[0].find("Error: Cannot create FMOD::Sound instance for resource Data/missing.resource"));
    // The failed open is reported once and leaves no instance behind in the loaded count.
    EXPECT_EQ(0, Sounds()->LoadedCount());
}

TEST_F(SoundManagerTest, ReleasingTheLastHandleOfALoadingInstanceKeepsIt)
{
    // The hold pins the instance in its loading state, so the inner scope is certain to drop the
    // only handle in the middle of the load.
    FMOD_HoldLoads(true);
    {
        SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
        ASSERT_TRUE(handle.IsValid());
        EXPECT_EQ(SoundHandle::kLoadingBase, SoundHandleAPI::GetLoadState(handle));
    }
    SoundFrame();
    EXPECT_EQ(1, Sounds()->LoadingCount());
    EXPECT_EQ(0, Sounds()->DisposedCount());
    FMOD_HoldLoads(false);
    SoundFrame();
    EXPECT_EQ(1, Sounds()->LoadedCount()) << "loaded and kept until a later dispose";
}

TEST_F(SoundManagerTest, AnInstanceDisposedWhileLoadingIsReleasedOnceLoaded)
{
    FMOD_HoldLoads(true);
    SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
    // Disposal cuts the handles off at once, but the instance has to outlive the kit's pending
    // load. It therefore waits in the disposed count until the load has ended.
    handle->Dispose();
    EXPECT_FALSE(handle.IsValid());
    SoundFrame();
    EXPECT_EQ(1, Sounds()->DisposedCount()) << "still loading: kept";
    FMOD_HoldLoads(false);
    SoundFrame();
    SoundFrame();
    EXPECT_EQ(0, Sounds()->DisposedCount());
}

TEST_F(SoundManagerTest, PlayingADisposedSoundGivesNoChannel)
{
    SoundHandle handle = Load(kSample);
    // The raw pointer is taken before the disposal and a new handle is built from it afterwards,
    // so the play request does not depend on how disposal treats older handles. No frame runs in
    // between, which would give the manager a chance to release the instance.
    SoundHandle::Instance* instance = handle.Get();
    SoundHandle keep(instance);
    Sounds()->DisposeSound(*instance);
    SoundHandle caller(instance);
    EXPECT_FALSE(instance->CreateChannel(caller, false).IsValid());
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ("Error: Trying to play disposed sound!\n", Errors()[0]);
}

TEST_F(SoundManagerTest, AStreamPlayedThreeTimesMakesARingThatUnloadsAsOne)
{
    // With this flag each playback needs a stream instance of its own. The first play uses the
    // loaded one and the next two add one each, so three plays give three instances, and the
    // handle moves along to the newest.
    SoundHandle handle = Load(kStream, SoundHandle::kInstancePerPlayback);
    SoundHandle::Instance* first = handle.Get();
    SoundChannel channels[3];
    for (SoundChannel& channel : channels)
    {
        channel = handle.CreateChannel(false);
        ASSERT_TRUE(channel.IsValid());
    }
    EXPECT_EQ(3, Sounds()->LoadedCount());
    SoundHandle::Instance* last = handle.Get();
    EXPECT_NE(first, last);
    // The newest instance links back to the first, which closes the circle.
    EXPECT_EQ(first, last->NextInRing()) << "the handle ends on the last of one ring";
    // Starts from the middle instance to show that any member will do: all three are disposed and
    // their channels become invalid at once, while the release itself waits for the next frame.
    Sounds()->DynamicUnload(*first->NextInRing());
    EXPECT_EQ(3, Sounds()->DisposedCount());
    for (const SoundChannel& channel : channels)
        EXPECT_FALSE(channel.IsValid());
    SoundFrame();
    EXPECT_EQ(0, Sounds()->DisposedCount());
}

// Differs from a load whose handles were merely dropped, which is kept: here a playback was
// requested and then withdrawn, so once the load ends nothing is left to play. The instance goes
// even though the test still holds a handle, which becomes invalid.
TEST_F(SoundManagerTest, ALoadWhoseOnlyWaitingChannelWasStoppedIsDisposedOnceLoaded)
{
    FMOD_HoldLoads(true);
    SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    channel->Stop();
    EXPECT_TRUE(channel->WasStoppedBeforeStart());
    FMOD_HoldLoads(false);
    SoundFrame();
    EXPECT_FALSE(handle.IsValid());
    // Counts cannot offset one another here, so a sum of zero means the instance has left all
    // three states.
    EXPECT_EQ(0, Sounds()->LoadingCount() + Sounds()->LoadedCount() + Sounds()->DisposedCount());
    EXPECT_EQ(0, Sounds()->ChannelCount());
}

TEST_F(SoundManagerTest, AResourceWhoseOpenFailsIsFailedAndDisposedInOneUpdate)
{
    // A RIFF header with no chunks after it: the file is found, but there is no format or data to
    // decode.
    Files::Table()["Data/broken.resource"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // A non-blocking request returns a valid handle even for this file, since the failure only
    // comes to light when the manager polls the load.
    SoundHandle handle = Sounds()->GetHandle({"Data/broken.resource", 0, 12}, 0, kSample | FMOD_NONBLOCKING, 0,
                                             PPtr<SampleClip>(), false);
    ASSERT_TRUE(handle.IsValid());
    SoundFrame();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(0, Sounds()->LoadingCount() + Sounds()->LoadedCount() + Sounds()->DisposedCount());
}

TEST_F(SoundManagerTest, FlushingNothingLeavesTheKitAlone)
{
    // Time is moved on without a frame, so a kit update made inside the flush would show up as a
    // changed DSP clock.
    m_Clock.Advance(0.5);
    unsigned int hi = 0, before = 0, after = 0;
    Manager().GetFMODSystem()->getDSPClock(&hi, &before);
    Sounds()->FlushDisposedSounds();
    Manager().GetFMODSystem()->getDSPClock(&hi, &after);
    EXPECT_EQ(before, after);
}

TEST_F(SoundManagerTest, ADeferredStartIsRetriedUntilItPlays)
{
    SoundHandle handle = Load(kSample);
    // Only the next start is refused, and with the error that means try again later. The caller
    // still gets a valid channel, which has no kit channel behind it until a retry succeeds.
    FMOD_FailCall(FMOD_KITCALL::System_playSound, 1, FMOD_ERR_NOTREADY);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_EQ(nullptr, channel->GetFMODChannel());
    ASSERT_EQ(1u, Warnings().size());
    EXPECT_EQ("Streaming system overload -- deferring playback. FMOD Error: " +
                  std::string(FMOD_ErrorString(FMOD_ERR_NOTREADY)),
              Warnings()[0]);
    // The retry meets a different error, to show that a pending start survives that too. The frame
    // after it has no failure planted and plays.
    FMOD_FailCall(FMOD_KITCALL::System_playSound, 1, FMOD_ERR_INTERNAL);
    SoundFrame();
    EXPECT_EQ(nullptr, channel->GetFMODChannel()) << "a failed retry stays pending";
    SoundFrame();
    ASSERT_NE(nullptr, channel->GetFMODChannel());
    EXPECT_EQ(1, Sounds()->LoadedCount());
}

TEST_F(SoundManagerTest, SettingsBufferedDuringALoadReachTheKitChannel)
{
    // The held load leaves the channel without a kit channel, so the setters can only record their
    // values and still answer FMOD_OK.
    FMOD_HoldLoads(true);
    SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
    SoundChannel channel = handle.CreateChannel(false);
    const FMOD_VECTOR position{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(FMOD_OK, channel->setPan(0.3f));
    EXPECT_EQ(FMOD_OK, channel->setMute(true));
    EXPECT_EQ(FMOD_OK, channel->set3DAttributes(&position, nullptr));
    EXPECT_EQ(FMOD_OK, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4410));
    bool playing = true;
    EXPECT_EQ(FMOD_OK, channel->isPlaying(&playing));
    EXPECT_FALSE(playing);
    // Seeded with values that differ from the expected 0 and 4410, so a getter that wrote nothing
    // would be noticed. The answer comes from the buffer, as no kit channel exists yet.
    unsigned int hi = 1, lo = 0;
    EXPECT_EQ(FMOD_OK, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(4410u, lo);
    EXPECT_TRUE(channel->GetBuffer().anyChanged);
    FMOD_HoldLoads(false);
    SoundFrame();
    FMOD::Channel* kit = channel->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    bool mute = false;
    float pan = 0.0f;
    FMOD_VECTOR applied{};
    kit->getMute(&mute);
    kit->getPan(&pan);
    kit->get3DAttributes(&applied, nullptr);
    EXPECT_TRUE(mute);
    EXPECT_FLOAT_EQ(0.3f, pan);
    EXPECT_EQ(3.0f, applied.z);
    // Sending the buffer also clears its change marks; otherwise the same values would count as
    // pending again.
    EXPECT_FALSE(channel->GetBuffer().anyChanged);
    EXPECT_FALSE(channel->GetBuffer().muteChanged || channel->GetBuffer().panChanged ||
                 channel->GetBuffer().posChanged);
}

// A 3D update's placement in one call: buffered during a load like the
// single settings, sent at once to a kit channel, and only the reverb's
// Room of the channel's properties replaced.
TEST_F(SoundManagerTest, APlacementIsBufferedThenSentWithTheOtherReverbPropertiesKept)
{
    FMOD_HoldLoads(true);
    SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
    SoundChannel channel = handle.CreateChannel(false);
    // Set before the placement, which carries a room but no other reverb property. The merge must
    // give Room -2000 beside the earlier Direct -300 and Flags 2.
    FMOD_REVERB_CHANNELPROPERTIES reverb{};
    reverb.Direct = -300;
    reverb.Flags = 2;
    EXPECT_EQ(FMOD_OK, channel->setReverbProperties(&reverb));
    SoundChannelInstance::Placement3D placement;
    placement.position = {1.0f, 2.0f, 3.0f};
    placement.velocity = {4.0f, 5.0f, 6.0f};
    placement.orientation = {0.0f, 0.0f, 1.0f};
    placement.heard = true;
    placement.panLevel = 0.75f;
    placement.room = -2000;
    placement.spreads = true;
    placement.spread = 90.0f;
    EXPECT_EQ(FMOD_OK, channel->Set3DPlacement(placement));
    // A reference, not a copy, so the later checks on it see the buffer's state after the send.
    const SoundChannelInstance::ParameterBuffer& buffer = channel->GetBuffer();
    EXPECT_TRUE(buffer.anyChanged);
    EXPECT_TRUE(buffer.posChanged && buffer.velChanged && buffer.orientationChanged);
    EXPECT_TRUE(buffer.panlevelChanged && buffer.reverbChanged && buffer.spreadChanged);
    EXPECT_EQ(-2000, buffer.reverbproperties.Room);
    EXPECT_EQ(-300, buffer.reverbproperties.Direct);
    EXPECT_EQ(90.0f, buffer.spread);

    FMOD_HoldLoads(false);
    SoundFrame();
    FMOD::Channel* kit = channel->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    FMOD_VECTOR position{}, velocity{};
    kit->get3DAttributes(&position, &velocity);
    EXPECT_EQ(3.0f, position.z);
    EXPECT_EQ(6.0f, velocity.z);
    float level = 0.0f;
    kit->get3DPanLevel(&level);
    EXPECT_EQ(0.75f, level);
    FMOD_REVERB_CHANNELPROPERTIES sent{};
    kit->getReverbProperties(&sent);
    EXPECT_EQ(-2000, sent.Room);
    EXPECT_EQ(-300, sent.Direct);
    EXPECT_EQ(2u, sent.Flags);
    EXPECT_FALSE(buffer.anyChanged);

    // Without a listener only the position, velocity and orientation move.
    SoundChannelInstance::Placement3D unheard;
    // Only the position is filled in. Velocity goes from 6 to its default 0 because it is sent
    // regardless, while the level stays 0.75 and Room stays -2000 because heard was not set.
    unheard.position = {7.0f, 8.0f, 9.0f};
    EXPECT_EQ(FMOD_OK, channel->Set3DPlacement(unheard));
    kit->get3DAttributes(&position, &velocity);
    EXPECT_EQ(9.0f, position.z);
    EXPECT_EQ(0.0f, velocity.z);
    kit->get3DPanLevel(&level);
    EXPECT_EQ(0.75f, level);
    kit->getReverbProperties(&sent);
    EXPECT_EQ(-2000, sent.Room);

    // A playing channel gets the level clamped; the room replaces the kit's Room only.
    sent.Direct = -500;
    // Written straight to the kit channel, behind the instance's back, so the buffer still holds
    // Direct -300. Ending with -500 proves that the room is merged into the kit's current
    // properties and not into the buffered ones.
    kit->setReverbProperties(&sent);
    placement.panLevel = 1.5f;
    placement.room = -100;
    EXPECT_EQ(FMOD_OK, channel->Set3DPlacement(placement));
    kit->get3DPanLevel(&level);
    EXPECT_EQ(1.0f, level);
    // The buffer keeps the 1.5 that was asked for, while the kit channel reports 1.
    EXPECT_EQ(1.5f, buffer.panlevel);
    kit->getReverbProperties(&sent);
    EXPECT_EQ(-100, sent.Room);
    EXPECT_EQ(-500, sent.Direct);
    EXPECT_FALSE(buffer.posChanged || buffer.panlevelChanged || buffer.reverbChanged || buffer.spreadChanged);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundManagerTest, APlayingChannelSendsItsSettingsAtOnce)
{
    SoundHandle handle = Load(kSample);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_NE(nullptr, channel->GetFMODChannel());
    EXPECT_EQ(FMOD_OK, channel->set3DPanLevel(1.5f));
    float level = 0.0f;
    channel->GetFMODChannel()->get3DPanLevel(&level);
    EXPECT_EQ(1.0f, level);
    EXPECT_EQ(1.5f, channel->GetBuffer().panlevel);
    EXPECT_FALSE(channel->GetBuffer().panlevelChanged);

    // A position the kit is not ready to take is no error for the caller: the call answers
    // FMOD_OK, the change stays marked in the buffer, and the next frame sends it again.
    FMOD_FailCall(FMOD_KITCALL::Channel_setPosition, 1, FMOD_ERR_NOTREADY);
    EXPECT_EQ(FMOD_OK, channel->SetPositionPCM(1000));
    EXPECT_TRUE(channel->GetBuffer().positionPcmChanged);
    SoundFrame();
    unsigned int position = 0;
    channel->GetFMODChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    // Not an exact match, because playback may have moved on from frame 1000 by the time it is
    // read.
    EXPECT_GE(position, 1000u);
    EXPECT_FALSE(channel->GetBuffer().positionPcmChanged);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundManagerTest, StoppingAPlayingChannelDestroysItAndNullsItsHandles)
{
    SoundHandle handle = Load(kSample);
    SoundChannel channel = handle.CreateChannel(false);
    // A second handle shows that the end of the instance reaches handles other than the one used
    // to stop it.
    SoundChannel copy = channel;
    channel->m_Flags = SoundChannelInstance::kOneShot;
    channel->Stop();
    EXPECT_FALSE(channel.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(0, Sounds()->ChannelCount());
}

TEST_F(SoundManagerTest, TheEndCallbackLeavesAChannelOfAnotherTypeAlone)
{
    SoundHandle handle = Load(kSample);
    SoundChannel channel = handle.CreateChannel(false);
    FMOD::Channel* kit = channel->GetFMODChannel();
    // The kit channel's user data is a tagged record, and this one carries the tag of a sound
    // instance. The end callback has to check the tag before it treats the record as a channel.
    // The record is a local that the kit knows by pointer, so it must live until the stop below.
    SoundUserData foreign = SoundUserDataGeneric::Make(handle.Get());
    kit->setUserData(&foreign);
    kit->stop();
    EXPECT_TRUE(channel.IsValid()) << "the record was a sound instance's";
    EXPECT_NE(SoundUserDataGeneric::GetTypeTag<SoundHandle::Instance>(),
              SoundUserDataGeneric::GetTypeTag<SoundChannelInstance>());
    // The kit channel is gone; the instance ends with its sound.
    channel->SetFMODChannel(nullptr);
}

TEST_F(SoundManagerTest, OffTheMainThreadNothingHappens)
{
    RecordMainThreadID();
    SoundHandle handle = Load(kSample);
    auto offThread = [&] {
        SoundChannel result;
        // Joined before the result is read, so the two threads never touch it at the same time.
        std::thread([&] { result = handle.CreateChannel(false); }).join();
        return result.IsValid();
    };
    // In a debug build the call must end the process, which GoogleTest runs as a child. With
    // NDEBUG the statement simply runs here, and the channel must come back invalid.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(offThread()), "");
}

TEST_F(SoundManagerTest, TheWatchdogEndsALoopThatNeverFinishes)
{
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // which suits a process that may already have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The held load can never end, so closing the kit waits on it until the watchdog exits with
    // code 1. The hold, the removed hook and the redirected output change only the child process.
    EXPECT_EXIT(
        {
            // The watchdog prints to the console (standard output, past the log
            // capture's hook); the death test reads standard error.
            SetConsoleOutputHook(nullptr);
            dup2(2, 1);
            FMOD_HoldLoads(true);
            SoundHandle handle = Load(kSample | FMOD_NONBLOCKING);
            Manager().CloseFMOD();
        },
        testing::ExitedWithCode(1), "Stuck in loop at Runtime/Audio/sound/SoundManager.cpp line [0-9]+");
}
}  // namespace
