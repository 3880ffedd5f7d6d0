// The blit program: a GL program, a quad's vertex and index buffers and the
// device states with which the shell draws a lower-resolution target over
// the system buffers before presenting. One record per process.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;

struct BlitProgramGLES
{
    uint32_t program = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int textureLocation = -1;
    DeviceDepthState* depthState = nullptr;
    DeviceStencilState* stencilState = nullptr;
    DeviceBlendState* blendState = nullptr;
    DeviceRasterState* rasterState = nullptr;
};

// Builds the program on first use; a record with a program is kept as it
// is. False, with the compile or link banners, when the program does not
// compile or link, so a present never draws with a broken program.
bool CreateBlitProgram(BlitProgramGLES& blit);
// Deletes the program and buffers and clears the record.
void DestroyBlitProgram(BlitProgramGLES& blit);
// Draws the texture over the whole current target through the device's
// states and state cache.
void DrawBlit(const BlitProgramGLES& blit, GfxDeviceGLES& device, TextureID texture);

// The process's back-buffer blitter, built on first use in the current
// context; null when it does not build.
BlitProgramGLES* GetBackbufferBlitterGLES();
// Deletes its GL objects.
void ReleaseBackbufferBlitterGLES();
// Forgets its GL objects without deleting them, for a new context the old
// objects do not live in.
void ForgetBackbufferBlitterGLES();
