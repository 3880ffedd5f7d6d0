// The blitter's conversions, bilinear scaling and CPU mip chains against
// pixman on the same images in the same process, with a floor beside each:
// a memcpy of the destination's bytes, which no conversion or scale can
// beat.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// A power of two, so halving down the mip chain stays exact to the 1 by 1 level.
constexpr int kEdge = 1024;
constexpr int kHalfEdge = 512;

// A xorshift generator with a fixed seed: equal sizes give equal bytes, so both libraries work on
// the same picture. The seed must not be zero, since the shifts and exclusive ors would then yield
// zeros for ever.
std::vector<uint8_t> Noise(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    uint32_t state = 2463534242u;
    for (uint8_t& byte : data)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return data;
}

// One block of pixels seen through two descriptions, the blitter's surface and pixman's image. The
// format passed for each must describe the same byte layout, or the two would be timed on
// different conversions.
struct Picture
{
    // The row length in bytes has no padding. Pixman needs it to be a multiple of four, which the
    // widths used here meet even at two bytes a pixel: 1024 * 2 = 2048.
    Picture(int width, int height, const BlitPixelFormat& format, pixman_format_code_t pixmanFormat)
        : bytes(Noise(static_cast<size_t>(width) * height * format.BytesPerPixel())),
          surface(width, height, static_cast<uint64_t>(width) * format.BytesPerPixel(), format, bytes.data()),
          image(pixman_image_create_bits(pixmanFormat, width, height, reinterpret_cast<uint32_t*>(bytes.data()),
                                         width * static_cast<int>(format.BytesPerPixel())))
    {}
    // Runs before the members are destroyed, so the image is released while its pixels still
    // exist. Pixman does not free bits that the caller supplied.
    ~Picture() { pixman_image_unref(image); }
    // A copy would hold the same image pointer and release it twice, and its surface would still
    // point into the first picture's bytes.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Must stay the first member: the other two are initialised from its data pointer, and
    // resizing it later could leave both dangling.
    std::vector<uint8_t> bytes;
    BlitSurface surface;
    pixman_image_t* image;
};

void Ours(benchmark::State& state, const Picture& destination, const Picture& source, int mode)
{
    for (auto _ : state)
    {
        BlitSurfaces(destination.surface, source.surface, mode);
        // Nothing reads the pixels afterwards, so this makes the compiler treat the writes as
        // observed.
        benchmark::ClobberMemory();
    }
}

// Scales the source onto the destination (identity when the sizes match).
void Pixman(benchmark::State& state, const Picture& destination, const Picture& source, bool bilinear)
{
    pixman_transform_t transform;
    // Pixman's transform maps destination coordinates to source ones, so the scale is source over
    // destination: 1024 to 512 gives 2.0, and 512 to 1024 gives 0.5.
    pixman_transform_init_scale(&transform,
                                pixman_double_to_fixed(double(source.surface.width) / destination.surface.width),
                                pixman_double_to_fixed(double(source.surface.height) / destination.surface.height));
    // Changes the source image through its pointer, although the Picture is const. It is set once,
    // outside the timed loop.
    pixman_image_set_transform(source.image, &transform);
    pixman_image_set_filter(source.image, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state)
    {
        // The SRC operator replaces the destination without reading it, so each pass does the same
        // work. The null argument means no mask.
        pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, destination.image, 0, 0, 0, 0, 0, 0,
                                 static_cast<int>(destination.surface.width),
                                 static_cast<int>(destination.surface.height));
        benchmark::ClobberMemory();
    }
}

void Floor(benchmark::State& state, const Picture& destination)
{
    // Filling the source writes to all of it before timing, so the first copy does not pay for
    // mapping its pages.
    std::vector<uint8_t> from(destination.bytes.size(), 1);
    for (auto _ : state)
    {
        // The pictures arrive by const reference only; the cast lets the copy write into the
        // destination's own bytes.
        std::memcpy(const_cast<uint8_t*>(destination.bytes.data()), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}

void BM_RGB565ToBGRA32_Blitter(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitRGB565, PIXMAN_r5g6b5);
    // Pixman names channels from the top bits of a native 32-bit word, so a8r8g8b8 is stored as B,
    // G, R, A on a little-endian machine, which is the order of BGRA32.
    const Picture destination(kEdge, kEdge, kBlitBGRA32, PIXMAN_a8r8g8b8);
    Ours(state, destination, source, BlitCopy);
}
void BM_RGB565ToBGRA32_Pixman(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitRGB565, PIXMAN_r5g6b5);
    const Picture destination(kEdge, kEdge, kBlitBGRA32, PIXMAN_a8r8g8b8);
    // False selects nearest filtering. With equal sizes the scale is 1.0, so this is a plain
    // format conversion.
    Pixman(state, destination, source, false);
}
void BM_RGB565ToBGRA32_Floor(benchmark::State& state)
{
    // The temporary lives until Floor returns, so its pixels outlast the loop. Only the
    // destination is needed: 1024 * 1024 * 4 bytes, or 4 MiB a pass.
    Floor(state, Picture(kEdge, kEdge, kBlitBGRA32, PIXMAN_a8r8g8b8));
}

void BM_BGRA32ToRGB565_Blitter(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitBGRA32, PIXMAN_a8r8g8b8);
    const Picture destination(kEdge, kEdge, kBlitRGB565, PIXMAN_r5g6b5);
    Ours(state, destination, source, BlitCopy);
}
void BM_BGRA32ToRGB565_Pixman(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitBGRA32, PIXMAN_a8r8g8b8);
    const Picture destination(kEdge, kEdge, kBlitRGB565, PIXMAN_r5g6b5);
    Pixman(state, destination, source, false);
}
void BM_BGRA32ToRGB565_Floor(benchmark::State& state)
{
    // At two bytes a pixel the destination, and so the floor, is half that of the opposite
    // conversion.
    Floor(state, Picture(kEdge, kEdge, kBlitRGB565, PIXMAN_r5g6b5));
}

void BM_BilinearDown_Blitter(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    // Exactly half the edge, so each destination pixel's centre falls between four source pixels
    // and bilinear filtering weighs them equally.
    const Picture destination(kHalfEdge, kHalfEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    Ours(state, destination, source, BlitBilinearScale);
}
void BM_BilinearDown_Pixman(benchmark::State& state)
{
    const Picture source(kEdge, kEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    const Picture destination(kHalfEdge, kHalfEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    Pixman(state, destination, source, true);
}
void BM_BilinearDown_Floor(benchmark::State& state)
{
    // Sized by the smaller result, a quarter of the source's pixels, so reading the source is not
    // part of this floor.
    Floor(state, Picture(kHalfEdge, kHalfEdge, kBlitRGBA32, PIXMAN_a8b8g8r8));
}

void BM_BilinearUp_Blitter(benchmark::State& state)
{
    const Picture source(kHalfEdge, kHalfEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    // Twice the edge, so the source position moves by half a pixel for each destination pixel.
    const Picture destination(kEdge, kEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    Ours(state, destination, source, BlitBilinearScale);
}
void BM_BilinearUp_Pixman(benchmark::State& state)
{
    const Picture source(kHalfEdge, kHalfEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    const Picture destination(kEdge, kEdge, kBlitRGBA32, PIXMAN_a8b8g8r8);
    Pixman(state, destination, source, true);
}
void BM_BilinearUp_Floor(benchmark::State& state) { Floor(state, Picture(kEdge, kEdge, kBlitRGBA32, PIXMAN_a8b8g8r8)); }

void BM_MipChain_Blitter(benchmark::State& state)
{
    // One buffer for the base image and the levels below it, passed to CreateMipMap by its start.
    std::vector<uint8_t> chain = Noise(CalculateImageSizeWithMipMaps(kEdge, kEdge, kTexFormatRGBA32));
    for (auto _ : state)
    {
        CreateMipMap(chain.data(), kEdge, kEdge, 1, kTexFormatRGBA32);
        benchmark::ClobberMemory();
    }
}
void BM_MipChain_Pixman(benchmark::State& state)
{
    std::vector<uint8_t> chain = Noise(CalculateImageSizeWithMipMaps(kEdge, kEdge, kTexFormatRGBA32));
    std::vector<pixman_image_t*> levels;
    size_t offset = 0;
    // Wraps the levels, 1024 down to 1, in eleven images laid end to end at four bytes a pixel.
    // The second starts at byte 4,194,304 and the last ends at 5,592,404, so the buffer must hold
    // at least that.
    for (int edge = kEdge; edge >= 1; edge /= 2)
    {
        levels.push_back(pixman_image_create_bits(PIXMAN_a8b8g8r8, edge, edge,
                                                  reinterpret_cast<uint32_t*>(chain.data() + offset), edge * 4));
        offset += static_cast<size_t>(edge) * edge * 4;
    }
    pixman_transform_t half;
    // Each step reads two source pixels for one written, so one transform serves all levels;
    // pixman keeps its own copy in each image.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    for (pixman_image_t* level : levels)
    {
        pixman_image_set_transform(level, &half);
        pixman_image_set_filter(level, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    for (auto _ : state)
    {
        // The order matters: every level is made from the one just written above it. Ten steps
        // write edges 512 down to 1, and level 0 is only read, so passes are alike.
        for (size_t i = 0; i + 1 < levels.size(); ++i)
        {
            const int edge = kEdge >> (i + 1);
            pixman_image_composite32(PIXMAN_OP_SRC, levels[i], nullptr, levels[i + 1], 0, 0, 0, 0, 0, 0, edge, edge);
        }
        benchmark::ClobberMemory();
    }
    // The images only borrow the chain's memory, which is freed after them when the function ends.
    for (pixman_image_t* level : levels)
        pixman_image_unref(level);
}
void BM_MipChain_Floor(benchmark::State& state)
{
    // The base level is given, not produced, so its bytes are taken off and the copy covers the
    // generated levels alone.
    const size_t levelsBytes = CalculateImageSizeWithMipMaps(kEdge, kEdge, kTexFormatRGBA32) -
                               CalculateImageSize(kEdge, kEdge, kTexFormatRGBA32);
    std::vector<uint8_t> from(levelsBytes, 1);
    std::vector<uint8_t> to(levelsBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), levelsBytes);
        benchmark::ClobberMemory();
    }
}

// Registers the three variants of a name under the suffixes main looks up. The last line has no
// semicolon, since each use supplies it.
#define MOXEL_BLIT_TRIPLE(name)                                                                                        \
    BENCHMARK(BM_##name##_Blitter)->Unit(benchmark::kMicrosecond);                                                     \
    BENCHMARK(BM_##name##_Pixman)->Unit(benchmark::kMicrosecond);                                                      \
    BENCHMARK(BM_##name##_Floor)->Unit(benchmark::kMicrosecond)

MOXEL_BLIT_TRIPLE(RGB565ToBGRA32);
MOXEL_BLIT_TRIPLE(BGRA32ToRGB565);
MOXEL_BLIT_TRIPLE(BilinearDown);
MOXEL_BLIT_TRIPLE(BilinearUp);
MOXEL_BLIT_TRIPLE(MipChain);

// Each entry must match a name given to the macro above; a new triple needs a line in both places
// to be printed.
const char* const kRows[] = {"RGB565ToBGRA32", "BGRA32ToRGB565", "BilinearDown", "BilinearUp", "MipChain"};
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        for (const char* row : kRows)
        {
            const double ours = reporter.Time(std::string("BM_") + row + "_Blitter");
            const double pixman = reporter.Time(std::string("BM_") + row + "_Pixman");
            const double floor = reporter.Time(std::string("BM_") + row + "_Floor");
            // A row is printed only when all three times are above zero, which also keeps the
            // ratios from dividing by zero.
            if (ours > 0 && pixman > 0 && floor > 0)
                std::printf("%-16s blitter/pixman %.2f (goal <= 1.5), blitter/floor %.2f, pixman/floor %.2f\n", row,
                            ours / pixman, ours / floor, pixman / floor);
        }
    });
}
