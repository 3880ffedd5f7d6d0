// The camera-facing strip that line and trail renderers draw: two vertices
// per point, spread in the camera's x-y plane across the projected segment,
// with widths and colours running from the first point to the last.
#pragma once

#include <cstdint>

#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/AABB.h"

// Position in camera space, 8-bit colour, texture coordinate: the layout of
// channel mask 13 in one stream.
using LineVertex = EffectVertex;
inline constexpr uint32_t kLineVertexChannels = kEffectVertexChannels;
inline constexpr uint32_t kLineVertexStride = sizeof(LineVertex);

// The stored widths and colours together with the working fields each build
// sets before it runs.
struct LineParameters
{
    LineParameters() { worldToCamera.SetIdentity(); }

    static const char* GetTypeString() { return "LineParameters"; }
    // Widths and end colours; the working fields are never stored.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    LineVertex* outVertices = nullptr;
    // Grown by every input point.
    MinMaxAABB* outBounds = nullptr;
    // Five colours; when set, they replace the two end colours.
    const ColorRGBA32* colorTable = nullptr;
    ColorRGBA32 m_StartColor{0, 0, 0, 0};
    ColorRGBA32 m_EndColor{0, 0, 0, 0};
    Matrix4x4f worldToCamera;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// The colour at a 16.16 fixed-point position along a five-colour table; the
// position is clamped to 0 ... 262143, so entry 4 is the last ever read.
ColorRGBA32 PackedColorLerp(const ColorRGBA32* table, uint32_t position);

// Writes 2 x count vertices to params.outVertices and grows *params.outBounds
// by the points. Fewer than two points write nothing.
void BuildLineStrip(LineParameters& params, const Vector3f* points, int count);

// A box that any point grows: min +infinity, max -infinity.
MinMaxAABB EmptyMinMaxAABB();
void GrowMinMaxAABB(MinMaxAABB& box, const Vector3f& point);
AABB CenterExtentsOf(const MinMaxAABB& box);
// The largest point count whose strip (2 x count vertices of kLineVertexStride
// bytes) fits the dynamic vertex buffer's 32-bit sizes.
inline constexpr int kMaxLineStripPoints = static_cast<int>(UINT32_MAX / (2u * kLineVertexStride));
