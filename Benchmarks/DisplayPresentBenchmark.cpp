// The cost of presenting one frame of a 1280 × 720 display on llvmpipe:
// start of frame, the engine's clear, multisample resolve, copy of a
// smaller target to the screen with linear filtering, discards and
// present, each frame waited for with glFinish. Three shapes of the display
// surface: no target, a half-size target, and a half-size target with 4×
// MSAA. The peer is the same work written straight to GL (clear, resolving
// blit, linear blit to the screen); after the table each shape's time is
// printed as a ratio of its peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostScreens.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const float kClearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};

struct Shape
{
    const char* name;
    int renderWidth;
    int renderHeight;
    int samples;
};
const Shape kShapes[] = {{"NoTarget", 0, 0, 0}, {"HalfTarget", kWidth / 2, kHeight / 2, 0},
                         {"HalfTargetMSAA4", kWidth / 2, kHeight / 2, 4}};

std::map<std::string, double>& Timings()
{
    static std::map<std::string, double> s_Timings;
    return s_Timings;
}

// The context, the device and one external display of the benchmark's size, made once.
GfxDeviceGLES& Device()
{
    static GfxDeviceGLES* s_Device = [] {
        CreateMasterGLESContext(kRenderingAPIOpenGLES3);
        SetSelectedRenderingAPI(kRenderingAPIOpenGLES3);
        auto* device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGLESLevelNewest));
        SetGfxDevice(device);
        CreateTextureIdMap();
        CreateScreenManager();
        InitRenderingGLES();
        return device;
    }();
    return *s_Device;
}

DisplayConnection& Display(const Shape& shape)
{
    Device();
    static const int s_Screen = ConnectHostScreen(kWidth, kHeight, 1.0f);
    DisplayConnection& display = *DisplayManager::Instance().display(s_Screen);
    display.createView(true);
    RenderingSurfaceParams params;
    params.sampleCount = shape.samples;
    params.renderWidth = shape.renderWidth;
    params.renderHeight = shape.renderHeight;
    display.recreateSurface(params);
    return display;
}

// Wall time: llvmpipe renders on threads of its own, which the caller's CPU time misses.
void Record(benchmark::State& state, const std::string& name, std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        Timings()[name] = elapsed.count() / static_cast<double>(state.iterations());
}

void BM_Present(benchmark::State& state, const Shape& shape)
{
    DisplayConnection& display = Display(shape);
    MoxelDisplaySurfaceGLES& surface = *display.surfaceGLES();
    GfxDeviceGLES& device = Device();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        EngineStartFrame(surface.engineColorSurface, surface.engineDepthSurface);
        device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth, kClearColor, 1.0f, 0);
        device.EndFrame();
        display.present();
        device.GetDispatch().gl.glFinish();
    }
    Record(state, std::string("Shell/") + shape.name, start);
}

// The same frame straight to GL: its own framebuffers, no state cache, no engine surfaces.
void BM_RawGL(benchmark::State& state, const Shape& shape)
{
    const GLEntryPoints& gl = Device().GetDispatch().gl;
    const int width = shape.renderWidth > 0 ? shape.renderWidth : kWidth;
    const int height = shape.renderHeight > 0 ? shape.renderHeight : kHeight;
    auto renderbuffer = [&](int samples, GLenum format, int w, int h) {
        GLuint name = 0;
        gl.glGenRenderbuffers(1, &name);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        return name;
    };
    auto framebuffer = [&](GLuint color) {
        GLuint name = 0;
        gl.glGenFramebuffers(1, &name);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, name);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        return name;
    };
    const GLuint screenColor = renderbuffer(0, GL_RGBA8, kWidth, kHeight);
    const GLuint screen = framebuffer(screenColor);
    const GLuint targetColor = renderbuffer(0, GL_RGBA8, width, height);
    const GLuint target = framebuffer(targetColor);
    const GLuint msaaColor = renderbuffer(shape.samples, GL_RGBA8, width, height);
    const GLuint msaa = framebuffer(msaaColor);
    const GLuint drawn = shape.samples > 1 ? msaa : shape.renderWidth > 0 ? target : screen;
    // The engine's frame clears depth and stencil too.
    const GLuint depth = renderbuffer(shape.samples, GL_DEPTH24_STENCIL8, width, height);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, drawn);
        gl.glViewport(0, 0, width, height);
        gl.glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (shape.samples > 1)
        {
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (shape.renderWidth > 0)
        {
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
            gl.glBlitFramebuffer(0, 0, width, height, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        gl.glFinish();
    }
    Record(state, std::string("RawGL/") + shape.name, start);
    const GLuint framebuffers[] = {screen, target, msaa};
    const GLuint renderbuffers[] = {screenColor, targetColor, msaaColor, depth};
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(3, framebuffers);
    gl.glDeleteRenderbuffers(4, renderbuffers);
    Device().InvalidateState();
}

int RegisterAll()
{
    for (const Shape& shape : kShapes)
    {
        benchmark::RegisterBenchmark((std::string("Shell/") + shape.name).c_str(), BM_Present, shape)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("RawGL/") + shape.name).c_str(), BM_RawGL, shape)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    return 0;
}
const int g_Registered = RegisterAll();
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Shape& shape : kShapes)
    {
        const double shell = Timings()[std::string("Shell/") + shape.name];
        const double raw = Timings()[std::string("RawGL/") + shape.name];
        if (raw > 0.0)
            std::printf("%-16s shell %.1f us/frame, raw GL %.1f us/frame, ratio %.2f\n", shape.name, shell, raw,
                        shell / raw);
    }
    DisplayManager::Destroy();
    benchmark::Shutdown();
    return 0;
}
