// Whole-chain uploads of a 1024x1024 texture (11 levels) through the GLES
// device beside the same GL calls made straight, on Mesa's surfaceless
// context: RGBA32, DXT5 taken by the GPU as it is, and DXT5 decompressed on
// the CPU (the device told it has no DXT), whose peer uploads the already
// decoded chain. Each upload ends with glFinish. After the table each of
// ours is printed as a ratio of its peer's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// Six rows form three pairs, each a device upload and a straight GL upload. A shared scene makes
// the source chains once; every chain stores its levels back to back, largest first, so the
// straight path walks it with a pointer that advances by each level's size. The device rows also
// switch the DXT5 capability for the length of their run, which decides between the GPU and the
// CPU path.
constexpr int kEdge = 1024;
// Halving 1024 down to 1 gives 11 levels.
const int kLevels = CalculateMipMapCount3D(kEdge, kEdge, 1);

std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    uint32_t seed = 7;
    for (uint8_t& byte : data)
    {
        // A linear congruential step modulo 2^32. The top byte is taken because the low bits of
        // such a generator repeat quickly; the lowest one merely alternates.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return data;
}

// The RGBA32 chain the CPU makes of the DXT5 chain.
std::vector<uint8_t> DecodeChain(const std::vector<uint8_t>& dxt5)
{
    std::vector<uint8_t> decoded(CalculateTextureChainSize(kTexFormatRGBA32, kEdge, kEdge, 1, kLevels));
    const uint8_t* source = dxt5.data();
    uint8_t* destination = decoded.data();
    for (int level = 0; level < kLevels; ++level)
    {
        const int edge = std::max(kEdge >> level, 1);
        // Rounds the edge up to whole 4 x 4 blocks. The last two levels, with edges 2 and 1, both
        // decode into a 4 x 4 image.
        const int padded = std::max((edge + 3) / 4 * 4, 4);
        std::vector<uint8_t> block(static_cast<size_t>(padded) * padded * 4);
        DecompressTextureImage(kTexFormatDXT5, edge, edge, source, CalculateImageSize(edge, edge, kTexFormatDXT5),
                               padded, padded, block.data(), block.size());
        // Drops the padding by copying the used part of each row: at edge 2, 8 of every 16 bytes
        // in the first two rows. The result is tightly packed, as the straight upload reads it.
        for (int y = 0; y < edge; ++y)
            std::copy_n(block.data() + static_cast<size_t>(y) * padded * 4, edge * 4, destination + y * edge * 4);
        source += CalculateImageSize(edge, edge, kTexFormatDXT5);
        destination += CalculateImageSize(edge, edge, kTexFormatRGBA32);
    }
    return decoded;
}

// If Start fails the chains stay empty; the rows check the device before they use them.
struct Scene : HeadlessGLES
{
    Scene()
    {
        if (!Start())
            return;
        rgba = Pattern(CalculateTextureChainSize(kTexFormatRGBA32, kEdge, kEdge, 1, kLevels));
        dxt5 = Pattern(CalculateTextureChainSize(kTexFormatDXT5, kEdge, kEdge, 1, kLevels));
        decodedDXT5 = DecodeChain(dxt5);
    }

    std::vector<uint8_t> rgba;
    std::vector<uint8_t> dxt5;
    std::vector<uint8_t> decodedDXT5;
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void UploadThroughDevice(benchmark::State& state, const std::vector<uint8_t>& data, TextureFormat format, bool gpuDecodes)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    // A reference into the global caps, so the assignment below changes what the device sees.
    bool& supported = GetDeviceCaps().textureFormatSupported[kTexFormatDXT5];
    const bool saved = supported;
    supported = gpuDecodes;
    // One texture ID serves every iteration, and it is deleted after the loop.
    const TextureID texture = GfxDevice::CreateTextureID();
    for (auto _ : state)
    {
        scene.device->UploadTexture2D(texture, kTextureDimension2D, data.data(), data.size(), kEdge, kEdge, format,
                                      kLevels, 0, 0, kTextureColorSpaceLinear);
        // GL may return before the work is done; waiting here brings the whole upload into the
        // measured time.
        scene.device->GetDispatch().gl.glFinish();
    }
    // Put back so that later rows and other users of the caps see the real value.
    supported = saved;
    scene.device->DeleteTexture(texture);
    // Counts the bytes handed in. For the row decompressed on the CPU that is the DXT5 size, while
    // its peer counts the larger decoded chain, so compare those two by time and not by
    // throughput.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

// The peer: storage once, then every level straight to GL.
void UploadStraight(benchmark::State& state, const std::vector<uint8_t>& data, GLenum internalFormat, int format)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    const GLuint texture = CreateBoundPeerTexture(gl);
    // Allocates immutable storage, which can be done just once per texture, so it stays outside
    // the loop and the levels are filled with the SubImage calls.
    gl.glTexStorage2D(GL_TEXTURE_2D, kLevels, internalFormat, kEdge, kEdge);
    const bool compressed = format == kTexFormatDXT5;
    for (auto _ : state)
    {
        // Back to the largest level at the start of each iteration.
        const uint8_t* source = data.data();
        for (int level = 0; level < kLevels; ++level)
        {
            const int edge = std::max(kEdge >> level, 1);
            const size_t bytes = CalculateImageSize(edge, edge, format);
            // For compressed data the format argument must match the storage's internal format,
            // hence the same value in both calls.
            if (compressed)
                gl.glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, edge, edge, internalFormat,
                                             static_cast<GLsizei>(bytes), source);
            else
                gl.glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, edge, edge, GL_RGBA, GL_UNSIGNED_BYTE, source);
            source += bytes;
        }
        gl.glFinish();
    }
    DeletePeerTexture(*scene.device, texture);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void BM_DeviceRGBA32(benchmark::State& state) { UploadThroughDevice(state, GetScene().rgba, kTexFormatRGBA32, true); }
void BM_StraightRGBA32(benchmark::State& state)
{
    UploadStraight(state, GetScene().rgba, GL_RGBA8, kTexFormatRGBA32);
}
void BM_DeviceDXT5(benchmark::State& state) { UploadThroughDevice(state, GetScene().dxt5, kTexFormatDXT5, true); }
void BM_StraightDXT5(benchmark::State& state)
{
    UploadStraight(state, GetScene().dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kTexFormatDXT5);
}
void BM_DeviceDXT5DecompressedOnCPU(benchmark::State& state)
{
    // The false marks DXT5 as unsupported for this run, so the decoding is part of the measured
    // time.
    UploadThroughDevice(state, GetScene().dxt5, kTexFormatDXT5, false);
}
void BM_StraightDecodedDXT5(benchmark::State& state)
{
    // This chain was decoded while the scene was built, so the peer's time holds no decoding.
    UploadStraight(state, GetScene().decodedDXT5, GL_RGBA8, kTexFormatRGBA32);
}

BENCHMARK(BM_DeviceRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceDXT5DecompressedOnCPU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightDecodedDXT5)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    RatioReporter::RunAll(argc, argv,
                          {{"RGBA32 chain, device / straight GL", "BM_DeviceRGBA32", "BM_StraightRGBA32"},
                           {"DXT5 chain on the GPU, device / straight GL", "BM_DeviceDXT5", "BM_StraightDXT5"},
                           {"DXT5 chain decompressed on the CPU, device / straight GL of the decoded chain",
                            "BM_DeviceDXT5DecompressedOnCPU", "BM_StraightDecodedDXT5"}});
    return 0;
}
