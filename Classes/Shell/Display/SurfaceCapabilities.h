// What the display surfaces may use, decided once by each rendering API's
// start: discarding buffer contents, multisample buffers and packed
// depth-stencil on OpenGL ES; multisampling on Metal. Each API keeps its own
// multisample answer, so a Metal start never makes OpenGL ES surfaces
// believe in multisampling they lack.
#pragma once

struct SurfaceCapabilitiesGLES
{
    bool discard = false;
    bool multisample = false;
    bool packedDepthStencil = false;
};

// After the OpenGL ES device is up: ES 3 discards, has packed depth-stencil
// and multisamples when GL_MAX_SAMPLES exceeds 1; ES 2 decides each by its
// extension ("GL_EXT_discard_framebuffer", "GL_APPLE_framebuffer_multisample",
// "GL_OES_packed_depth_stencil"). Another API fails its assertion.
void InitRenderingGLES();
// After the Metal device is made: Metal surfaces always multisample.
void InitRenderingMTL();

const SurfaceCapabilitiesGLES& GetSurfaceCapabilitiesGLES();
// Tests state the capabilities of a driver this machine lacks.
void SetSurfaceCapabilitiesGLES(const SurfaceCapabilitiesGLES& capabilities);
bool IsMultisampleSupportedMTL();
// Whether surfaces of the record's API may multisample.
bool IsMultisampleSupported(int api);
// Back to nothing decided (tests).
void ResetSurfaceCapabilities();
