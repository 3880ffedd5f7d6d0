// Fuzz target: opening and decoding a clip from bytes in memory, as the video
// players' decoder reads files. The selector's low three bits pick the
// largest picture accepted (16 to 2048 pixels). Whatever the bytes, a clip
// that opens stays within that size, every frame it yields is a whole BGRA
// picture within it, and no protocol is reached from the bytes.
#include "Fuzz/FuzzHarness.h"
#include "Platform/Media/MediaDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

namespace
{
// Frames decoded per input: enough to pass the first key frame and a few
// more, few enough to keep each run short.
constexpr int kFramesPerInput = 8;
// Larger inputs are cut: the demuxers' paths show in far fewer bytes.
constexpr size_t kMaxInputBytes = 1 << 20;
}  // namespace

void FuzzSetUp() { av_log_set_level(AV_LOG_QUIET); }

void FuzzOneInput(const FuzzInput& input)
{
    MediaLimits limits;
    limits.maxDimension = 16u << (input.selector & 7);
    const size_t size = input.size < kMaxInputBytes ? input.size : kMaxInputBytes;
    std::string error;
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenMemory(input.bytes, size, limits, &error);
    if (decoder == nullptr)
    {
        FuzzCheck(!error.empty());
        return;
    }
    FuzzCheck(decoder->VideoWidth() > 0 && decoder->VideoWidth() <= limits.maxDimension);
    FuzzCheck(decoder->VideoHeight() > 0 && decoder->VideoHeight() <= limits.maxDimension);
    MediaFrame frame;
    for (int read = 0; read < kFramesPerInput && decoder->ReadFrame(frame); ++read)
    {
        FuzzCheck(frame.width > 0 && frame.width <= limits.maxDimension);
        FuzzCheck(frame.height > 0 && frame.height <= limits.maxDimension);
        FuzzCheck(frame.bgra.size() == static_cast<size_t>(frame.width) * frame.height * 4);
    }
}
