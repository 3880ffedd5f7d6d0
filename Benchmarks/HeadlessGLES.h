// The headless OpenGL ES device the GL benchmarks draw on: Mesa's
// surfaceless context and a GLES device on it, made the current device, with
// Mesa's shader disk cache off and the program cache in a scratch folder, so
// timings never depend on what earlier runs left and nothing lands in the
// user's folders. A benchmark's scene derives from it and starts it, so the
// scene's own objects are released before the device and the context.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

class HeadlessGLES
{
public:
    HeadlessGLES() = default;
    HeadlessGLES(const HeadlessGLES&) = delete;
    HeadlessGLES& operator=(const HeadlessGLES&) = delete;
    ~HeadlessGLES()
    {
        if (device != nullptr)
            SetGfxDevice(nullptr);
        if (m_Context)
            DestroyMasterGLESContext();
        std::error_code ignored;
        if (!m_Caches.empty())
            std::filesystem::remove_all(m_Caches, ignored);
    }

    // False, with no device, when the context or the device cannot be had.
    bool Start(GLESLevel level = kGLESLevel30)
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-benchmark-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
        {
            m_Caches = pattern;
            SetCachesFolderPath(m_Caches.c_str());
        }
        m_Context = CreateMasterGLESContext(kRenderingAPIOpenGLES3);
        if (!m_Context)
            return false;
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(level));
        if (device != nullptr)
            SetGfxDevice(device);
        return device != nullptr;
    }

    GfxDeviceGLES* device = nullptr;

private:
    bool m_Context = false;
    std::string m_Caches;
};

// The calling thread's CPU time: llvmpipe rasterises on threads of its own,
// so this is the time the draws cost the caller.
inline double ThreadCPUMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// A framebuffer of colour and depth-stencil renderbuffers of the size,
// bound for drawing; the names go into renderbuffers[2] and framebuffer.
inline void CreateDrawFramebuffer(GfxDeviceGLES& device, int width, int height, GLuint renderbuffers[2],
                                  GLuint& framebuffer)
{
    const GLEntryPoints& gl = device.GetDispatch().gl;
    gl.glGenRenderbuffers(2, renderbuffers);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.glGenFramebuffers(1, &framebuffer);
    device.GetDispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
}

// False, with the benchmark skipped for the reason, unless its scene is ready.
inline bool SkipUnlessReady(benchmark::State& state, bool ready, const char* missing = "no OpenGL ES context")
{
    if (!ready)
        state.SkipWithError(missing);
    return ready;
}

// Every iteration is a frame of `draws` calls of draw(index), each counted as an item.
template <class Draw>
void RunFrames(benchmark::State& state, int draws, Draw&& draw)
{
    for (auto _ : state)
    {
        for (int index = 0; index < draws; ++index)
            draw(index);
    }
    state.SetItemsProcessed(state.iterations() * draws);
}

// Every iteration is a frame of frame() between the device's frame bracket,
// ended with glFinish, after `warmUpFrames` untimed ones; each frame counts
// `items` items, and the counters give the main thread's CPU time and the
// device's draw calls a frame.
template <class Frame>
void RunTimedFrames(benchmark::State& state, GfxDeviceGLES& device, int warmUpFrames, int items, Frame&& frame)
{
    const auto whole = [&] {
        device.BeginFrame();
        frame();
        device.EndFrame();
        device.GetDispatch().gl.glFinish();
    };
    for (int i = 0; i < warmUpFrames; ++i)
        whole();
    device.ResetFrameStats();
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadCPUMicroseconds();
        whole();
        cpu += ThreadCPUMicroseconds() - start;
    }
    device.InvalidateState();
    state.counters["cpu us/frame"] = cpu / static_cast<double>(state.iterations());
    state.counters["draw calls/frame"] =
        static_cast<double>(device.GetFrameStats().counters.drawCalls) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * items);
}

// The program of a straight-GL peer of quads and grids, its attributes
// "position", "color" and "texcoord" at locations 0, 1 and 2.
inline GLuint CreateQuadPeerProgram(const GLEntryPoints& gl, const char* vertexText, const char* fragmentText)
{
    const auto compile = [&](GLenum kind, const char* text) {
        const GLuint shader = gl.glCreateShader(kind);
        gl.glShaderSource(shader, 1, &text, nullptr);
        gl.glCompileShader(shader);
        return shader;
    };
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, compile(GL_VERTEX_SHADER, vertexText));
    gl.glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentText));
    gl.glBindAttribLocation(program, 0, "position");
    gl.glBindAttribLocation(program, 1, "color");
    gl.glBindAttribLocation(program, 2, "texcoord");
    gl.glLinkProgram(program);
    return program;
}

// A GL texture of the straight-GL peers of uploads, made and bound on unit 0
// with rows unpacked byte by byte; deleting it also drops the device's
// cached binding, which still names it.
inline GLuint CreateBoundPeerTexture(const GLEntryPoints& gl)
{
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return texture;
}

inline void DeletePeerTexture(GfxDeviceGLES& device, GLuint texture)
{
    device.GetDispatch().gl.glDeleteTextures(1, &texture);
    device.InvalidateState();
}
