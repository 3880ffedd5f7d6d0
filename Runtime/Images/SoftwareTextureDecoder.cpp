/*
 * Checks a decoding request and passes it to the decoder for its format. The order of the steps
 * matters: the format is tested first, then an empty image ends the call, and only then are the
 * buffers checked, because that check divides by the output width. PVRTC needs one more test, of
 * its sizes, before its decoder runs. The functions keep no state, and a failed check returns
 * before anything is written.
 */
#include "Runtime/Images/SoftwareTextureDecoder.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ETC2Decompression.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/PVRTCDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr uint64_t kDecodedPixelBytes = 4;

// Relies on the ETC2 formats having consecutive numbers; a format inserted between them would pass
// as ETC2.
bool IsETC2(int format) { return format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8; }
}  // namespace

// Needs a width of at least 1: the second check then ensures that outputWidth is not 0 when the
// third divides by it.
bool AreDecodeBuffersValid(const char* caller, int format, int width, int height, size_t sourceLength, int outputWidth,
                           int outputHeight, size_t outputLength)
{
    if (sourceLength < CalculateImageSize(width, height, format))
    {
        LogError(FormatString("%s: the texture data is shorter than a %dx%d image of its format", caller, width, height)
                     .c_str());
        return false;
    }
    if (outputWidth < width || outputHeight < height)
    {
        LogError(FormatString("%s: the output (%dx%d) is smaller than the image (%dx%d)", caller, outputWidth,
                              outputHeight, width, height)
                     .c_str());
        return false;
    }
    // Dividing the length avoids a product that could overflow. For a 4 x 4 output, 64 bytes give
    // 64 / 4 / 4 = 4 rows and pass, while 63 give 3 and fail.
    if (outputLength / kDecodedPixelBytes / static_cast<uint64_t>(outputWidth) < static_cast<uint64_t>(outputHeight))
    {
        LogError(FormatString("%s: the output buffer is shorter than %dx%d pixels", caller, outputWidth, outputHeight)
                     .c_str());
        return false;
    }
    return true;
}

bool DecompressTextureToRGBA32(int format, int width, int height, const uint8_t* source, size_t sourceLength,
                               int outputWidth, int outputHeight, uint8_t* output, size_t outputLength)
{
    // Returns without logging, so a caller can offer a format that this decoder does not handle;
    // the failures found here further down do log.
    if (!IsPVRTCFormat(format) && !IsETC2(format))
        return false;
    // An empty image counts as decoded, whatever the buffers are.
    if (width <= 0 || height <= 0)
        return true;
    if (!AreDecodeBuffersValid("DecompressTextureToRGBA32", format, width, height, sourceLength, outputWidth,
                               outputHeight, outputLength))
        return false;
    switch (format)
    {
    case kTexFormatETC2_RGB:
        return DecompressETC2RGB(output, source, sourceLength, width, height, outputWidth, outputHeight);
    case kTexFormatETC2_RGBA1:
        return DecompressETC2RGBA1(output, source, sourceLength, width, height, outputWidth, outputHeight);
    case kTexFormatETC2_RGBA8:
        return DecompressETC2RGBA8(output, source, sourceLength, width, height, outputWidth, outputHeight);
    // Only the four PVRTC formats get here, since the first test let nothing else but ETC2
    // through.
    default:
        break;
    }
    // The word grid wraps by masking with the image size.
    if (!IsPowerOfTwo(static_cast<size_t>(std::max(width, 0))) ||
        !IsPowerOfTwo(static_cast<size_t>(std::max(height, 0))))
    {
        // Refused here with an error because DecompressPVRTC itself only asserts it.
        LogError(FormatString("DecompressTextureToRGBA32: PVRTC data of %dx%d pixels; its sizes must be powers of two",
                              width, height)
                     .c_str());
        return false;
    }
    // RGB and RGBA variants decode alike: each word's colours carry their own opaque flags, so
    // only the bits per pixel matter.
    const bool twoBits = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    DecompressPVRTC(source, width, height, twoBits, outputWidth, output);
    return true;
}

bool DecompressTextureToRGBA32(int format, int width, int height, int /*ignored*/, const uint8_t* source,
                               size_t sourceLength, int outputWidth, int outputHeight, uint8_t* output,
                               size_t outputLength)
{
    return DecompressTextureToRGBA32(format, width, height, source, sourceLength, outputWidth, outputHeight, output,
                                     outputLength);
}
