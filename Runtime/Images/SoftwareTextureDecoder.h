// The software decoder of PVRTC and ETC2 data into RGBA32 pixels: PVRTC is
// decoded here, the three ETC2 formats by their grid functions.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one width x height image of PVRTC_RGB2/RGBA2/RGB4/RGBA4 or
// ETC2_RGB/RGBA1/RGBA8 into `output`, rows of outputWidth pixels. False with
// the output unchanged for any other format, and, with a logged error, for
// a source shorter than the image, PVRTC sizes that are not powers of two,
// an output smaller than width x height or a buffer shorter than
// outputWidth x outputHeight pixels.
bool DecompressTextureToRGBA32(int format, int width, int height, const uint8_t* source, size_t sourceLength,
                               int outputWidth, int outputHeight, uint8_t* output, size_t outputLength);
// The same, for callers that pass a value before the source.
bool DecompressTextureToRGBA32(int format, int width, int height, int ignored, const uint8_t* source,
                               size_t sourceLength, int outputWidth, int outputHeight, uint8_t* output,
                               size_t outputLength);

// The buffer checks of every decoding entry, named after `caller` in the
// logged error: the source holds CalculateImageSize(width, height, format)
// bytes, the output is at least width x height and `outputLength` holds
// outputWidth x outputHeight RGBA32 pixels.
bool AreDecodeBuffersValid(const char* caller, int format, int width, int height, size_t sourceLength, int outputWidth,
                           int outputHeight, size_t outputLength);
