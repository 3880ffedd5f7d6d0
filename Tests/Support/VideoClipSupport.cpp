/*
 * Writes small Matroska clips in which each picture is one flat colour, encoded losslessly with
 * FFV1, with an optional silent PCM track, and wraps them in temporary files. Writing follows
 * libav's fixed order: streams and encoders are opened, the header is written, pictures and their
 * share of silence are sent in turn, the encoders are flushed, and the trailer closes the file.
 * One Encoding object holds the whole state, and every packet of either track leaves through its
 * Drain.
 */
#include "Tests/Support/VideoClipSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace
{
constexpr int kAudioSampleRate = 8000;

// Owns every libav object of one clip, so any early return releases what was made so far. The
// members start as null, which the free functions accept.
struct Encoding
{
    ~Encoding()
    {
        av_frame_free(&audioFrame);
        avcodec_free_context(&audioCodec);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // The file handle is a field of the output context, so it is closed before that context is
        // freed.
        if (output != nullptr && output->pb != nullptr)
            avio_closep(&output->pb);
        avformat_free_context(output);
    }

    bool Drain(AVStream* stream) { return Drain(codec, stream); }

    // Moves all finished packets from an encoder to the file. Needing more input and being fully
    // flushed both count as success, since one frame may yield no packet or several. Both tracks
    // share the one packet: the interleaved write takes over its contents and leaves it blank for
    // the next round.
    bool Drain(AVCodecContext* from, AVStream* stream)
    {
        for (;;)
        {
            const int result = avcodec_receive_packet(from, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // Each frame lasts one frame time, so the clip's duration counts the last one.
            if (packet->duration == 0)
                packet->duration = 1;
            // The muxer may replace a stream's time base when it writes the header. With
            // milliseconds there, picture 3 of a 10 per second clip goes from time 3 to 300, and
            // its duration from 1 to 100.
            av_packet_rescale_ts(packet, from->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(output, packet) < 0)
                return false;
        }
    }

    AVFormatContext* output = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVCodecContext* audioCodec = nullptr;
    AVFrame* audioFrame = nullptr;
};

// A mono 16-bit PCM track; its frames are written beside the pictures.
bool OpenSilentAudio(Encoding& encoding, AVStream*& stream)
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    stream = avformat_new_stream(encoding.output, nullptr);
    // A missing encoder leaves the codec context null, which the check below turns into a failure.
    encoding.audioCodec = encoder != nullptr ? avcodec_alloc_context3(encoder) : nullptr;
    encoding.audioFrame = av_frame_alloc();
    if (stream == nullptr || encoding.audioCodec == nullptr || encoding.audioFrame == nullptr)
        return false;
    encoding.audioCodec->sample_rate = kAudioSampleRate;
    encoding.audioCodec->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&encoding.audioCodec->ch_layout, 1);
    // One tick is one sample, so audio timestamps are plain sample counts.
    encoding.audioCodec->time_base = AVRational{1, kAudioSampleRate};
    if (avcodec_open2(encoding.audioCodec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoding.audioCodec) < 0)
        return false;
    stream->time_base = encoding.audioCodec->time_base;
    return true;
}

bool WriteSilence(Encoding& encoding, AVStream* stream, int64_t firstSample, int samples)
{
    AVFrame* frame = encoding.audioFrame;
    // The encoder may still refer to the previous samples, so each call drops them and allocates a
    // new buffer. This also clears the frame's settings, which are then filled in again.
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = kAudioSampleRate;
    frame->nb_samples = samples;
    if (av_channel_layout_copy(&frame->ch_layout, &encoding.audioCodec->ch_layout) < 0 ||
        av_frame_get_buffer(frame, 0) < 0)
        return false;
    // Two bytes per mono sample, so 800 samples clear 1600 bytes; zero is silence in signed PCM.
    std::fill(frame->data[0], frame->data[0] + samples * 2, uint8_t{0});
    frame->pts = firstSample;
    return avcodec_send_frame(encoding.audioCodec, frame) >= 0 && encoding.Drain(encoding.audioCodec, stream);
}

// Always returns false, so a caller can store the reason and leave in one statement; a null error
// is allowed.
bool Fail(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}
}  // namespace

// The frame rate is used as a divisor and must be above zero. A false result can leave a partly
// written file at the path.
bool WriteFlatColorClip(const std::string& path, const ClipSpec& spec, std::string* error)
{
    Encoding encoding;
    if (avformat_alloc_output_context2(&encoding.output, nullptr, "matroska", path.c_str()) < 0)
        return Fail(error, "no Matroska muxer");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (encoder == nullptr)
        return Fail(error, "no FFV1 encoder");
    AVStream* stream = avformat_new_stream(encoding.output, nullptr);
    encoding.codec = avcodec_alloc_context3(encoder);
    encoding.frame = av_frame_alloc();
    encoding.packet = av_packet_alloc();
    if (stream == nullptr || encoding.codec == nullptr || encoding.frame == nullptr || encoding.packet == nullptr)
        return Fail(error, "out of memory");
    encoding.codec->width = spec.width;
    encoding.codec->height = spec.height;
    encoding.codec->pix_fmt = AV_PIX_FMT_BGRA;
    encoding.codec->time_base = AVRational{1, spec.framesPerSecond};
    encoding.codec->framerate = AVRational{spec.framesPerSecond, 1};
    // Such a container keeps the codec's setup data in its own header. The flag has to be set
    // before the encoder opens, so that the parameters copied to the stream include that data.
    if (encoding.output->oformat->flags & AVFMT_GLOBALHEADER)
        encoding.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoding.codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoding.codec) < 0)
        return Fail(error, "the encoder does not open");
    stream->time_base = encoding.codec->time_base;
    AVStream* audio = nullptr;
    // The audio stream has to exist before the header is written, as the header describes all
    // tracks.
    if (spec.silentAudio && !OpenSilentAudio(encoding, audio))
        return Fail(error, "the audio encoder does not open");
    if (avio_open(&encoding.output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(encoding.output, nullptr) < 0)
        return Fail(error, "the file cannot be written");

    encoding.frame->format = AV_PIX_FMT_BGRA;
    encoding.frame->width = spec.width;
    encoding.frame->height = spec.height;
    if (av_frame_get_buffer(encoding.frame, 0) < 0)
        return Fail(error, "out of memory");
    for (size_t index = 0; index < spec.frames.size(); ++index)
    {
        // The encoder may still hold the last picture's buffer; in that case this gives the frame
        // a copy, and painting does not change the picture already sent.
        if (av_frame_make_writable(encoding.frame) < 0)
            return Fail(error, "frame not writable");
        const ClipColor color = spec.frames[index];
        for (int y = 0; y < spec.height; ++y)
        {
            // Rows are stepped by linesize, which can exceed width * 4 because of alignment
            // padding.
            uint8_t* row = encoding.frame->data[0] + static_cast<ptrdiff_t>(y) * encoding.frame->linesize[0];
            for (int x = 0; x < spec.width; ++x)
            {
                row[x * 4] = color.b;
                row[x * 4 + 1] = color.g;
                row[x * 4 + 2] = color.r;
                row[x * 4 + 3] = 255;
            }
        }
        encoding.frame->pts = static_cast<int64_t>(index);
        if (avcodec_send_frame(encoding.codec, encoding.frame) < 0 || !encoding.Drain(stream))
            return Fail(error, "encoding failed");
        // At 10 pictures per second each one gets 800 samples, so picture 3 starts at sample 2400,
        // 0.3 seconds in, just like its image. The division drops any remainder.
        const int samplesPerFrame = kAudioSampleRate / spec.framesPerSecond;
        if (audio != nullptr && !WriteSilence(encoding, audio, static_cast<int64_t>(index) * samplesPerFrame,
                                              samplesPerFrame))
            return Fail(error, "audio encoding failed");
    }
    // A null frame starts the flush: Drain then writes what the encoder held back. Both encoders
    // must be flushed before the trailer.
    if (avcodec_send_frame(encoding.codec, nullptr) < 0 || !encoding.Drain(stream))
        return Fail(error, "encoding failed");
    if (audio != nullptr &&
        (avcodec_send_frame(encoding.audioCodec, nullptr) < 0 || !encoding.Drain(encoding.audioCodec, audio)))
        return Fail(error, "audio encoding failed");
    if (av_write_trailer(encoding.output) < 0)
        return Fail(error, "the trailer cannot be written");
    return true;
}

// The bytes are read before the temporary clip goes out of scope and deletes its file. If the file
// cannot be opened, the result is empty.
std::vector<uint8_t> FlatColorClipBytes(const ClipSpec& spec)
{
    TemporaryClip clip(spec);
    std::ifstream in(clip.Path(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ClipSpec TwoSecondClip()
{
    constexpr int kFrames = 20;
    constexpr int kRedStep = 12;
    ClipSpec spec;
    spec.framesPerSecond = 10;
    for (int index = 0; index < kFrames; ++index)
        spec.frames.push_back(ClipColor{static_cast<uint8_t>(index * kRedStep), 0, 0});
    return spec;
}

TemporaryClip::TemporaryClip(const ClipSpec& spec, const std::string& name)
{
    // mkdtemp writes the unique name into this array, so it cannot be a pointer to a literal. On
    // failure m_Folder stays empty, and the destructor then removes nothing.
    char folder[] = "/tmp/pellmora-clip-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return;
    m_Folder = folder;
    m_Path = m_Folder + "/" + name;
    m_Written = WriteFlatColorClip(m_Path, spec);
}

// Keeps the leading part of the file, as an interrupted download would: 0.5 of 1001 bytes leaves
// 500. The fraction applies to the current size, so repeated cuts add up.
bool TemporaryClip::CutTo(double keptFraction)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(m_Path, error);
    if (error)
        return false;
    std::filesystem::resize_file(m_Path, static_cast<uintmax_t>(static_cast<double>(size) * keptFraction), error);
    return !error;
}

TemporaryClip::~TemporaryClip()
{
    if (m_Folder.empty())
        return;
    // The file goes first because rmdir only removes an empty folder.
    std::remove(m_Path.c_str());
    rmdir(m_Folder.c_str());
}
