// The GLES device's render states, buffer bindings and buffer pool on Mesa
// (llvmpipe), each beside the same work sent straight to GL:
// - a frame's worth of set calls for 10,000 draws (render states, texture
//   units, vertex, index and uniform buffers), mostly repeating what is
//   already in force, through the device and its cache vs. every call to GL;
// - buffer-pool churn: dynamic buffers acquired, written and released over
//   many frames vs. orphaning a GL buffer with glBufferData each time.
// After the table, prints each cached run's time as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kDrawsPerFrame = 10000;
// One draw in this many changes its material's states; the rest repeat them.
constexpr int kStateChangeInterval = 50;
constexpr int kTextureUnits = 4;
constexpr int kTexturesPerUnit = 2;
constexpr int kChurnBuffersPerFrame = 64;
constexpr int kChurnSizes[] = {256, 1024, 4096, 16384};

struct Material
{
    const DeviceBlendState* blend;
    const DeviceDepthState* depth;
    const DeviceStencilState* stencil;
    const DeviceRasterState* raster;
    GLenum srcFactor;
    GLenum depthFunction;
    GLenum cullFace;
};

// One device on a headless context for the whole program.
struct Scene : HeadlessGLES
{
    Material materials[2] = {};
    uint32_t textures[kTextureUnits][kTexturesPerUnit] = {};
    uint32_t vertexBuffers[2] = {};
    uint32_t indexBuffer = 0;
    uint32_t uniformBuffer = 0;

    Scene()
    {
        if (!Start())
            return;
        for (int i = 0; i < 2; ++i)
        {
            GfxBlendStateDesc blend;
            blend.srcBlend = i == 0 ? 1 : 5;
            blend.dstBlend = i == 0 ? 0 : 10;
            GfxDepthStateDesc depth;
            depth.depthFunc = i == 0 ? 4 : 2;
            GfxStencilStateDesc stencil;
            GfxRasterStateDesc raster;
            raster.cullMode = i == 0 ? 2 : 1;
            materials[i] = {device->CreateBlendState(blend),
                            device->CreateDepthState(depth),
                            device->CreateStencilState(stencil),
                            device->CreateRasterState(raster),
                            static_cast<GLenum>(i == 0 ? GL_ONE : GL_SRC_ALPHA),
                            static_cast<GLenum>(i == 0 ? GL_LEQUAL : GL_LESS),
                            static_cast<GLenum>(i == 0 ? GL_BACK : GL_FRONT)};
        }
        GLDispatchGLES& api = device->GetDispatch();
        for (auto& unit : textures)
            for (uint32_t& texture : unit)
                texture = api.CreateTexture(2);
        for (uint32_t& buffer : vertexBuffers)
            buffer = api.CreateBuffer(4096, nullptr, GL_STATIC_DRAW);
        indexBuffer = api.CreateBuffer(1024, nullptr, GL_STATIC_DRAW);
        uniformBuffer = api.CreateBuffer(256, nullptr, GL_DYNAMIC_DRAW);
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// Which material, texture and vertex buffer draw d uses.
int MaterialOf(int draw) { return (draw / kStateChangeInterval) % 2; }
int TextureOf(int draw) { return (draw / (kStateChangeInterval * 2)) % kTexturesPerUnit; }

void BM_StateCallsThroughCache(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    GfxDeviceGLES& device = *scene.device;
    GLDispatchGLES& api = device.GetDispatch();
    RunFrames(state, kDrawsPerFrame, [&](int draw) {
        const Material& material = scene.materials[MaterialOf(draw)];
        device.SetBlendState(material.blend, 0.0f);
        device.SetDepthState(material.depth);
        device.SetStencilState(material.stencil, 0);
        device.SetRasterState(material.raster);
        for (int unit = 0; unit < kTextureUnits; ++unit)
            api.BindTextureOnUnit(unit, scene.textures[unit][TextureOf(draw)], 2);
        api.BindBuffer(kGLBufferTargetArray, scene.vertexBuffers[MaterialOf(draw)]);
        api.BindElementBuffer(scene.indexBuffer);
        api.BindUniformBuffer(0, scene.uniformBuffer);
    });
}

void BM_StateCallsStraightToGL(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    RunFrames(state, kDrawsPerFrame, [&](int draw) {
        const Material& material = scene.materials[MaterialOf(draw)];
        gl.glEnable(GL_BLEND);
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glBlendFuncSeparate(material.srcFactor, GL_ZERO, material.srcFactor, GL_ZERO);
        gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(material.depthFunction);
        gl.glDepthMask(GL_TRUE);
        gl.glDisable(GL_STENCIL_TEST);
        gl.glStencilFuncSeparate(GL_FRONT_AND_BACK, GL_ALWAYS, 0, 0xFF);
        gl.glStencilOpSeparate(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
        gl.glStencilMask(0xFF);
        gl.glEnable(GL_CULL_FACE);
        gl.glCullFace(material.cullFace);
        gl.glPolygonOffset(0.0f, 0.0f);
        gl.glDisable(GL_POLYGON_OFFSET_FILL);
        for (int unit = 0; unit < kTextureUnits; ++unit)
        {
            gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            gl.glBindTexture(GL_TEXTURE_2D, scene.textures[unit][TextureOf(draw)]);
        }
        gl.glBindBuffer(GL_ARRAY_BUFFER, scene.vertexBuffers[MaterialOf(draw)]);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.indexBuffer);
        gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, scene.uniformBuffer);
    });
    // Leave GL as the cache believes it is for the runs that follow.
    scene.device->InvalidateState();
}

const std::vector<uint8_t>& ChurnData()
{
    static const std::vector<uint8_t> data(16384, 0x5A);
    return data;
}

void BM_BufferPoolChurn(benchmark::State& state)
{
    if (!SkipUnlessReady(state, GetScene().device != nullptr))
        return;
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    const std::vector<uint8_t>& data = ChurnData();
    for (auto _ : state)
    {
        for (int i = 0; i < kChurnBuffersPerFrame; ++i)
        {
            const int size = kChurnSizes[i % 4];
            DataBufferGLES* buffer = pool.Acquire(size, kDataBufferDynamicVertices);
            buffer->Upload(0, size, data.data());
            buffer->MarkUsed();
            buffer->Release();
        }
        pool.EndOfFrame();
    }
    state.SetItemsProcessed(state.iterations() * kChurnBuffersPerFrame);
}

// The peer: one GL buffer per slot, orphaned and refilled every frame,
// which leaves finding free storage to the driver.
void BM_GLBufferOrphaning(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.device != nullptr))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    std::vector<GLuint> buffers(kChurnBuffersPerFrame);
    gl.glGenBuffers(kChurnBuffersPerFrame, buffers.data());
    const std::vector<uint8_t>& data = ChurnData();
    for (auto _ : state)
    {
        for (int i = 0; i < kChurnBuffersPerFrame; ++i)
        {
            const int size = kChurnSizes[i % 4];
            gl.glBindBuffer(GL_COPY_WRITE_BUFFER, buffers[static_cast<size_t>(i)]);
            gl.glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
            gl.glBufferSubData(GL_COPY_WRITE_BUFFER, 0, size, data.data());
        }
    }
    gl.glDeleteBuffers(kChurnBuffersPerFrame, buffers.data());
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * kChurnBuffersPerFrame);
}

BENCHMARK(BM_StateCallsThroughCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateCallsStraightToGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferPoolChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GLBufferOrphaning)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv,
                             {{"state calls, cache / straight to GL", "BM_StateCallsThroughCache", "BM_StateCallsStraightToGL"},
                              {"buffer churn, pool / GL orphaning", "BM_BufferPoolChurn", "BM_GLBufferOrphaning"}});
}
