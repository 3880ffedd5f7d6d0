/*
 * Opens a clip from a URL or a block of memory through libavformat, picks its first video stream
 * and delivers that stream's frames as packed BGRA with their times. Both openers prepare an Impl
 * and meet in Open, which fills it step by step. ReadFrame then feeds packets to the codec until a
 * frame comes out, and Convert checks, converts and stamps it. The timestamps gathered on the way
 * let EndError tell a clip's real end from a truncated one. Reading and seeking change the same
 * Impl without a lock, so calls on one decoder must not overlap.
 */
#include "Platform/Media/MediaDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "Platform/Media/MediaLibraryLog.h"

// https runs over tls and tls over tcp, so the lower two must be listed although
// MediaURLSchemeAllowed accepts neither as a URL's own scheme.
const char* const kMediaProtocolWhitelist = "file,http,https,tcp,tls";

namespace
{
constexpr size_t kBytesPerPixel = 4;
constexpr int kMemoryIOBufferBytes = 4096;
// A network read that stalls this long fails instead of holding the caller.
constexpr const char* kNetworkTimeoutMicroseconds = "10000000";
constexpr int32_t kMicrosecondTimescale = 1000000;
// Packets the decoder rejects in a row before the clip counts as broken.
constexpr int kMaxRejectedPackets = 64;

std::string AVErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The text, and what FFmpeg said about the failure when it said something.
std::string WithLibraryError(std::string text, const std::string& libraryError)
{
    return libraryError.empty() ? text : text + " (" + libraryError + ")";
}

std::string DescribeFailure(int code, const std::string& libraryError)
{
    return WithLibraryError(AVErrorText(code), libraryError);
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

std::string SchemeOf(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    for (size_t at = 0; at < colon; ++at)
    {
        const char c = url[at];
        // The cast keeps bytes above 127 from reaching isalnum as negative values, for which it is
        // undefined.
        const bool schemeChar = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        if (!schemeChar)
            return std::string();
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "file:///a%20b" and "/a b" both become "file:/a b": libavformat's own file
// protocol, so that a colon inside the path cannot name another protocol.
std::string FileTarget(const std::string& url)
{
    std::string path = url;
    // A path without a scheme is taken literally, so a percent sign in a file name survives.
    if (SchemeOf(url) == "file")
    {
        path = url.substr(5);
        // Drops the host: "//host/a" and "///a" both leave "/a", and "//host" with no path becomes
        // "/".
        if (path.rfind("//", 0) == 0)
        {
            const size_t slash = path.find('/', 2);
            path = slash == std::string::npos ? std::string("/") : path.substr(slash);
        }
        std::string decoded;
        for (size_t at = 0; at < path.size(); ++at)
        {
            // A percent sign counts only with two hex digits behind it, so "%zz" or a trailing
            // "%4" stays as written. "%20" gives 2 * 16 + 0 = 32, a space.
            if (path[at] == '%' && at + 2 < path.size() && HexValue(path[at + 1]) >= 0 && HexValue(path[at + 2]) >= 0)
            {
                decoded += static_cast<char>(HexValue(path[at + 1]) * 16 + HexValue(path[at + 2]));
                at += 2;
            }
            else
                decoded += path[at];
        }
        path = decoded;
    }
    return "file:" + path;
}

// A time base of 1/n becomes timescale n with no rounding. Others go to microseconds: 30 ticks of
// 1001/30000 s become 1001000. An unusable time base gives an invalid time.
CMTime TimeFromStream(int64_t timestamp, AVRational timeBase)
{
    if (timeBase.num == 1 && timeBase.den > 0)
        return CMTimeMake(timestamp, timeBase.den);
    if (timeBase.num <= 0 || timeBase.den <= 0)
        return CMTime();
    return CMTimeMake(av_rescale_q(timestamp, timeBase, AVRational{1, kMicrosecondTimescale}), kMicrosecondTimescale);
}

// The reverse of TimeFromStream, except that an invalid time or time base maps to 0.
int64_t TimeToStream(const CMTime& time, AVRational timeBase)
{
    if (!CMTimeIsValid(time) || timeBase.num <= 0 || timeBase.den <= 0)
        return 0;
    return av_rescale_q(time.value, AVRational{1, time.timescale}, timeBase);
}

bool WithinLimits(int width, int height, const MediaLimits& limits)
{
    size_t bytes = 0;
    // The signs are tested first, since the casts would turn a negative size into a huge one. The
    // last condition keeps a row's byte count within the int that sws_scale takes as a stride.
    return width > 0 && height > 0 && static_cast<uint32_t>(width) <= limits.maxDimension &&
           static_cast<uint32_t>(height) <= limits.maxDimension &&
           MediaCheckedPixelBytes(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bytes) &&
           static_cast<uint64_t>(width) * kBytesPerPixel <= static_cast<uint64_t>(std::numeric_limits<int>::max());
}
}  // namespace

bool MediaCheckedPixelBytes(uint32_t width, uint32_t height, size_t& bytes)
{
    // Dividing SIZE_MAX instead of multiplying the sizes means the test itself cannot wrap, and
    // the zero checks before it rule out a division by zero. On failure `bytes` is left untouched.
    if (width == 0 || height == 0 || static_cast<size_t>(width) > SIZE_MAX / kBytesPerPixel / height)
        return false;
    bytes = static_cast<size_t>(width) * height * kBytesPerPixel;
    return true;
}

bool MediaURLIsFile(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    return scheme == "file" || (scheme.empty() && !url.empty());
}

bool MediaURLSchemeAllowed(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    // A string without a scheme passes because OpenURL sends it through FileTarget, which ties it
    // to the file protocol.
    return !url.empty() && (scheme.empty() || scheme == "file" || scheme == "http" || scheme == "https");
}

// Owns the FFmpeg objects of one clip. Open creates them one after another and an early return
// there destroys a half-filled Impl, so the destructor has to work with members that are still
// null.
struct MediaDecoder::Impl
{
    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // The custom I/O context is not closed by avformat_close_input, so it is freed here, after
        // the format that reads through it. The buffer is taken from the context because
        // libavformat may have replaced the one first allocated.
        if (io != nullptr)
        {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    static int ReadMemory(void* opaque, uint8_t* buffer, int size)
    {
        auto* impl = static_cast<Impl*>(opaque);
        // Cannot wrap, because SeekMemory refuses positions past the end. With 5 bytes left a
        // request for 4096 yields 5, and the next call reports the end.
        const size_t left = impl->memory.size() - impl->memoryAt;
        const size_t count = std::min(left, static_cast<size_t>(std::max(size, 0)));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, impl->memory.data() + impl->memoryAt, count);
        impl->memoryAt += count;
        return static_cast<int>(count);
    }

    static int64_t SeekMemory(void* opaque, int64_t offset, int whence)
    {
        auto* impl = static_cast<Impl*>(opaque);
        const int64_t size = static_cast<int64_t>(impl->memory.size());
        int64_t base = 0;
        // AVSEEK_FORCE is a flag that may be combined with the origin, so it is masked off before
        // the switch. AVSEEK_SIZE asks for the length and must not move the position.
        switch (whence & ~AVSEEK_FORCE)
        {
            case AVSEEK_SIZE: return size;
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = static_cast<int64_t>(impl->memoryAt); break;
            case SEEK_END: base = size; break;
            default: return AVERROR(EINVAL);
        }
        // Bounding the offset by the clip's size first keeps base + offset from overflowing. In a
        // clip of 100 bytes, -10 from the end lands on 90; 100 itself is allowed and the next read
        // reports the end.
        if (offset > size || offset < -size)
            return AVERROR(EINVAL);
        const int64_t target = base + offset;
        if (target < 0 || target > size)
            return AVERROR(EINVAL);
        impl->memoryAt = static_cast<size_t>(target);
        return target;
    }

    bool Convert(MediaFrame& out, std::string* error)
    {
        // Frames can change size in the middle of a stream, so each one is measured again and the
        // check in Open is not enough.
        if (!WithinLimits(frame->width, frame->height, limits) || frame->format < 0)
        {
            SetError(error, "frame size or format out of bounds");
            return false;
        }
        const int width = frame->width;
        const int height = frame->height;
        // The cached context is reused while size and format stay the same and replaced when they
        // change. Both sides have the same size, so only the pixel format is converted.
        scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(frame->format), width,
                                      height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        if (scaler == nullptr)
        {
            SetError(error, "no conversion to BGRA");
            return false;
        }
        size_t bytes = 0;
        // The result needs no test, because WithinLimits has just made the same check.
        MediaCheckedPixelBytes(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bytes);
        out.bgra.assign(bytes, 0);
        uint8_t* planes[4] = {out.bgra.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * static_cast<int>(kBytesPerPixel), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) != height)
        {
            SetError(error, "conversion to BGRA failed");
            return false;
        }
        out.width = static_cast<uint32_t>(width);
        out.height = static_cast<uint32_t>(height);
        // A frame without a timestamp is placed one tick after the previous one, or at 0 when
        // there is none, so that presentation times still advance.
        int64_t timestamp = frame->best_effort_timestamp;
        if (timestamp == AV_NOPTS_VALUE)
            timestamp = lastTimestamp == AV_NOPTS_VALUE ? 0 : lastTimestamp + 1;
        // The longest a frame was seen to last, so that a clip whose rate is
        // misjudged is never taken for a cut one.
        if (lastTimestamp != AV_NOPTS_VALUE && timestamp > lastTimestamp)
            frameLength = std::max(frameLength, timestamp - lastTimestamp);
        // An unknown packet duration is 0 and changes nothing here. Frames at 0, 40 and 120 raise
        // a length of 40 to 80.
        frameLength = std::max(frameLength, frame->pkt_duration);
        latestFrame = latestFrame == AV_NOPTS_VALUE ? timestamp : std::max(latestFrame, timestamp);
        lastTimestamp = timestamp;
        out.presentationTime = TimeFromStream(timestamp, timeBase);
        return true;
    }

    // Once the frames ran out: empty when the clip ended where it says it
    // ends, else why it ended early.
    std::string EndError(const MediaLibraryErrorCapture& capture)
    {
        // A message captured during this call is newer than the stored one and replaces it.
        if (!capture.LastError().empty())
            libraryError = capture.LastError();
        // A failed read is reported before the lengths are compared, since it already explains
        // missing frames.
        if (readError != 0)
            return "reading the clip failed: " + DescribeFailure(readError, libraryError);
        // With no announced end or no known frame length there is nothing to measure against, and
        // the clip counts as complete.
        if (announcedEnd == AV_NOPTS_VALUE || frameLength <= 0)
            return std::string();
        const int64_t reached = latestFrame == AV_NOPTS_VALUE ? startTime : latestFrame + frameLength;
        // Half a frame of shortfall is tolerated. With an announced end of 1000 and frames of 40,
        // a last frame at 960 reaches 1000 and is complete; one at 920 reaches only 960, and the
        // missing 40 exceeds 20.
        if (announcedEnd - reached <= frameLength / 2)
            return std::string();
        char text[128];
        // The start time is subtracted so that both figures count from the first frame, also in
        // streams that do not start at 0.
        std::snprintf(text, sizeof(text), "the clip breaks off at %.2f s of its %.2f s: the file is cut short",
                      CMTimeGetSeconds(TimeFromStream(reached - startTime, timeBase)),
                      CMTimeGetSeconds(TimeFromStream(announcedEnd - startTime, timeBase)));
        return WithLibraryError(text, libraryError);
    }

    bool Read(MediaFrame& out, std::string* error, const MediaLibraryErrorCapture& capture);

    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoStream = -1;
    AVRational timeBase{0, 1};
    MediaLimits limits;
    std::vector<uint8_t> memory;
    size_t memoryAt = 0;
    bool fromMemory = false;
    // Set once the codec has been told that no more packets follow; from then on EAGAIN means the
    // end and not a call for input.
    bool draining = false;
    // The last converted frame's timestamp. A seek clears it, or the jump would be taken for the
    // length of a frame.
    int64_t lastTimestamp = AV_NOPTS_VALUE;
    // The target of a seek, kept until the first frame at or past it is delivered.
    int64_t skipBefore = AV_NOPTS_VALUE;
    // The last error FFmpeg reported for this clip, and a read that failed
    // other than at the end of the input.
    std::string libraryError;
    int readError = 0;
    // In the stream's time base: where its first frame starts, where the
    // clip says the video ends (none when it cannot tell), the latest frame
    // delivered and how long a frame lasts.
    int64_t startTime = 0;
    int64_t announcedEnd = AV_NOPTS_VALUE;
    int64_t latestFrame = AV_NOPTS_VALUE;
    int64_t frameLength = 0;
};

MediaDecoder::MediaDecoder(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

MediaDecoder::~MediaDecoder() = default;

std::unique_ptr<MediaDecoder> MediaDecoder::OpenURL(const std::string& url, const MediaLimits& limits,
                                                    std::string* error)
{
    if (!MediaURLSchemeAllowed(url))
    {
        SetError(error, "unsupported URL scheme");
        return nullptr;
    }
    const std::string target = MediaURLIsFile(url) ? FileTarget(url) : url;
    return Open(std::make_unique<Impl>(), target, limits, error);
}

std::unique_ptr<MediaDecoder> MediaDecoder::OpenMemory(const uint8_t* data, size_t size, const MediaLimits& limits,
                                                       std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->fromMemory = true;
    // The bytes are copied, so the caller may release its buffer once this returns.
    impl->memory.assign(data, data + size);
    return Open(std::move(impl), std::string(), limits, error);
}

std::unique_ptr<MediaDecoder> MediaDecoder::Open(std::unique_ptr<Impl> impl, const std::string& url,
                                                 const MediaLimits& limits, std::string* error)
{
    RouteMediaLibraryLog();
    MediaLibraryErrorCapture capture;
    impl->limits = limits;
    impl->format = avformat_alloc_context();
    if (impl->format == nullptr)
    {
        SetError(error, "out of memory");
        return nullptr;
    }
    if (impl->fromMemory)
    {
        auto* buffer = static_cast<uint8_t*>(av_malloc(kMemoryIOBufferBytes));
        // The callbacks receive the Impl's address, which stays good when the unique_ptr is moved
        // later, because the object itself does not move.
        impl->io = buffer != nullptr ? avio_alloc_context(buffer, kMemoryIOBufferBytes, 0, impl.get(),
                                                          &Impl::ReadMemory, nullptr, &Impl::SeekMemory)
                                     : nullptr;
        if (impl->io == nullptr)
        {
            // Only a buffer that no context took over is freed here; av_free accepts null if the
            // buffer was what failed.
            av_free(buffer);
            SetError(error, "out of memory");
            return nullptr;
        }
        impl->format->pb = impl->io;
        // Marks pb as the caller's, so libavformat leaves it open both when opening fails and when
        // the format is closed.
        impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary* options = nullptr;
    // Bytes in memory reach no protocol at all; a URL only the allowed ones.
    av_dict_set(&options, "protocol_whitelist", impl->fromMemory ? "" : kMediaProtocolWhitelist, 0);
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "rw_timeout", kNetworkTimeoutMicroseconds, 0);
    int result = avformat_open_input(&impl->format, url.c_str(), nullptr, &options);
    // On return the dictionary holds the options nobody consumed, such as the network ones for a
    // local file, so it is freed whatever the result.
    av_dict_free(&options);
    if (result < 0)
    {
        // A failed open frees the context.
        impl->format = nullptr;
        SetError(error, DescribeFailure(result, capture.LastError()));
        return nullptr;
    }
    // Reads ahead to fill in what the header lacks, such as size or frame rate. The packets are
    // buffered and returned by av_read_frame later, so no picture is lost.
    result = avformat_find_stream_info(impl->format, nullptr);
    if (result < 0)
    {
        SetError(error, DescribeFailure(result, capture.LastError()));
        return nullptr;
    }
    std::vector<MediaTrackInfo> tracks;
    for (unsigned index = 0; index < impl->format->nb_streams; ++index)
    {
        const AVStream* stream = impl->format->streams[index];
        MediaTrackInfo track;
        // Identifiers are stream indexes plus one, which leaves 0 naming no track.
        track.trackID = static_cast<int32_t>(index + 1);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        {
            track.kind = MediaTrackKind::kVideo;
            track.naturalWidth = static_cast<uint32_t>(std::max(stream->codecpar->width, 0));
            track.naturalHeight = static_cast<uint32_t>(std::max(stream->codecpar->height, 0));
            // The first video stream is the one decoded; later ones are only listed among the
            // tracks.
            if (impl->videoStream < 0)
                impl->videoStream = static_cast<int>(index);
        }
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            track.kind = MediaTrackKind::kAudio;
        tracks.push_back(track);
    }
    if (impl->videoStream < 0)
    {
        SetError(error, "no video track");
        return nullptr;
    }
    const AVStream* video = impl->format->streams[impl->videoStream];
    // An oversized clip is refused before a codec context is made for it.
    if (!WithinLimits(video->codecpar->width, video->codecpar->height, limits))
    {
        SetError(error, "video size out of bounds");
        return nullptr;
    }
    const AVCodec* decoder = avcodec_find_decoder(video->codecpar->codec_id);
    impl->codec = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
    if (impl->codec == nullptr || avcodec_parameters_to_context(impl->codec, video->codecpar) < 0)
    {
        SetError(error, "no decoder for the video track");
        return nullptr;
    }
    impl->codec->thread_count = 1;
    // The copied parameters do not carry the unit of the packets' timestamps, so the codec is told
    // it separately.
    impl->codec->pkt_timebase = video->time_base;
    result = avcodec_open2(impl->codec, decoder, nullptr);
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (result < 0 || impl->packet == nullptr || impl->frame == nullptr)
    {
        SetError(error, result < 0 ? DescribeFailure(result, capture.LastError()) : std::string("out of memory"));
        return nullptr;
    }
    impl->timeBase = video->time_base;
    impl->libraryError = capture.LastError();
    impl->startTime = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
    // The container's length is the video's only when nothing else plays
    // beside it: a sound track may well outlast the pictures.
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        impl->announcedEnd = impl->startTime + video->duration;
    else if (tracks.size() == 1 && impl->format->duration != AV_NOPTS_VALUE && impl->format->duration > 0)
        impl->announcedEnd = impl->startTime + av_rescale_q(impl->format->duration, AV_TIME_BASE_Q, video->time_base);
    // The inverse of the rate is one frame's length: 25 frames per second in a base of 1/12800 s
    // give 512 ticks. This is a first estimate that Convert can only raise; without a rate it
    // starts at 0.
    const AVRational rate = av_guess_frame_rate(impl->format, const_cast<AVStream*>(video), nullptr);
    if (rate.num > 0 && rate.den > 0)
        impl->frameLength = av_rescale_q(1, AVRational{rate.den, rate.num}, video->time_base);

    std::unique_ptr<MediaDecoder> decoderObject(new MediaDecoder(std::move(impl)));
    decoderObject->m_Tracks = std::move(tracks);
    decoderObject->m_VideoWidth = static_cast<uint32_t>(video->codecpar->width);
    decoderObject->m_VideoHeight = static_cast<uint32_t>(video->codecpar->height);
    // `impl` is empty after the move, so the format is reached through the new object. `video`
    // still points into that same format.
    const AVFormatContext* format = decoderObject->m_Impl->format;
    // The stream's own length is preferred. Unlike announcedEnd, the container's length is
    // accepted here even when other tracks play beside the video.
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        decoderObject->m_Duration = TimeFromStream(video->duration, video->time_base);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        decoderObject->m_Duration = CMTimeMake(format->duration, AV_TIME_BASE);
    return decoderObject;
}

bool MediaDecoder::ReadFrame(MediaFrame& out, std::string* error)
{
    MediaLibraryErrorCapture capture;
    const bool read = m_Impl->Read(out, error, capture);
    // The message is kept across calls, so that an end reached later can still name an earlier
    // cause.
    if (!capture.LastError().empty())
        m_Impl->libraryError = capture.LastError();
    return read;
}

// Takes a frame if the codec has one ready, otherwise feeds it one packet and tries again. False
// with an empty error means the clip ended where it announced; any text means a failure or an
// early end.
bool MediaDecoder::Impl::Read(MediaFrame& out, std::string* error, const MediaLibraryErrorCapture& capture)
{
    // Counted within one call, so a delivered frame starts it afresh. 64 refused packets are
    // tolerated and the 65th fails the read.
    int rejected = 0;
    for (;;)
    {
        int result = avcodec_receive_frame(codec, frame);
        if (result == 0)
        {
            const int64_t timestamp = frame->best_effort_timestamp;
            // Frames between the keyframe and the seek target had to be decoded because later ones
            // may build on them, but they are not delivered. One without a timestamp cannot be
            // compared and ends the skipping.
            const bool early = skipBefore != AV_NOPTS_VALUE && timestamp != AV_NOPTS_VALUE && timestamp < skipBefore;
            if (early)
            {
                av_frame_unref(frame);
                continue;
            }
            skipBefore = AV_NOPTS_VALUE;
            const bool converted = Convert(out, error);
            av_frame_unref(frame);
            return converted;
        }
        if (result == AVERROR_EOF || (result == AVERROR(EAGAIN) && draining))
        {
            SetError(error, EndError(capture));
            return false;
        }
        if (result != AVERROR(EAGAIN))
        {
            SetError(error, DescribeFailure(result, capture.LastError()));
            return false;
        }
        result = av_read_frame(format, packet);
        if (result < 0)
        {
            // The failure is only noted here: frames still held in the codec are delivered first,
            // and EndError reports it afterwards.
            if (result != AVERROR_EOF)
                readError = result;
            draining = true;
            // A null packet makes the codec hand over its delayed frames; without it the last
            // pictures of a clip with reordered frames would be missing.
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (packet->stream_index != videoStream)
        {
            av_packet_unref(packet);
            continue;
        }
        result = avcodec_send_packet(codec, packet);
        // The codec keeps its own reference to what it accepted, so this one is dropped whatever
        // the result.
        av_packet_unref(packet);
        if (result < 0 && result != AVERROR(EAGAIN) && ++rejected > kMaxRejectedPackets)
        {
            SetError(error, DescribeFailure(result, capture.LastError()));
            return false;
        }
    }
}

// Jumps to a keyframe at or before the target and leaves Read to drop the frames up to it: with
// keyframes at 4 and 8 s, a seek to 5 s decodes from 4. A failed seek returns before the codec and
// the timestamps are touched.
bool MediaDecoder::SeekTo(const CMTime& time)
{
    Impl& impl = *m_Impl;
    const int64_t target = TimeToStream(time, impl.timeBase);
    if (av_seek_frame(impl.format, impl.videoStream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Discards frames and references from the old position. It also takes the codec out of
    // draining, in which it would accept no more packets, so the flag below has to be cleared with
    // it.
    avcodec_flush_buffers(impl.codec);
    impl.draining = false;
    impl.readError = 0;
    impl.lastTimestamp = AV_NOPTS_VALUE;
    impl.skipBefore = target;
    return true;
}
