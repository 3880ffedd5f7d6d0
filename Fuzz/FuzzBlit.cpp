// Fuzz target: the blitter with the sizes, row bytes, modes and format
// pairs that reach it from files through the texture classes. The selector
// picks the operation; the first bytes give the two surfaces (format, size,
// row slack), the mode, a placement, a colour and the channels; the rest
// fills the source pixels. Every buffer holds exactly its rows, so any read
// or write outside them stops the run.
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/SurfaceClearAndFlip.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
const int kBlitFormats[] = {
    kTexFormatAlpha8,   kTexFormatARGB4444,         kTexFormatRGB24,   kTexFormatRGBA32,
    kTexFormatARGB32,   kTexFormatRGBAFloatUnnamed, kTexFormatRGB565,  kTexFormatRGB24Unnamed,
    kTexFormatRGBA4444, kTexFormatBGRA32,           kTexFormatRHalf,   kTexFormatRGHalf,
    kTexFormatRGBAHalf, kTexFormatRFloat,           kTexFormatRGFloat, kTexFormatRGBAFloat,
    kTexFormatYUY2,     kTexFormatABGR32Frame,      kTexFormatR16,     kTexFormatDXT1,
};
constexpr size_t kFormatCount = sizeof(kBlitFormats) / sizeof(kBlitFormats[0]);
constexpr size_t kBlitHeaderBytes = 20;
constexpr uint32_t kBlitMaxEdge = 300;

struct FuzzSurface
{
    FuzzSurface(const uint8_t* header, const uint8_t* fill, size_t fillSize)
    {
        const BlitPixelFormat format = GetBlitPixelFormat(kBlitFormats[header[0] % kFormatCount]);
        const uint64_t width = header[1] | (header[2] & 1u) << 8;
        const uint64_t height = header[3] % kBlitMaxEdge;
        const uint64_t rowBytes = width * format.BytesPerPixel() + header[4] % 8;
        bytes.resize(rowBytes * height);
        for (size_t i = 0; i < bytes.size() && fillSize != 0; ++i)
            bytes[i] = fill[i % fillSize];
        surface = BlitSurface(width, height, rowBytes, format, bytes.empty() ? nullptr : bytes.data());
    }

    std::vector<uint8_t> bytes;
    BlitSurface surface;
};
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < kBlitHeaderBytes)
        return;
    const uint8_t* header = input.bytes;
    const uint8_t* fill = input.bytes + kBlitHeaderBytes;
    const size_t fillSize = input.size - kBlitHeaderBytes;
    FuzzSurface destination(header, nullptr, 0);
    const FuzzSurface source(header + 5, fill, fillSize);
    const int mode = header[10] % 4;
    uint32_t colour = 0;
    std::memcpy(&colour, header + 11, sizeof(colour));
    switch (input.selector % 4)
    {
    case 0:
        BlitSurfaces(destination.surface, source.surface, mode);
        break;
    case 1:
        BlitSurfaceAt(destination.surface, FuzzRead<int16_t>(header + 15), FuzzRead<int16_t>(header + 17),
                      source.surface);
        break;
    case 2:
        ClearSurface(destination.surface, colour, header[19] % 4);
        break;
    default:
        FlipSurfaceVertically(source.surface);
        break;
    }
}
