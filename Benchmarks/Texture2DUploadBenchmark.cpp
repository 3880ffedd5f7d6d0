// Texture2D::UploadTexture of a 2048 x 2048 RGBA32 texture with its 12-level
// chain through the GLES device, beside glTexImage2D of the same levels made
// straight on Mesa's surfaceless context. The texture hands the device its
// pixels by reference, while the peer reads the chain where it lies, so a
// floor row stands beside it: one memcpy of the chain, then the same
// glTexImage2D calls. Each upload ends with glFinish. After the table ours
// is printed as a ratio of the peer's time (goal at most 1.2) and of the
// floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kEdge = 2048;

struct Scene : HeadlessGLES
{
    Scene()
    {
        StartRuntime();
        // The device finds uploaded textures through the texture-ID map.
        Texture::InitializeClass();
        if (!Start())
            return;
        texture = new Texture2D(kMemTextureId, kCreateAndRegister);
        texture->Reset();
        texture->InitTexture(kEdge, kEdge, kTexFormatRGBA32, Texture2D::kMipmapFlag | Texture2D::kUninitializedFlag, 1,
                             0);
        uint8_t* pixels = texture->GetImageData(0);
        uint32_t seed = 7;
        for (size_t i = 0; i < texture->GetImageByteSize(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            pixels[i] = static_cast<uint8_t>(seed >> 24);
        }
        chain.assign(pixels, pixels + texture->GetImageByteSize());
        levels = texture->CountDataMipmaps();
    }
    ~Scene()
    {
        if (texture == nullptr)
            return;
        texture->CleanupBeforeDestroy();
        delete texture;
        Texture::CleanupClass();
    }

    Texture2D* texture = nullptr;
    std::vector<uint8_t> chain;
    int levels = 0;
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_Texture2DUploadRGBA32(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.texture != nullptr))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    for (auto _ : state)
    {
        scene.texture->UploadTexture(false);
        gl.glFinish();
    }
    if (!scene.texture->IsUploaded())
        state.SkipWithError("the texture was not uploaded");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.chain.size()));
}

// Every level of the chain at `source` with glTexImage2D, on a texture of its own.
void TexImageLevels(const GLEntryPoints& gl, const uint8_t* source, int levels)
{
    for (int level = 0; level < levels; ++level)
    {
        const int edge = std::max(kEdge >> level, 1);
        gl.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, source);
        source += CalculateImageSize(edge, edge, kTexFormatRGBA32);
    }
    gl.glFinish();
}

void StraightRow(benchmark::State& state, bool copyFirst)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.texture != nullptr))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    const GLuint texture = CreateBoundPeerTexture(gl);
    std::vector<uint8_t> copy(scene.chain.size());
    for (auto _ : state)
    {
        if (copyFirst)
            std::memcpy(copy.data(), scene.chain.data(), copy.size());
        TexImageLevels(gl, copyFirst ? copy.data() : scene.chain.data(), scene.levels);
    }
    DeletePeerTexture(*scene.device, texture);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.chain.size()));
}

void BM_GLTexImage2DRGBA32(benchmark::State& state) { StraightRow(state, false); }
void BM_MemcpyPlusGLTexImage2DFloor(benchmark::State& state) { StraightRow(state, true); }

BENCHMARK(BM_Texture2DUploadRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLTexImage2DRGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPlusGLTexImage2DFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.Time("BM_Texture2DUploadRGBA32");
        const double peer = reporter.Time("BM_GLTexImage2DRGBA32");
        const double floor = reporter.Time("BM_MemcpyPlusGLTexImage2DFloor");
        if (ours > 0 && peer > 0 && floor > 0)
            std::printf("RGBA32 2048 chain: Texture2D upload / glTexImage2D %.2f (goal <= 1.2), "
                        "Texture2D upload / floor %.2f, glTexImage2D / floor %.2f\n",
                        ours / peer, ours / floor, peer / floor);
    });
}
