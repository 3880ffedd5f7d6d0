// The media layer's decoding: a clip made by the test decodes to its known
// colours at its frame times, from a file and from memory; pictures beyond
// the size limit, URLs of other protocols and broken bytes are refused
// without harm, a cut file and a refused certificate say so, and FFmpeg's
// own lines go through the engine's log; media times compare exactly across
// timescales.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Platform/Media/MediaDecoder.h"
#include "Platform/Media/CMTime.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/VideoClipSupport.h"

namespace
{

// What the work writes to standard error itself, past the engine's hooks.
std::string StandardErrorDuring(const std::function<void()>& work)
{
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string path = std::filesystem::temp_directory_path() / ("media-stderr-" + std::to_string(getpid()));
    const int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    const int saved = dup(STDERR_FILENO);
    // Descriptor 2 itself is redirected, so output that C libraries write past the C++ streams is
    // caught too. It applies to the whole process until the saved copy is put back.
    dup2(file, STDERR_FILENO);
    work();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    std::ifstream written(path);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

// The frames are a tenth of a second apart, so the clip lasts 0.4 s and frame 2, the blue one,
// starts at 0.2 s.
ClipSpec FourFrames() { return ClipSpec{8, 6, 10, {kClipRed, kClipGreen, kClipBlue, kClipGrey}}; }

// Every pixel is compared exactly, in the byte order blue, green, red, alpha, with alpha fully
// opaque. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectFlat(const MediaFrame& frame, ClipColor color, size_t index)
{
    ASSERT_EQ(8u * 6u * 4u, frame.bgra.size());
    for (size_t at = 0; at < frame.bgra.size(); at += 4)
    {
        ASSERT_EQ(color.b, frame.bgra[at]) << "frame " << index << " byte " << at;
        ASSERT_EQ(color.g, frame.bgra[at + 1]) << "frame " << index;
        ASSERT_EQ(color.r, frame.bgra[at + 2]) << "frame " << index;
        ASSERT_EQ(255, frame.bgra[at + 3]) << "frame " << index;
    }
}

// The decoder must be freshly opened: the checks start at the first frame and read through to the
// end.
void ExpectDecodesFourFrames(MediaDecoder& decoder)
{
    const ClipSpec spec = FourFrames();
    EXPECT_EQ(8u, decoder.VideoWidth());
    EXPECT_EQ(6u, decoder.VideoHeight());
    ASSERT_EQ(1u, decoder.Tracks().size());
    EXPECT_EQ(MediaTrackKind::kVideo, decoder.Tracks()[0].kind);
    EXPECT_EQ(1, decoder.Tracks()[0].trackID);
    ASSERT_TRUE(CMTimeIsValid(decoder.Duration()));
    // The duration may be off by about a millisecond, whereas the frame times below must match to
    // a billionth of a second.
    EXPECT_NEAR(0.4, CMTimeGetSeconds(decoder.Duration()), 0.0011);
    MediaFrame frame;
    for (size_t index = 0; index < spec.frames.size(); ++index)
    {
        ASSERT_TRUE(decoder.ReadFrame(frame)) << index;
        EXPECT_NEAR(index / 10.0, CMTimeGetSeconds(frame.presentationTime), 1e-9);
        ExpectFlat(frame, spec.frames[index], index);
    }
    // ReadFrame returns false both at the end and on failure; only the error text tells them
    // apart, and it stays empty at the end.
    std::string error;
    EXPECT_FALSE(decoder.ReadFrame(frame, &error));
    EXPECT_EQ("", error) << "the end is not an error";
    EXPECT_FALSE(decoder.ReadFrame(frame)) << "and stays the end";
}
}  // namespace

TEST(MediaDecoder, AClipFromAFileDecodesToItsColoursAtItsFrameTimes)
{
    TemporaryClip clip(FourFrames());
    ASSERT_TRUE(clip.Written());
    // The plain path and the file URL must open the same clip with the same result.
    for (const std::string& url : {clip.Path(), clip.FileURL()})
    {
        std::string error;
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(url, MediaLimits{}, &error);
        ASSERT_NE(nullptr, decoder) << url << ": " << error;
        ExpectDecodesFourFrames(*decoder);
    }
}

TEST(MediaDecoder, AClipInMemoryDecodesLikeTheFile)
{
    // The vector is declared before the decoder and therefore outlives it, so the memory stays
    // valid while frames are read.
    const std::vector<uint8_t> bytes = FlatColorClipBytes(FourFrames());
    ASSERT_FALSE(bytes.empty());
    std::string error;
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenMemory(bytes.data(), bytes.size(), MediaLimits{}, &error);
    ASSERT_NE(nullptr, decoder) << error;
    ExpectDecodesFourFrames(*decoder);
}

TEST(MediaDecoder, SeekingSkipsToTheFrameAtTheTime)
{
    TemporaryClip clip(FourFrames());
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(clip.Path(), MediaLimits{}, nullptr);
    ASSERT_NE(nullptr, decoder);
    // 2/10 s is exactly the start of the third frame, so the next read must return that frame, not
    // an earlier one to decode from nor the one after.
    ASSERT_TRUE(decoder->SeekTo(CMTimeMake(2, 10)));
    MediaFrame frame;
    ASSERT_TRUE(decoder->ReadFrame(frame));
    EXPECT_NEAR(0.2, CMTimeGetSeconds(frame.presentationTime), 1e-9);
    ExpectFlat(frame, kClipBlue, 2);
}

TEST(MediaDecoder, APictureLargerThanTheLimitIsRefused)
{
    TemporaryClip clip(FourFrames());
    struct Case
    {
        uint32_t maxDimension;
        bool opens;
    };
    // The clip is 8 x 6. A limit of 8 still admits it, 7 fits the height but not the width, 5 fits
    // neither, and 0 refuses everything instead of meaning no limit.
    const Case cases[] = {{8, true}, {7, false}, {5, false}, {0, false}};
    for (const Case& c : cases)
    {
        std::string error;
        MediaLimits limits;
        limits.maxDimension = c.maxDimension;
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(clip.Path(), limits, &error);
        EXPECT_EQ(c.opens, decoder != nullptr) << "limit " << c.maxDimension;
        if (!c.opens)
        {
            EXPECT_EQ("video size out of bounds", error);
        }
    }
}

TEST(MediaDecoder, OnlyFileAndWebURLsOpen)
{
    struct Case
    {
        const char* url;
        bool allowed;
        bool file;
    };
    // The scheme is matched without regard to case, and a bare path counts as a file. FFmpeg has
    // protocols of its own for pipe, concat, data and tcp, so these must be stopped before a URL
    // reaches it.
    const Case cases[] = {
        {"/tmp/a.mkv", true, true},          {"file:///tmp/a.mkv", true, true}, {"FILE:/tmp/a.mkv", true, true},
        {"http://127.0.0.1/a", true, false}, {"https://host/a", true, false},   {"ftp://host/a", false, false},
        {"pipe:0", false, false},            {"concat:/a|/b", false, false},    {"data:,abc", false, false},
        {"tcp://127.0.0.1:9", false, false}, {"", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.allowed, MediaURLSchemeAllowed(c.url)) << c.url;
        EXPECT_EQ(c.file, MediaURLIsFile(c.url)) << c.url;
        // Only refused URLs are passed to OpenURL; the allowed ones are checked by scheme alone,
        // so the test needs neither those files nor a network.
        if (!c.allowed)
        {
            std::string error;
            EXPECT_EQ(nullptr, MediaDecoder::OpenURL(c.url, MediaLimits{}, &error)) << c.url;
            EXPECT_EQ("unsupported URL scheme", error);
        }
    }
}

TEST(MediaDecoder, TruncatedAndCorruptedClipsEndSafely)
{
    const std::vector<uint8_t> bytes = FlatColorClipBytes(FourFrames());
    // The lengths below depend on this: it keeps bytes.size() - 8 from wrapping around and 16
    // within the clip.
    ASSERT_GT(bytes.size(), 64u);
    for (size_t keep : {size_t{0}, size_t{16}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 8})
    {
        std::unique_ptr<MediaDecoder> decoder =
            MediaDecoder::OpenMemory(bytes.data(), keep, MediaLimits{}, nullptr);
        MediaFrame frame;
        int frames = 0;
        // Failing to open is an accepted outcome, as is any number of frames up to the clip's
        // four. The bound of 16 ends the loop should the decoder never report an end.
        while (decoder != nullptr && decoder->ReadFrame(frame) && frames < 16)
        {
            EXPECT_EQ(frame.bgra.size(), static_cast<size_t>(frame.width) * frame.height * 4);
            ++frames;
        }
        EXPECT_LE(frames, 4) << keep;
    }
    std::vector<uint8_t> flipped = bytes;
    // The first half stays intact so that opening has a chance to succeed and the damage reaches
    // the decoding. XOR with a nonzero value changes each byte it touches.
    for (size_t at = flipped.size() / 2; at < flipped.size(); at += 7)
        flipped[at] ^= 0x5A;
    std::unique_ptr<MediaDecoder> decoder =
        MediaDecoder::OpenMemory(flipped.data(), flipped.size(), MediaLimits{}, nullptr);
    MediaFrame frame;
    for (int read = 0; decoder != nullptr && read < 16 && decoder->ReadFrame(frame); ++read)
        EXPECT_EQ(frame.bgra.size(), static_cast<size_t>(frame.width) * frame.height * 4);
}

TEST(MediaDecoder, PixelBufferSizesThatOverflowAreRefused)
{
    size_t bytes = 0;
    EXPECT_FALSE(MediaCheckedPixelBytes(0, 4, bytes));
    EXPECT_FALSE(MediaCheckedPixelBytes(4, 0, bytes));
    // The product of the two sides still fits in 64 bits; only the factor of four bytes per pixel
    // overflows it, so checking width times height alone would not be enough.
    EXPECT_FALSE(MediaCheckedPixelBytes(0xFFFFFFFFu, 0xFFFFFFFFu, bytes));
    ASSERT_TRUE(MediaCheckedPixelBytes(3, 2, bytes));
    EXPECT_EQ(24u, bytes);
}

TEST(MediaTime, SecondsRoundToTheTimescaleAndTimesCompareExactly)
{
    // At timescale 1 only whole seconds can be held, and 2.7 rounds to 3 instead of being cut to
    // 2.
    const CMTime seek = CMTimeMakeWithSeconds(2.7, 1);
    EXPECT_EQ(1, seek.timescale);
    EXPECT_EQ(3, seek.value);
    EXPECT_TRUE(CMTimeIsValid(seek));
    // 1/10 and 100/1000 are equal despite their different timescales, while 99/1000 is less by a
    // single millisecond.
    EXPECT_EQ(0, CMTimeCompare(CMTimeMake(1, 10), CMTimeMake(100, 1000)));
    EXPECT_EQ(-1, CMTimeCompare(CMTimeMake(99, 1000), CMTimeMake(1, 10)));
    EXPECT_EQ(1, CMTimeCompare(CMTimeMake(1, 1), CMTime()));
    EXPECT_EQ(0.0, CMTimeGetSeconds(CMTime()));
    // 1e30 seconds at this timescale would need a value of 1e36, far beyond 64 bits, so the result
    // is marked invalid and not wrapped.
    EXPECT_FALSE(CMTimeIsValid(CMTimeMakeWithSeconds(1e30, 1000000)));
}

TEST(MediaDecoder, AnHTTPSPeerWhoseCertificateNobodyTrustsIsRefused)
{
    // The loopback server's authority is made by the test and trusted by nothing on the machine.
    // The refused handshake closes the socket under the server, as the program ignores.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<uint8_t> clip = FlatColorClipBytes(FourFrames());
    LoopbackHTTPServer server(LoopbackHTTPServer::Transport::TLS);
    server.SetPage("/clip.mkv", LoopbackHTTPServer::Page(200, "video/x-matroska", std::string(clip.begin(), clip.end())));
    std::string error;
    LogCapture log;
    // The open is the only work done under the redirect, so raw holds what reached descriptor 2
    // during the refused connection. FFmpeg's message must instead appear in log.
    const std::string raw = StandardErrorDuring(
        [&] { EXPECT_EQ(nullptr, MediaDecoder::OpenURL(server.URL("/clip.mkv"), MediaLimits{}, &error)); });
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(0u, server.ReceivedRequests().size()) << "no request goes to an unverified peer";
    EXPECT_NE(std::string::npos, error.find("certificate")) << "the error names the refusal: " << error;
    EXPECT_TRUE(log.Contains("FFmpeg: [tls] ")) << "FFmpeg's own line reaches the engine's log: " << log.Text();
    EXPECT_EQ("", raw) << "and nothing of FFmpeg's is written raw";
}

TEST(MediaDecoder, AFileCutInTheMiddleEndsWithAnErrorNamingTheCut)
{
    const ClipSpec spec = TwoSecondClip();
    for (const double kept : {0.75, 0.875})
    {
        TemporaryClip clip(spec);
        ASSERT_TRUE(clip.Written() && clip.CutTo(kept));
        std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(clip.FileURL(), MediaLimits{}, nullptr);
        // A cut clip still opens, since its beginning is intact; the loss only shows while
        // reading.
        ASSERT_NE(nullptr, decoder) << kept;
        MediaFrame frame;
        std::string error;
        size_t frames = 0;
        // The bound lets the count go one past the full clip, so a decoder that never stops still
        // ends the loop and then fails the check below.
        while (frames <= spec.frames.size() && decoder->ReadFrame(frame, &error))
            ++frames;
        EXPECT_LT(frames, spec.frames.size()) << kept;
        EXPECT_NE(std::string::npos, error.find("cut short")) << kept << ": " << error;
        // The message also gives the full length of the clip, which must still be known although
        // the end of the file is gone.
        EXPECT_NE(std::string::npos, error.find("of its 2.00 s")) << error;
    }
}

TEST(MediaDecoder, AnAudioTrackIsListedAndItsPacketsPassTheVideoBy)
{
    ClipSpec spec = FourFrames();
    spec.silentAudio = true;
    TemporaryClip clip(spec);
    ASSERT_TRUE(clip.Written());
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenURL(clip.Path(), MediaLimits{}, nullptr);
    ASSERT_NE(nullptr, decoder);
    ASSERT_EQ(2u, decoder->Tracks().size());
    EXPECT_EQ(MediaTrackKind::kVideo, decoder->Tracks()[0].kind);
    EXPECT_EQ(MediaTrackKind::kAudio, decoder->Tracks()[1].kind);
    // Track ids count from 1 in list order, so the second track has id 2.
    EXPECT_EQ(2, decoder->Tracks()[1].trackID);
    MediaFrame frame;
    for (size_t index = 0; index < spec.frames.size(); ++index)
    {
        ASSERT_TRUE(decoder->ReadFrame(frame)) << index;
        ExpectFlat(frame, spec.frames[index], index);
    }
    // After the four pictures comes the end: packets of the audio track are never returned as
    // frames.
    EXPECT_FALSE(decoder->ReadFrame(frame));
}
