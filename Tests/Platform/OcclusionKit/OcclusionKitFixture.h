// Occlusion data of two rooms for the kit's tests: cell 0 from z -10 to 0
// (the camera's), cell 1 from z 0 to 10 behind it, joined by a doorway
// portal at x -1 to 1 on z 0; one object in each room and a camera in
// room 0 looking down +z at the doorway.
#pragma once

#include <cstring>
#include <vector>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQueries.h"

namespace OcclusionKitTest
{
constexpr int kFrontRoom = 0;
constexpr int kBackRoom = 1;

inline OcclusionKit::Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return OcclusionKit::Box{{x0, y0, z0}, {x1, y1, z1}};
}

inline OcclusionKit::DataDescription TwoRooms()
{
    OcclusionKit::DataDescription data;
    data.cells = {MakeBox(-10, 0, -10, 10, 4, 0), MakeBox(-10, 0, 0, 10, 4, 10)};
    data.objects = {{MakeBox(-1, 0, -5, 1, 1, -4), kFrontRoom, 7}, {MakeBox(-1, 0, 5, 1, 1, 6), kBackRoom, 3}};
    data.portals = {{MakeBox(-1, 0, -0.05f, 1, 2, 0.05f), {kFrontRoom, kBackRoom}, 9}};
    return data;
}

// A view from (0, 1, -8) down +z: a symmetric frustum of 90 degrees, near
// 0.1, far 100, as a column-major world-to-clip matrix.
inline OcclusionKit::QueryCamera CameraLookingAtDoorway(float x = 0.0f)
{
    OcclusionKit::QueryCamera camera;
    const float n = 0.1f;
    const float f = 100.0f;
    const float eye[3] = {x, 1.0f, -8.0f};
    // Projection of a camera looking down +z (view z = world z - eye z).
    float m[16] = {};
    m[0] = 1.0f;
    m[5] = 1.0f;
    m[10] = (f + n) / (f - n);
    m[11] = 1.0f;
    m[14] = -2.0f * f * n / (f - n);
    // Translate by -eye: column 3 gets M * (-eye, 1).
    m[12] = -eye[0];
    m[13] = -eye[1];
    m[14] += -eye[2] * m[10];
    m[15] = -eye[2];
    std::memcpy(camera.worldToClip, m, sizeof(m));
    std::memcpy(camera.position, eye, sizeof(eye));
    return camera;
}

// Result memory of one camera query over the data.
struct VisibilityStorage
{
    explicit VisibilityStorage(const OcclusionKit::Tome& tome)
        : objectIndices(static_cast<size_t>(tome.GetObjectCount())),
          cellIndices(static_cast<size_t>(tome.GetCellCount())),
          cellBits(static_cast<size_t>(OcclusionKit::BitWordCount(tome.GetCellCount())))
    {
        objects = {objectIndices.data(), tome.GetObjectCount(), 0};
        cells = {cellIndices.data(), tome.GetCellCount(), 0};
        buffer.visibleCells = cellBits.data();
        visibility = {&objects, &cells, &buffer};
    }
    std::vector<int> objectIndices;
    std::vector<int> cellIndices;
    std::vector<uint32_t> cellBits;
    OcclusionKit::IndexList objects;
    OcclusionKit::IndexList cells;
    OcclusionKit::OcclusionBuffer buffer;
    OcclusionKit::Visibility visibility;
};
}  // namespace OcclusionKitTest
