// The strip builder shared by line and trail renderers.
#include "Runtime/Renderers/LineBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Numerics/ColorRGBAf.h"

namespace
{
// Turns a polyline into a triangle strip in camera space and keeps the box helpers that go with
// it. BuildLineStrip moves each point by worldToCamera, finds a sideways direction in the camera's
// x-y plane and writes one vertex on either side, coloured from the table when there is one and
// otherwise from the two end colours. The caller must set the output pointers and the matrix in
// the parameters first, with room for two vertices per point.
constexpr uint32_t kLastColorPosition = 262143;

ColorRGBA32 EndColorLerp(const LineParameters& params, float t)
{
    const ColorRGBA32 a = params.m_StartColor;
    const ColorRGBA32 b = params.m_EndColor;
    const auto channel = [t](uint8_t from, uint8_t to) {
        return (1.0f - t) * (static_cast<float>(from) / 255.0f) + t * (static_cast<float>(to) / 255.0f);
    };
    return ColorRGBAf{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)}.ToRGBA32();
}
}  // namespace

ColorRGBA32 PackedColorLerp(const ColorRGBA32* table, uint32_t position)
{
    MOXEL_ASSERT(table != nullptr);
    // The limit is 3 * 65536 + 65535, so i stops at 3 and f at 255. The end of the line therefore
    // comes within 1/256 of a step of the fifth colour without quite reaching it.
    const uint32_t a = std::min(position, kLastColorPosition);
    const uint32_t i = a >> 16;
    const uint32_t f = (a >> 8) & 0xFF;
    const uint32_t c0 = std::bit_cast<uint32_t>(table[i]);
    const uint32_t c1 = std::bit_cast<uint32_t>(table[i + 1]);
    // Two channels are blended in one multiplication, each in its own 16-bit lane, and the final
    // mask drops what spills out of a lane. A channel going from 0 to 255 at f = 128 gives 255 *
    // 128 >> 8 = 127.
    const uint32_t rb = ((c0 & 0x00FF00FFu) + ((((c1 & 0x00FF00FFu) - (c0 & 0x00FF00FFu)) * f) >> 8)) & 0x00FF00FFu;
    // The other two channels are shifted down before the multiplication, so the product already
    // lands in their high bytes and needs no shift back.
    const uint32_t ag =
        ((c0 & 0xFF00FF00u) + (((c1 >> 8) & 0x00FF00FFu) - ((c0 & 0xFF00FF00u) >> 8)) * f) & 0xFF00FF00u;
    return std::bit_cast<ColorRGBA32>(rb | ag);
}

void BuildLineStrip(LineParameters& params, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    MOXEL_ASSERT(params.outVertices != nullptr && params.outBounds != nullptr && points != nullptr);
    const Matrix4x4f& toCamera = params.worldToCamera;
    Vector3f direction = toCamera.MultiplyPoint3(points[0]) - toCamera.MultiplyPoint3(points[1]);
    MinMaxAABB& bounds = *params.outBounds;
    LineVertex* out = params.outVertices;
    const float last = static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / last;
        const Vector3f p = toCamera.MultiplyPoint3(points[i]);
        // The last point has no successor and keeps the direction of the segment before it.
        if (i < count - 1)
            direction = p - toCamera.MultiplyPoint3(points[i + 1]);
        // The x and y of the cross product of p and the segment. For p = (0, 0, -5) and direction
        // (-1, 0, 0) they are 0 and 5, so a horizontal line widens vertically.
        const float nx = p.y * direction.z - p.z * direction.y;
        const float ny = p.z * direction.x - p.x * direction.z;
        const float lengthSquared = nx * nx + ny * ny;
        // Coincident points give a zero length; a scale of 0 then puts both vertices on the point
        // instead of dividing by zero.
        const float scale = lengthSquared == 0.0f ? 0.0f : 1.0f / std::sqrt(lengthSquared);
        const float halfWidth = (params.startWidth * (1.0f - t) + params.endWidth * t) * 0.5f;
        const float ox = halfWidth * scale * nx;
        const float oy = halfWidth * scale * ny;
        const ColorRGBA32 color =
            params.colorTable != nullptr
                ? PackedColorLerp(params.colorTable, static_cast<uint32_t>(t * static_cast<float>(kLastColorPosition)))
                : EndColorLerp(params, t);
        *out++ = LineVertex{Vector3f(p.x - ox, p.y - oy, p.z), color, t, 1.0f};
        *out++ = LineVertex{Vector3f(p.x + ox, p.y + oy, p.z), color, t, 0.0f};
        // Takes the input point, not p, so the bounds stay in the space of the input and leave out
        // the line's width.
        GrowMinMaxAABB(bounds, points[i]);
    }
}

MinMaxAABB EmptyMinMaxAABB()
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return MinMaxAABB{Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(-kInfinity, -kInfinity, -kInfinity)};
}

void GrowMinMaxAABB(MinMaxAABB& box, const Vector3f& point)
{
    box.min = Vector3f(std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z));
    box.max = Vector3f(std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z));
}

AABB CenterExtentsOf(const MinMaxAABB& box) { return AABB{(box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f}; }
