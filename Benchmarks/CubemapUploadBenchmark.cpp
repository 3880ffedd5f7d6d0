// Cube map and volume texture uploads through the texture classes and the
// GLES device, beside the same GL calls made straight, on Mesa's surfaceless
// context: a 256 x 256 RGBA32 cube with its chain (six faces, 9 levels each)
// and a 64 x 64 x 64 RGBA32 volume with its chain. Each upload ends with
// glFinish. A floor row beside each pair copies the same bytes once in
// memory, the least any upload does with them. After the table each of ours
// is printed as a ratio of its peer's and of the floor's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SharedTextureData.h"
#include "Runtime/Textures/Texture3D.h"

namespace
{
constexpr int kCubeEdge = 256;
constexpr int kVolumeEdge = 64;
// Halving 256 down to 1 gives nine levels; the volume's 64 gives seven, from 64 x 64 x 64 to a
// single texel.
const int kCubeLevels = CalculateMipMapCount3D(kCubeEdge, kCubeEdge, 1);
const int kVolumeLevels = CalculateMipMapCount3D(kVolumeEdge, kVolumeEdge, kVolumeEdge);

// The seed is fixed, so each call writes the same sequence: runs can be compared with each other,
// and all six cube faces hold equal bytes.
void FillPattern(uint8_t* data, size_t bytes)
{
    uint32_t seed = 11;
    for (size_t i = 0; i < bytes; ++i)
    {
        // The product wraps modulo 2^32. The low bits of such a generator repeat after short
        // periods, so the byte is taken from the top eight.
        seed = seed * 1664525u + 1013904223u;
        data[i] = static_cast<uint8_t>(seed >> 24);
    }
}

// The GL context and the two filled textures that the benchmarks share. Any failed step in the
// constructor returns early with ready still false, and each benchmark checks that flag before it
// touches the textures, which may be null.
struct Scene : HeadlessGLES
{
    Scene()
    {
        // The classes are registered and the texture class initialized before the first texture is
        // produced.
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Cubemap>();
        RegisterClassCallbacksOf<Texture3D>();
        Object::RunClassRegistration();
        Texture::InitializeClass();
        if (!Start())
            return;
        cube = ProduceObject<Cubemap>(0, kMemTextureId);
        volume = ProduceObject<Texture3D>(0, kMemTextureId);
        if (cube == nullptr || volume == nullptr ||
            !cube->InitTexture(kCubeEdge, kCubeEdge, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0) ||
            !volume->InitTexture(kVolumeEdge, kVolumeEdge, kVolumeEdge, kTexFormatRGBA32, true))
            return;
        for (int face = 0; face < Cubemap::kFaceCount; ++face)
            FillPattern(cube->GetImageData(face), cube->GetImageByteSize());
        FillPattern(volume->GetImageData(), static_cast<size_t>(volume->GetDataSize()));
        // One flag serves both textures, so a device without 3D textures skips the cube's rows as
        // well as the volume's.
        ready = GetDeviceCaps().has3DTextures;
    }
    ~Scene()
    {
        // Either pointer can be null after a failed start. This body runs before the HeadlessGLES
        // base is destroyed, so the textures go first.
        if (cube != nullptr)
            DestroySingleObject(cube);
        if (volume != nullptr)
            DestroySingleObject(volume);
        Texture::CleanupClass();
    }

    Cubemap* cube = nullptr;
    Texture3D* volume = nullptr;
    bool ready = false;
};

Scene& GetScene()
{
    // Built at the first call and kept until the program exits. The benchmarks call this ahead of
    // their loops, so the set-up is never timed.
    static Scene s_Scene;
    return s_Scene;
}

// Bytes of all six faces. It reads the cube without a null check, so call it only once ready has
// been found true.
size_t CubeBytes() { return GetScene().cube->GetImageByteSize() * Cubemap::kFaceCount; }

void BM_CubemapThroughDevice(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    for (auto _ : state)
    {
        scene.cube->UploadTexture(false);
        // GL may return from an upload before the work is done; glFinish waits for it, so an
        // iteration covers the transfer and not just the queueing of commands.
        scene.device->GetDispatch().gl.glFinish();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CubeBytes()));
}

// The peer: storage once, then every level of every face straight to GL.
void BM_CubemapStraight(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    // Storage is allocated once, outside the loop, and cannot change size afterwards; the
    // iterations only replace its contents.
    gl.glTexStorage2D(GL_TEXTURE_CUBE_MAP, kCubeLevels, GL_RGBA8, kCubeEdge, kCubeEdge);
    // The source rows follow each other without padding, and this states it whatever alignment was
    // set before.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const SharedTextureData& data = *scene.cube->GetTextureData();
    for (auto _ : state)
    {
        for (int face = 0; face < Cubemap::kFaceCount; ++face)
        {
            // Faces lie one after another, GetImageSize bytes apart, and each starts with its
            // largest level.
            const uint8_t* source = data.GetData() + face * data.GetImageSize();
            for (int level = 0; level < kCubeLevels; ++level)
            {
                const int edge = std::max(kCubeEdge >> level, 1);
                // The six face targets are consecutive GL constants starting at positive X, so the
                // face index can be added to the first.
                gl.glTexSubImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level, 0, 0, edge, edge,
                                   GL_RGBA, GL_UNSIGNED_BYTE, source);
                // Levels are packed back to back: 262144 bytes for the 256 edge, then 65536, down
                // to 4, which makes 349524 a face.
                source += CalculateImageSize(edge, edge, kTexFormatRGBA32);
            }
        }
        gl.glFinish();
    }
    gl.glDeleteTextures(1, &texture);
    // The device's cache still names the deleted texture on unit 0.
    scene.device->InvalidateState();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CubeBytes()));
}

void CopyFloor(benchmark::State& state, const uint8_t* source, size_t bytes)
{
    // The vector zeroes its memory here, so the destination's pages have been touched before
    // timing starts.
    std::vector<uint8_t> destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source, bytes);
        // Together with ClobberMemory this makes the copied bytes count as used; otherwise the
        // compiler could drop the memcpy.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_CubemapFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    // The faces are contiguous, so one copy from the start of the data covers the whole cube.
    CopyFloor(state, scene.cube->GetTextureData()->GetData(), CubeBytes());
}

void BM_VolumeThroughDevice(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    for (auto _ : state)
    {
        scene.volume->UploadTexture(false);
        scene.device->GetDispatch().gl.glFinish();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.volume->GetDataSize()));
}

void BM_VolumeStraight(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_3D, texture);
    gl.glTexStorage3D(GL_TEXTURE_3D, kVolumeLevels, GL_RGBA8, kVolumeEdge, kVolumeEdge, kVolumeEdge);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state)
    {
        // Back to the largest level for each iteration, since the loop below moves the pointer
        // through the whole chain.
        const uint8_t* source = scene.volume->GetImageData();
        for (int level = 0; level < kVolumeLevels; ++level)
        {
            const int edge = std::max(kVolumeEdge >> level, 1);
            gl.glTexSubImage3D(GL_TEXTURE_3D, level, 0, 0, 0, edge, edge, edge, GL_RGBA, GL_UNSIGNED_BYTE, source);
            // Depth halves along with width and height, so a level has an eighth of the bytes of
            // the one before: 1048576, then 131072, down to 4. The cast comes first so that the
            // whole product is computed as size_t.
            source += static_cast<size_t>(edge) * edge * edge * 4;
        }
        gl.glFinish();
    }
    gl.glDeleteTextures(1, &texture);
    // The binding on unit 0 was changed here too without the device's knowledge, so its cached
    // state must be dropped before the next row uses it.
    scene.device->InvalidateState();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.volume->GetDataSize()));
}

void BM_VolumeFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    CopyFloor(state, scene.volume->GetImageData(), static_cast<size_t>(scene.volume->GetDataSize()));
}

// The function names double as row names: main builds them from BM_, Cubemap or Volume, and a
// suffix, so a rename has to be made in both places.
BENCHMARK(BM_CubemapThroughDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubemapStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubemapFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeThroughDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        for (const char* row : {"Cubemap", "Volume"})
        {
            const double ours = reporter.Time(std::string("BM_") + row + "ThroughDevice");
            const double straight = reporter.Time(std::string("BM_") + row + "Straight");
            const double floor = reporter.Time(std::string("BM_") + row + "Floor");
            // A ratio line needs all three times, which also rules out dividing by zero. Times of
            // 3, 2 and 0.5 would print 1.50, 6.00 and 4.00.
            if (ours > 0 && straight > 0 && floor > 0)
                std::printf("%-8s device/straight GL %.2f, device/floor %.2f, straight GL/floor %.2f\n", row,
                            ours / straight, ours / floor, straight / floor);
        }
    });
}
