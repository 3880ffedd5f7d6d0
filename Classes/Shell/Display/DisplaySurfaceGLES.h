// The OpenGL ES surfaces of one display: the system framebuffer whose colour
// storage comes from the display's layer, an optional offscreen target at
// the rendering size, an optional multisample buffer and one depth(-stencil)
// buffer attached where the engine draws; their engine wrappers; and each
// frame's resolve, screenshot, copy to the screen, discards and present.
// Every operation but CreateEngineBuffersGLES runs on the record's context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Classes/Shell/Display/DisplaySurface.h"

void CreateSystemSurfaceGLES(MoxelDisplaySurfaceGLES* surface);
void DestroySystemSurfaceGLES(MoxelDisplaySurfaceGLES* surface);
void CreateTargetSurfaceGLES(MoxelDisplaySurfaceGLES* surface);
void DestroyTargetSurfaceGLES(MoxelDisplaySurfaceGLES* surface);
void CreateDepthBufferGLES(MoxelDisplaySurfaceGLES* surface);
void DestroyDepthBufferGLES(MoxelDisplaySurfaceGLES* surface);
void CreateEngineBuffersGLES(MoxelDisplaySurfaceGLES* surface);
void PreparePresentGLES(MoxelDisplaySurfaceGLES* surface);
void PresentGLES(MoxelDisplaySurfaceGLES* surface);
void StartFrameGLES(MoxelDisplaySurfaceGLES* surface);
void EndFrameGLES(MoxelDisplaySurfaceGLES* surface);

// Stretches RGBA rows (bottom row first) over the system framebuffer,
// sampled nearest or bilinear, then binds the engine's target again; false,
// with nothing drawn, without an OpenGL ES device or a system framebuffer.
bool DrawImageOverSystemFramebufferGLES(MoxelDisplaySurfaceGLES& surface, const uint8_t* rgba, size_t size,
                                        int width, int height, bool bilinear);

// Reads the system framebuffer back as RGBA rows, bottom row first; false,
// logged, when the record has none.
bool ReadSystemFramebufferGLES(const MoxelDisplaySurfaceGLES& surface, uint8_t* rgba, size_t capacity);
