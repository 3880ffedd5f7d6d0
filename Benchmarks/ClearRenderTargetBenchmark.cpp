// ClearRenderTarget over the whole current target (the device-clear path)
// beside the same work made straight in GL, glViewport then glClear, on
// Mesa's surfaceless context; the floor row is glClear alone. Each clear of
// colour and depth ends with glFinish, so the rows time the clear itself.
// After the table ours is printed as a ratio of the peer's and the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Renderers/ImmediateClears.h"

namespace
{
constexpr uint32_t kClearFlags = kGfxClearColor | kGfxClearDepth;
const float kClearColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};

struct Scene : HeadlessGLES
{
    Scene()
    {
        ExecuteStaticInitializations();
        if (!Start())
            return;
        RenderSurfaceBase& color = GetDefaultColorSurface();
        device->SetRenderTargets(SingleColorTargetSetup(&color, &GetDefaultDepthSurface()));
        viewport = RectInt{0, 0, color.width, color.height};
        device->SetViewport(viewport);
        ready = color.width > 0 && color.height > 0;
    }

    RectInt viewport;
    ShaderPassContext context;
    bool ready = false;
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_ClearRenderTarget(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    for (auto _ : state)
    {
        ClearRenderTarget(kClearFlags, kClearColor, 1.0f, 0, scene.context);
        gl.glFinish();
    }
}

// The peer: what a caller of raw GL writes for the same clear.
void BM_ViewportAndClearStraight(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    const RectInt& v = scene.viewport;
    for (auto _ : state)
    {
        gl.glViewport(v.x, v.y, v.width, v.height);
        gl.glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
        gl.glClearDepthf(1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glFinish();
    }
    scene.device->InvalidateState();
}

void BM_ClearFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    for (auto _ : state)
    {
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glFinish();
    }
}

BENCHMARK(BM_ClearRenderTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewportAndClearStraight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.Time("BM_ClearRenderTarget");
        const double straight = reporter.Time("BM_ViewportAndClearStraight");
        const double floor = reporter.Time("BM_ClearFloor");
        if (ours > 0 && straight > 0 && floor > 0)
            std::printf("ClearRenderTarget/straight GL %.3f, ClearRenderTarget/floor %.3f, straight GL/floor %.3f\n",
                        ours / straight, ours / floor, straight / floor);
    });
}
