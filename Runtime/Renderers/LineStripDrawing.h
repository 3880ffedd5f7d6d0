// What line and trail renderers share at a draw: scratch room for the world
// points, and the strip's trip through the dynamic vertex buffer in camera
// space with the current camera.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Renderers/LineBuilder.h"

class Renderer;
struct VertexChannelMap;

// Room for `count` points, 16-byte aligned: on the object itself up to
// kInlineBytes, otherwise from the temporary allocator. Get() is null for a
// count below 2 or one whose strip cannot fit the dynamic vertex buffer;
// the latter logs one error naming `instanceID`.
class LineScratchPoints
{
public:
    static constexpr size_t kInlineBytes = 1999;

    LineScratchPoints(int count, int instanceID);
    ~LineScratchPoints();
    LineScratchPoints(const LineScratchPoints&) = delete;
    LineScratchPoints& operator=(const LineScratchPoints&) = delete;

    Vector3f* Get() const { return m_Points; }
    bool IsOnHeap() const { return m_Heap != nullptr; }

private:
    alignas(16) unsigned char m_Inline[kInlineBytes];
    void* m_Heap = nullptr;
    Vector3f* m_Points = nullptr;
};

// Builds the strip through `count` (>= 2) world points into a chunk of the
// dynamic vertex buffer, with the current camera's world-to-camera matrix,
// and draws it with the camera-to-world matrix as the world matrix and the
// renderer's custom properties applied. The points' bounds grow `outBounds`.
// False, with nothing drawn, without a camera or when the buffer refuses.
bool DrawLineStrip(LineParameters& params, const Vector3f* points, int count, const Renderer& renderer,
                   const VertexChannelMap& channels, MinMaxAABB& outBounds);
