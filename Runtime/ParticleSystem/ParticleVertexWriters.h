// The quads the particle renderer writes into the dynamic vertex buffer:
// four 52-byte vertices a particle, in view space, for camera-facing,
// velocity-stretched and world-plane (horizontal or vertical) billboards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"

class ParticleBuffer;

enum ParticleRenderMode : int
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

// Position, normal, colour, texture coordinate 0 and tangent.
constexpr uint32_t kParticleVertexChannels = 0x8f;

struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    // The corner in the next sheet frame, the blend towards it, and 0.
    float tangent[4];
};
static_assert(sizeof(ParticleVertex) == 52, "a particle vertex is 52 bytes");

// What every particle of one draw shares.
struct ParticleQuadSetup
{
    int renderMode = kParticleRenderBillboard;
    // View · object.
    Matrix4x4f viewObject;
    // The drawn size is min(size, constant + slope × depth) when that limit
    // is not negative; the default limits nothing.
    float sizeLimitSlope = 0.0f;
    float sizeLimitConstant = -1.0f;
    // A vertex normal is baseNormal + normalMatrix · (bend × corner direction).
    Matrix4x4f normalMatrix;
    Vector3f baseNormal = Vector3f(0, 0, 0);
    float bend = 0.0f;
    // The world plane's axes in view space (horizontal and vertical billboards).
    Vector3f axis1 = Vector3f(0, 0, 0);
    Vector3f axis2 = Vector3f(0, 0, 0);
    // Stretched billboards.
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // Each particle's place on a sheet of tilesX × tilesY frames (the
    // texture sheet module's), or null for the whole texture.
    const float* sheetPositions = nullptr;
    int tilesX = 1;
    int tilesY = 1;
};

// The texture rectangle of one sheet frame; frames run row-major from the
// top left.
struct SheetFrameRect
{
    float u0, u1, vBottom, vTop;
};
SheetFrameRect GetSheetFrameRect(uint32_t frame, int tilesX, int tilesY);

// The frames a sheet position shows: the one it is in (a position outside
// [0, 1) or NaN saturates to the sheet), the next (the last frame's next
// is frame 0) and the blend towards it.
struct SheetFrames
{
    uint32_t current, next;
    float blend;
};
SheetFrames GetSheetFrames(float position, int tilesX, int tilesY);

// The size a particle is drawn with at a view depth, under the screen limit.
float DrawnSize(const ParticleQuadSetup& setup, float size, float depth);

// The per-mode vectors of a draw (plane axes, normal base and bend) from
// the view matrix and the normal direction setting.
void PrepareQuadSetup(ParticleQuadSetup& setup, const Matrix4x4f& view, float normalDirection);

// Writes the quads of particles [first, end) to out, four vertices each.
void WriteParticleQuads(const ParticleQuadSetup& setup, const ParticleBuffer& particles, const ColorRGBA32* colors,
                        const float* sizes, size_t first, size_t end, ParticleVertex* out);
