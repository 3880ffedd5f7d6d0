// A WAV download from a server on 127.0.0.1 that sends it in slow chunks:
// a streamed clip starts playing from the bytes that have arrived, while
// the rest is still on its way, and is heard.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Runtime/Audio/HeardOutput.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
class ClipDownloads : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because Start works on what it prepares.
        AudioManagerTest::SetUp();
        Start();
    }

    ScopedTestURLSettings m_Settings;
    HeardOutput m_Heard;
};

TEST_F(ClipDownloads, AStreamedWavPlaysWhileItArrives)
{
    constexpr int kRate = 48000;
    // This is two seconds of stereo. Even at one byte a sample it would be 192000 bytes, several
    // times the piece of 32768 sent every 40 ms, so the download outlasts the start of playback.
    const std::vector<unsigned char> wav =
        AudioKitTestSounds::Wav(2, kRate, AudioKitTestSounds::Sine(2, kRate, kRate * 2));
    LoopbackHTTPServer server;
    LoopbackHTTPServer::Page page(200, "audio/wav", std::string(wav.begin(), wav.end()));
    page.pieceBytes = 32768;
    page.pieceDelay = std::chrono::milliseconds(40);
    server.SetPage("/sounds/tone.wav", page);
    WWWHolder download(WWW::Create(server.URL("/sounds/tone.wav").c_str(), nullptr, -1, {}));
    // Pumping stops as soon as the first piece has arrived, which holds the start of the file and
    // its first samples.
    ASSERT_TRUE(PumpConnectionsUntil([&] { return download->GetSize() >= 32768; }));
    // If the whole file were already here, the checks below would say nothing about streaming, so
    // the test ends instead.
    ASSERT_FALSE(download->IsDone()) << "the download is still arriving";

    AudioClip* clip = AudioClip::CreateFromWWW(download.get(), true, false, 0);
    ASSERT_NE(nullptr, clip) << testing::PrintToString(Errors());
    EXPECT_TRUE(clip->m_Sound.IsValid()) << "the stream starts from the bytes that arrived";
    EXPECT_EQ(clip, download->GetAudioClip());
    SoundChannel channel = clip->CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    // Clearing here limits the peak to the frame that follows.
    m_Heard.Clear();
    Frame(0.1);
    EXPECT_GT(m_Heard.Peak(), 0.1f) << "the tone is heard";
    EXPECT_FALSE(download->IsDone()) << "before the download ends";

    ASSERT_TRUE(PumpUntilDone(*download));
    EXPECT_EQ(wav.size(), download->GetSize());
    // The channel handle is dropped before the clip it plays is destroyed.
    channel = SoundChannel();
    DestroySingleObject(clip);
    // The download points back to its clip without keeping it alive, so the clip must clear that
    // pointer when it goes. The one reference left is the holder's.
    EXPECT_EQ(nullptr, download->GetAudioClip());
    EXPECT_EQ(1, download->GetRefCount()) << "the clip gave its reference back";
}
}  // namespace
