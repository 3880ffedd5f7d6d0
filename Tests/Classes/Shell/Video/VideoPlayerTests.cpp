// The shell's video player on llvmpipe with clips the tests encode: frames
// reach textures at the player's time and read back in the clip's colours,
// repeated requests at one time give the same texture, the end gives 0 and
// lets the frame go (and a cut clip's end says so), remote URLs play to
// views but not to textures, a refused certificate is named, seeks use
// whole seconds, and an audio route change resumes playback once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <png.h>

#include "Classes/Shell/App/FramePng.h"
#include "Classes/Shell/Video/VideoPlayer.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Media/AVAssetReader.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Classes/Shell/Video/VideoTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/VideoClipSupport.h"

namespace
{
// Follows a VideoPlayer through loading, playing and unloading under a clock the tests advance.
// loadVideo answers at once, but readiness and load errors arrive through the main queue, which
// must be pumped before playback is asked for. playToTexture then starts playback and prepares a
// reader, and each curFrameTexture call brings the texture up to the player's time. The texture
// cache counts, device limits, main queue and observers are shared by the process, so tests put
// back or release what they touch.
constexpr double kFrameSeconds = 0.1;

// The player is declared last and so destroyed first, while the delegate it points to, the clip
// and the clock still exist.
class VideoPlayerTest : public DisplayGLESTest
{
protected:
    void SetUp() override
    {
        // The base fixture brings up the graphics device, which must be there before a frame can
        // become a texture.
        DisplayGLESTest::SetUp();
        ASSERT_TRUE(m_Clip.Written());
        m_Player.delegate = &m_Delegate;
    }
    void TearDown() override
    {
        // Unloading lets the textures go while the device still exists; the base TearDown
        // therefore comes last.
        m_Player.unloadPlayer();
        ClearMainQueue();
        RemoveAllNotificationObservers();
        DisplayGLESTest::TearDown();
    }

    // A failed assertion here leaves only this helper, not the calling test, whose own checks then
    // fail in turn.
    void LoadUntilReady(VideoPlayer& player, const std::string& url)
    {
        ASSERT_TRUE(player.loadVideo(url));
        ASSERT_TRUE(PumpMainQueueUntil([&] { return player.readyToPlay(); })) << "the clip never became ready";
    }

    // The texture's pixel at (x, y), through a framebuffer it is attached to.
    Pixel TexturePixel(intptr_t texture, int x, int y)
    {
        GLuint framebuffer = 0;
        Dispatch().gl.glGenFramebuffers(1, &framebuffer);
        // Attaching through GL_FRAMEBUFFER acts on the draw binding, so the new framebuffer must
        // be bound for drawing first.
        Dispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
        Dispatch().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                             static_cast<GLuint>(texture), 0);
        const Pixel pixel = ReadPixel(framebuffer, x, y);
        uint32_t name = framebuffer;
        Dispatch().DeleteFramebuffer(name);
        return pixel;
    }

    void ExpectTextureColor(intptr_t texture, ClipColor color, const char* what)
    {
        ASSERT_NE(0, texture) << what;
        // Two opposite corners and an inner point of an 8 × 6 frame, so a partly filled texture
        // does not pass. The texture must be at least that large.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 5}, std::pair{3, 2}})
            ExpectPixelNear(Pixel{color.r, color.g, color.b, 255}, TexturePixel(texture, x, y), 0, what);
    }

    // Read in binary, so that the bytes a test serves over HTTP are exactly those on disk.
    std::string ClipFileBytes() const
    {
        std::ifstream in(m_Clip.Path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    ManualMediaClock m_Clock;
    // Four frames at 10 per second: red at 0.0 s, green at 0.1 s, blue at 0.2 s and grey at 0.3 s,
    // ending at 0.4 s.
    TemporaryClip m_Clip{ClipSpec{8, 6, 10, {kClipRed, kClipGreen, kClipBlue, kClipGrey}}};
    CountingVideoDelegate m_Delegate;
    VideoPlayer m_Player;
};
}  // namespace

TEST_F(VideoPlayerTest, LoadingAClipMakesThePlayerReadyOnceWithItsSizeAndDuration)
{
    EXPECT_FALSE(m_Player.playToTexture()) << "not ready yet";
    LoadUntilReady(m_Player, m_Clip.FileURL());
    EXPECT_EQ(1, m_Delegate.ready);
    EXPECT_EQ(8.0, m_Player.videoSize().width);
    EXPECT_EQ(6.0, m_Player.videoSize().height);
    // The tolerance allows the duration to be about a millisecond off.
    EXPECT_NEAR(0.4f, m_Player.durationSeconds(), 0.0011f);
    // Becoming ready does not start playback; that waits for a play or resume call.
    EXPECT_FALSE(m_Player.isPlaying());
    EXPECT_TRUE(AVAudioSessionIsActive());
    EXPECT_FALSE(m_Player.player()->AllowsExternalPlayback());
}

TEST_F(VideoPlayerTest, FramesReachTheTextureAtThePlayersTimeInTheClipsColours)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    ASSERT_TRUE(m_Player.hasReader());
    EXPECT_EQ(AVAssetReaderStatusReading, m_Player.readerStatus());
    EXPECT_EQ(0, m_Player.curFrameTexture()) << "player time 0 is the start time: nothing read yet";

    // The request takes the first frame later than the player's time.
    struct Step
    {
        double advance;
        ClipColor color;
        double frameTime;
    };
    // The player's time goes to 0.05, 0.15 and 0.25 s, and the next later frames are those at 0.1,
    // 0.2 and 0.3 s. Red, at 0.0 s, is never later than the player's time and so never shows.
    const Step steps[] = {{0.05, kClipGreen, 0.1}, {0.1, kClipBlue, 0.2}, {0.1, kClipGrey, 0.3}};
    for (const Step& step : steps)
    {
        m_Clock.Advance(step.advance);
        const intptr_t texture = m_Player.curFrameTexture();
        ExpectTextureColor(texture, step.color, "frame at the player's time");
        EXPECT_NEAR(step.frameTime, CMTimeGetSeconds(m_Player.lastFrameTimestamp()), 1e-9);
        EXPECT_EQ(8.0, m_Player.videoSize().width);
    }
}

TEST_F(VideoPlayerTest, RepeatedRequestsAtOneTimeGiveTheSameTextureWithoutReading)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(0.05);
    const intptr_t first = m_Player.curFrameTexture();
    ASSERT_NE(0, first);
    // Reading another sample would move this timestamp on, so its staying equal shows that the
    // texture was simply handed back.
    const CMTime read = m_Player.curFrameTimestamp();
    for (int again = 0; again < 3; ++again)
    {
        EXPECT_EQ(first, m_Player.curFrameTexture());
        EXPECT_EQ(read, m_Player.curFrameTimestamp()) << "no sample read";
    }
    // Four requests have left one texture alive, so repeats do not pile up objects.
    EXPECT_EQ(1, GetTextureCacheObjectCounts().textures);
}

TEST_F(VideoPlayerTest, RunningOutOfFramesGivesZeroAndReleasesTheFrame)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(0.05);
    ASSERT_NE(0, m_Player.curFrameTexture());
    // The time is now 1.05 s, beyond the last frame at 0.3 s, so this request reads to the end of
    // the clip.
    m_Clock.Advance(1.0);
    EXPECT_EQ(0, m_Player.curFrameTexture());
    EXPECT_FALSE(m_Player.hasSample());
    EXPECT_EQ(nullptr, m_Player.videoSampling().cvTextureCache);
    EXPECT_EQ(AVAssetReaderStatusCompleted, m_Player.readerStatus());
    // The cache goes along with the last texture and pixel buffer, without waiting for
    // unloadPlayer.
    const TextureCacheObjectCounts counts = GetTextureCacheObjectCounts();
    EXPECT_EQ(0, counts.textures);
    EXPECT_EQ(0, counts.pixelBuffers);
    EXPECT_EQ(0, counts.caches);
    // The clock moves on so that this is a request at a new time, not a repeat of the last one.
    m_Clock.Advance(0.1);
    EXPECT_EQ(0, m_Player.curFrameTexture()) << "and stays 0";

    // The delegate hears of the end through the main queue, so it has to be pumped before the
    // count can change.
    ASSERT_TRUE(PumpMainQueueUntil([&] { return m_Delegate.finished == 1; }));
    EXPECT_FALSE(m_Player.isPlaying());
}

TEST_F(VideoPlayerTest, UnloadingReleasesEverythingAndClearsTheState)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(0.05);
    ASSERT_NE(0, m_Player.curFrameTexture());
    // Unloaded in the middle of playback, while a frame is still held in a texture.
    m_Player.unloadPlayer();
    EXPECT_FALSE(m_Player.readyToPlay());
    EXPECT_FALSE(m_Player.hasReader());
    EXPECT_EQ(nullptr, m_Player.player());
    EXPECT_EQ(0.0, m_Player.videoSize().width);
    // An unloaded player can still be asked for a frame and answers 0.
    EXPECT_EQ(0, m_Player.curFrameTexture());
    EXPECT_EQ(0, GetTextureCacheObjectCounts().textures);
    EXPECT_EQ(0, GetTextureCacheObjectCounts().pixelBuffers);
}

TEST_F(VideoPlayerTest, SeekingToSecondsUsesAWholeSecondTimescale)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    // 2.7 s is rounded to the nearest whole second, giving value 3 at timescale 1; cutting the
    // fraction off would give 2. The target is not held to the clip's 0.4 s either.
    m_Player.seekTo(2.7f);
    // A seek sets both timestamps, the one read and the one shown, so they agree on where playback
    // stands.
    for (const CMTime& time : {m_Player.curFrameTimestamp(), m_Player.lastFrameTimestamp()})
    {
        EXPECT_EQ(1, time.timescale);
        EXPECT_EQ(3, time.value);
        EXPECT_TRUE(CMTimeIsValid(time));
    }
    EXPECT_DOUBLE_EQ(3.0, CMTimeGetSeconds(m_Player.player()->CurrentTime()));
    m_Player.rewind();
    EXPECT_EQ(0, m_Player.curFrameTimestamp().value);
    EXPECT_DOUBLE_EQ(0.0, CMTimeGetSeconds(m_Player.player()->CurrentTime()));
}

TEST_F(VideoPlayerTest, PauseAndResumeActOnlyOnAReadyPlayer)
{
    // With nothing loaded these calls do nothing, and the volume call reports that by returning
    // false.
    m_Player.pause();
    m_Player.resume();
    EXPECT_FALSE(m_Player.isPlaying());
    EXPECT_FALSE(m_Player.setAudioVolume(0.5f));
    LoadUntilReady(m_Player, m_Clip.FileURL());
    m_Player.resume();
    EXPECT_TRUE(m_Player.isPlaying());
    m_Player.pause();
    EXPECT_FALSE(m_Player.isPlaying());
    // True means that the player was ready, not that a track took the volume: the mix stays empty
    // here.
    EXPECT_TRUE(m_Player.setAudioVolume(0.5f));
    EXPECT_TRUE(m_Player.playerItem()->AudioMix().empty()) << "the clip has no audio track";
}

TEST_F(VideoPlayerTest, ARouteChangeResumesOncePerPlayerAndLaterStopsStay)
{
    VideoPlayer other;
    LoadUntilReady(m_Player, m_Clip.FileURL());
    LoadUntilReady(other, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    ASSERT_TRUE(other.playToTexture());
    m_Player.pause();
    other.pause();
    // A frame request alone does not undo a pause, so the later resume must come from the route
    // change.
    m_Player.curFrameTexture();
    EXPECT_FALSE(m_Player.isPlaying()) << "no route change yet";

    // The notification only sets a flag in each player. The player's next frame request resumes
    // playback and clears the flag.
    PostNotification(AVAudioSessionRouteChangeNotification, nullptr, nullptr);
    EXPECT_TRUE(m_Player.audioRouteChangeSeen());
    m_Player.curFrameTexture();
    EXPECT_TRUE(m_Player.isPlaying()) << "resumed after the route change";
    EXPECT_FALSE(m_Player.audioRouteChangeSeen());

    // The flag has been used up, so this pause holds through the next request.
    m_Player.pause();
    m_Clock.Advance(0.01);
    m_Player.curFrameTexture();
    EXPECT_FALSE(m_Player.isPlaying()) << "a later pause is not undone";

    // The other player saw the change too and answers it on its own request.
    EXPECT_TRUE(other.audioRouteChangeSeen());
    other.curFrameTexture();
    EXPECT_TRUE(other.isPlaying());
    other.unloadPlayer();
}

TEST_F(VideoPlayerTest, ARemoteClipPlaysToAViewButNotToATexture)
{
    // The same clip is served over HTTP, so the kind of URL is the only difference from the
    // texture tests.
    const std::string bytes = ClipFileBytes();
    LoopbackHTTPServer server;
    server.SetPage("/clip.mkv", LoopbackHTTPServer::Page(200, "video/x-matroska", bytes));
    const std::string url = server.URL("/clip.mkv");
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(url));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(m_Clip.FileURL()));

    LoadUntilReady(m_Player, url);
    VideoPlayerView view;
    ASSERT_TRUE(m_Player.playToView(&view));
    EXPECT_EQ(m_Player.player(), view.player());
    EXPECT_TRUE(m_Player.isPlaying());

    LogCapture log;
    // The call succeeds and only logs the missing reader, so its result does not tell a caller
    // that textures will follow.
    EXPECT_TRUE(m_Player.playToTexture());
    EXPECT_TRUE(log.Contains("[prepareReader]Error: non-file url. no video to texture.\n")) << log.Text();
    EXPECT_FALSE(m_Player.hasReader());
    m_Clock.Advance(0.05);
    EXPECT_EQ(0, m_Player.curFrameTexture());
}

TEST_F(VideoPlayerTest, AnHTTPSClipWhoseCertificateIsRefusedSaysSo)
{
    // The refused handshake closes the socket under the server, as the program ignores.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string bytes = ClipFileBytes();
    LoopbackHTTPServer server(LoopbackHTTPServer::Transport::TLS);
    server.SetPage("/clip.mkv", LoopbackHTTPServer::Page(200, "video/x-matroska", bytes));
    LogCapture log;
    // Accepting the URL says nothing about the connection; the refusal comes later, through the
    // log.
    ASSERT_TRUE(m_Player.loadVideo(server.URL("/clip.mkv")));
    ASSERT_TRUE(PumpMainQueueUntil([&] { return log.Contains("[prepareAsset]Error: "); })) << log.Text();
    const std::string text = log.Text();
    // Cut down to the one reported line, so that the word "certificate" elsewhere in the log
    // cannot satisfy the check.
    const std::string reported = text.substr(text.find("[prepareAsset]Error: "));
    EXPECT_NE(std::string::npos, reported.substr(0, reported.find('\n')).find("certificate")) << text;
    EXPECT_FALSE(m_Player.readyToPlay());
}

TEST_F(VideoPlayerTest, AClipCutShortReportsTheCutWhenItsFramesRunOut)
{
    TemporaryClip cut(TwoSecondClip());
    ASSERT_TRUE(cut.Written() && cut.CutTo(0.75));
    LoadUntilReady(m_Player, cut.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    LogCapture log;
    m_Clock.Advance(0.05);
    ASSERT_NE(0, m_Player.curFrameTexture());
    // The time is now 3.05 s, past both the break at 1.00 s and the claimed length of 2.00 s.
    m_Clock.Advance(3.0);
    EXPECT_EQ(0, m_Player.curFrameTexture());
    // Both endings give texture 0; the reader's status tells a broken clip from one that was read
    // through.
    EXPECT_EQ(AVAssetReaderStatusFailed, m_Player.readerStatus()) << "not the end of a whole clip";
    EXPECT_TRUE(log.Contains("[curFrameTexture]Error: the clip breaks off at 1.00 s of its 2.00 s")) << log.Text();
}

TEST_F(VideoPlayerTest, UnopenableClipsReportTheirErrorAndStayUnready)
{
    // These URLs are refused on the spot, whereas a missing file is accepted and fails only when
    // it is probed.
    EXPECT_FALSE(m_Player.loadVideo("ftp://127.0.0.1/clip.mkv")) << "no asset for another protocol";
    EXPECT_FALSE(m_Player.loadVideo(""));
    LogCapture log;
    ASSERT_TRUE(m_Player.loadVideo("file:///nonexistent/clip.mkv"));
    ASSERT_TRUE(PumpMainQueueUntil([&] { return log.Contains("[prepareAsset]Error: "); })) << log.Text();
    EXPECT_FALSE(m_Player.readyToPlay());
    EXPECT_EQ(0, m_Delegate.ready);
    EXPECT_FALSE(m_Player.playToTexture());
}

TEST_F(VideoPlayerTest, APlayerGoneBeforeItsClipLoadedIsLeftAlone)
{
    auto player = std::make_unique<VideoPlayer>();
    CountingVideoDelegate delegate;
    player->delegate = &delegate;
    ASSERT_TRUE(player->loadVideo(m_Clip.FileURL()));
    // Destroyed before the queue is drained, so the probe's answer cannot have been delivered yet.
    player.reset();
    // The probe still finishes and posts; nothing may reach the gone player.
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    // The answer is posted from another thread. The wait only looks at the queue without running
    // it, and the deadline keeps a lost answer from hanging the test.
    while (IsMainQueueEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(IsMainQueueEmpty()) << "the probe posted its answer";
    // Runs the posted answer now that its player is gone; the delegate, still alive, would count a
    // wrong call.
    DrainMainQueue();
    EXPECT_EQ(0, delegate.ready);
}

TEST_F(VideoPlayerTest, ASecondClipReusesThePlayerWithANewItem)
{
    TemporaryClip wide(ClipSpec{16, 4, 10, {kClipBlue, kClipRed}}, "wide.mkv");
    ASSERT_TRUE(wide.Written());
    LoadUntilReady(m_Player, m_Clip.FileURL());
    // Holding the first item keeps it alive, so the new one cannot take its address and pass for
    // it.
    const std::shared_ptr<AVPlayer> player = m_Player.player();
    const std::shared_ptr<AVPlayerItem> firstItem = m_Player.playerItem();
    ASSERT_TRUE(m_Player.loadVideo(wide.FileURL()));
    // The first clip already made the player ready, so readiness cannot show that the second has
    // loaded; the new width can.
    ASSERT_TRUE(PumpMainQueueUntil([&] { return m_Player.videoSize().width == 16.0; }));
    EXPECT_EQ(player, m_Player.player());
    EXPECT_NE(firstItem, m_Player.playerItem());
    EXPECT_EQ(m_Player.playerItem(), m_Player.player()->CurrentItem());
    EXPECT_NEAR(0.2f, m_Player.durationSeconds(), 0.0011f);

    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(0.05);
    const intptr_t texture = m_Player.curFrameTexture();
    ASSERT_NE(0, texture);
    // Column 15 lies outside the first clip's width of 8, so this pixel exists only if the texture
    // took the new size.
    ExpectPixelNear(Pixel{255, 0, 0, 255}, TexturePixel(texture, 15, 3), 0, "the new clip's second frame");
}

TEST_F(VideoPlayerTest, AClipLargerThanTheDevicesLargestTextureIsRefused)
{
    const int deviceMax = GetDeviceCaps().maxTextureSize;
    // One less than the clip's width of 8, so the width alone breaks the limit.
    GetDeviceCaps().maxTextureSize = 7;
    LogCapture log;
    ASSERT_TRUE(m_Player.loadVideo(m_Clip.FileURL()));
    const bool reported = PumpMainQueueUntil([&] { return log.Contains("[prepareAsset]Error: "); });
    // The shared limit is put back before any assertion, since a failed one would return early and
    // leave it at 7 for later tests.
    GetDeviceCaps().maxTextureSize = deviceMax;
    ASSERT_TRUE(reported);
    EXPECT_TRUE(log.Contains("[prepareAsset]Error: video size out of bounds\n")) << log.Text();
    EXPECT_FALSE(m_Player.readyToPlay());
}

TEST_F(VideoPlayerTest, TheVolumeGoesToEveryAudioTrackFromTheStart)
{
    ClipSpec spec{8, 6, 10, {kClipRed, kClipGreen}};
    spec.silentAudio = true;
    TemporaryClip withAudio(spec, "audio.mkv");
    ASSERT_TRUE(withAudio.Written());
    LoadUntilReady(m_Player, withAudio.FileURL());
    ASSERT_TRUE(m_Player.setAudioVolume(0.25f));
    const std::vector<AVAudioMixInputParameters>& mix = m_Player.playerItem()->AudioMix();
    // The clip has one audio track, and its entry takes effect from time zero, so no part plays at
    // another volume.
    ASSERT_EQ(1u, mix.size());
    EXPECT_EQ(2, mix[0].trackID);
    EXPECT_EQ(0.25f, mix[0].volume);
    EXPECT_EQ(CMTimeZero(), mix[0].atTime);
}

TEST_F(VideoPlayerTest, AFrameInATextureWrittenAsPNGShowsTheClipsColour)
{
    LoadUntilReady(m_Player, m_Clip.FileURL());
    ASSERT_TRUE(m_Player.playToTexture());
    // At 0.15 s the next later frame is the blue one at 0.2 s.
    m_Clock.Advance(0.15);
    const intptr_t texture = m_Player.curFrameTexture();
    ASSERT_NE(0, texture);

    // The whole texture, read back and written as the shell writes frames.
    constexpr int kWidth = 8;
    constexpr int kHeight = 6;
    GLuint framebuffer = 0;
    Dispatch().gl.glGenFramebuffers(1, &framebuffer);
    Dispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    Dispatch().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                         static_cast<GLuint>(texture), 0);
    // glReadPixels reads from the read binding, while the texture was attached through the draw
    // binding, so the framebuffer must be bound to both.
    Dispatch().BindFramebuffer(kGLReadFramebuffer, framebuffer);
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    Dispatch().gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t name = framebuffer;
    Dispatch().DeleteFramebuffer(name);
    const std::string path = testing::TempDir() + "video-frame.png";
    ASSERT_TRUE(WriteFramePng(path, kWidth, kHeight, rgba.data()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format is set after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it: 8 × 6 pixels of four bytes make 192.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> file(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, file.data(), 0, nullptr));
    // Removed before the comparisons, so a wrong pixel does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(static_cast<uint32_t>(kWidth), image.width);
    ASSERT_EQ(static_cast<uint32_t>(kHeight), image.height);
    // The frame is a single colour, so the comparison holds whichever way up the rows were
    // written.
    for (size_t at = 0; at < file.size(); at += 4)
    {
        ASSERT_EQ(kClipBlue.r, file[at]) << "pixel " << at / 4 << ": the frame after 0.15 s is the third";
        ASSERT_EQ(kClipBlue.g, file[at + 1]);
        ASSERT_EQ(kClipBlue.b, file[at + 2]);
        ASSERT_EQ(255, file[at + 3]);
    }
}
