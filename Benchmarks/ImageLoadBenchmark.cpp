// Texture2D::LoadImage of a 2048 x 2048 PNG and JPEG beside the libraries'
// own fastest readers into one buffer of the same size: libpng's simplified
// API (ARGB, as LoadImage decodes PNG) and libturbojpeg's tjDecompress2
// (RGB, bottom row first, as LoadImage decodes JPEG). The peers make no
// texture and check nothing, so each has a floor row beside it: the peer's
// decode plus one memcpy of the pixels into a texture's storage. Every row
// runs on one thread; after the table each of ours is printed as its
// throughput over the peer's (goal at least 0.9) and its time over the floor.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kEdge = 2048;
constexpr int kJPEGQuality = 90;

// A picture with smooth areas and fine detail, so neither codec meets only
// the best case: gradients crossed by a seeded grain.
Image MakePicture()
{
    Image picture(kEdge, kEdge, kTexFormatRGBA32);
    uint32_t seed = 2463534242u;
    for (int y = 0; y < kEdge; ++y)
    {
        uint8_t* row = picture.GetRowPtr(y);
        for (int x = 0; x < kEdge; ++x)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int grain = static_cast<int>(seed & 15) - 8;
            row[x * 4 + 0] = static_cast<uint8_t>(((x >> 3) + grain) & 0xFF);
            row[x * 4 + 1] = static_cast<uint8_t>(((y >> 3) + grain) & 0xFF);
            row[x * 4 + 2] = static_cast<uint8_t>((((x + y) >> 4) ^ (x >> 6)) & 0xFF);
            row[x * 4 + 3] = 255;
        }
    }
    return picture;
}

struct Sources
{
    Sources()
    {
        StartRuntime();
        const Image picture = MakePicture();
        DynamicArray<uint8_t> encoded(kMemTempAllocId);
        if (EncodeImageToPNG(picture, encoded))
            png.assign(encoded.begin(), encoded.end());
        tjhandle compressor = tjInitCompress();
        unsigned char* jpegBytes = nullptr;
        unsigned long jpegSize = 0;
        if (compressor != nullptr &&
            tjCompress2(compressor, picture.GetImageData(), kEdge, picture.GetRowBytes(), kEdge, TJPF_RGBA, &jpegBytes,
                        &jpegSize, TJSAMP_420, kJPEGQuality, 0) == 0)
            jpeg.assign(jpegBytes, jpegBytes + jpegSize);
        tjFree(jpegBytes);
        if (compressor != nullptr)
            tjDestroy(compressor);
        std::printf("sources: PNG %zu bytes, JPEG %zu bytes\n", png.size(), jpeg.size());
    }

    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;
};

const Sources& GetSources()
{
    static const Sources s_Sources;
    return s_Sources;
}

void LoadImageRow(benchmark::State& state, const std::vector<uint8_t>& bytes, int expectedFormat)
{
    if (bytes.empty())
    {
        state.SkipWithError("the source could not be encoded");
        return;
    }
    Texture2D texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(texture.LoadImage(bytes.data(), bytes.size()));
    if (texture.GetTextureFormat() != expectedFormat || texture.GetDataWidth() != kEdge)
        state.SkipWithError("LoadImage did not decode the source");
    texture.CleanupBeforeDestroy();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// libpng's simplified reader into `pixels` (ARGB, bottom row first).
bool DecodeWithLibpng(const std::vector<uint8_t>& png, std::vector<uint8_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return false;
    image.format = PNG_FORMAT_ARGB;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    const bool read = png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) != 0;
    png_image_free(&image);
    return read;
}

bool DecodeWithTurboJPEG(tjhandle decompressor, const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels)
{
    return tjDecompress2(decompressor, jpeg.data(), jpeg.size(), pixels.data(), kEdge, kEdge * 3, kEdge, TJPF_RGB,
                         TJFLAG_BOTTOMUP) == 0;
}

// The peer's decode, and with intoTexture one memcpy of its pixels into a
// texture's storage of the decoded size and format.
template <class Decode>
void PeerRow(benchmark::State& state, const std::vector<uint8_t>& bytes, int format, bool intoTexture, Decode&& decode)
{
    const int pixelBytes = format == kTexFormatRGB24 ? 3 : 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(kEdge) * kEdge * pixelBytes);
    Texture2D texture(kMemTextureId, kCreateAndRegister);
    texture.Reset();
    texture.InitTexture(kEdge, kEdge, format, Texture2D::kUninitializedFlag, 1, 0);
    uint8_t* storage = texture.GetImageData(0);
    for (auto _ : state)
    {
        if (!decode(bytes, pixels))
        {
            state.SkipWithError("the peer did not decode the source");
            break;
        }
        if (intoTexture)
            std::memcpy(storage, pixels.data(), pixels.size());
        benchmark::ClobberMemory();
    }
    texture.CleanupBeforeDestroy();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_LoadImagePNG(benchmark::State& state) { LoadImageRow(state, GetSources().png, kTexFormatARGB32); }
void BM_LibpngSimplified(benchmark::State& state)
{
    PeerRow(state, GetSources().png, kTexFormatARGB32, false, DecodeWithLibpng);
}
void BM_LibpngSimplifiedPlusMemcpyFloor(benchmark::State& state)
{
    PeerRow(state, GetSources().png, kTexFormatARGB32, true, DecodeWithLibpng);
}

void BM_LoadImageJPEG(benchmark::State& state) { LoadImageRow(state, GetSources().jpeg, kTexFormatRGB24); }
void TurboJPEGRow(benchmark::State& state, bool intoTexture)
{
    tjhandle decompressor = tjInitDecompress();
    PeerRow(state, GetSources().jpeg, kTexFormatRGB24, intoTexture,
            [decompressor](const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& pixels) {
                return decompressor != nullptr && DecodeWithTurboJPEG(decompressor, jpeg, pixels);
            });
    if (decompressor != nullptr)
        tjDestroy(decompressor);
}
void BM_TurboJPEGDecompress2(benchmark::State& state) { TurboJPEGRow(state, false); }
void BM_TurboJPEGPlusMemcpyFloor(benchmark::State& state) { TurboJPEGRow(state, true); }

BENCHMARK(BM_LoadImagePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngSimplified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngSimplifiedPlusMemcpyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadImageJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboJPEGDecompress2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboJPEGPlusMemcpyFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    GetSources();
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        const char* const rows[][3] = {
            {"PNG", "BM_LoadImagePNG", "BM_LibpngSimplified"},
            {"JPEG", "BM_LoadImageJPEG", "BM_TurboJPEGDecompress2"},
        };
        const char* const floors[] = {"BM_LibpngSimplifiedPlusMemcpyFloor", "BM_TurboJPEGPlusMemcpyFloor"};
        for (size_t i = 0; i < 2; ++i)
        {
            const double ours = reporter.Time(rows[i][1]);
            const double peer = reporter.Time(rows[i][2]);
            const double floor = reporter.Time(floors[i]);
            if (ours > 0 && peer > 0 && floor > 0)
                std::printf("%-5s LoadImage throughput / peer's %.2f (goal >= 0.9), LoadImage / floor %.2f, "
                            "peer / floor %.2f\n",
                            rows[i][0], peer / ours, ours / floor, peer / floor);
        }
    });
}
