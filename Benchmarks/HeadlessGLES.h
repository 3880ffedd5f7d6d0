// The headless OpenGL ES device the GL benchmarks draw on: Mesa's
// surfaceless context and a GLES device on it, made the current device, with
// Mesa's shader disk cache off and the program cache in a scratch folder, so
// timings never depend on what earlier runs left and nothing lands in the
// user's folders. A benchmark's scene derives from it and starts it, so the
// scene's own objects are released before the device and the context.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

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
