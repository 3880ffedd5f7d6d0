// The back-buffer blitter: a GL program, a quad's vertex and index buffers
// and the depth, raster and blend states with which the shell draws a
// lower-resolution target over the system buffers before presenting.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;

struct BlitterGLES
{
    uint32_t program = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    int textureUniform = -1;
    DeviceDepthState* depthState = nullptr;
    DeviceRasterState* rasterState = nullptr;
    DeviceBlendState* blendState = nullptr;
};

// Builds the blitter on first use; a record that has a program is returned
// unchanged. Answers whether the program exists.
bool BuildBlitterGLES(BlitterGLES& blitter);
// Deletes the program and buffers and clears the record.
void ReleaseBlitterGLES(BlitterGLES& blitter);
// Draws the native texture over the whole current target, through the
// device's states and state cache.
void DrawBlitterGLES(GfxDeviceGLES& device, const BlitterGLES& blitter, uint32_t nativeTexture);
