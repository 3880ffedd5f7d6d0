// Fuzz target: scene occlusion data as a scene file hands it to the
// occlusion kit's loader. With bit 0 of the selector set the input is laid
// over a block the writer made for two rooms and a doorway (so mutations
// reach the tables past the header), otherwise it is the whole input. Data
// the loader accepts must survive every query: the camera's flood from
// inside and outside the cells, the occlusion buffer, the light and
// shadow-caster queries, over every portal open and closed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQueries.h"

namespace
{

constexpr uint8_t kOcclusionDataOverSeedBit = 1;

std::vector<uint8_t> g_OcclusionDataSeed;
std::vector<uint8_t> g_WorkMemory(OcclusionKit::kQueryWorkMemorySize);
std::vector<uint8_t> g_QueryBuffer(OcclusionKit::kQueryBufferSize);

OcclusionKit::Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return OcclusionKit::Box{{x0, y0, z0}, {x1, y1, z1}};
}

// A camera at the point looking down +z through a 90 degree frustum.
OcclusionKit::QueryCamera CameraAt(float x, float y, float z)
{
    OcclusionKit::QueryCamera camera;
    const float n = 0.1f;
    const float f = 100.0f;
    float m[16] = {};
    m[0] = 1.0f;
    m[5] = 1.0f;
    m[10] = (f + n) / (f - n);
    m[11] = 1.0f;
    m[12] = -x;
    m[13] = -y;
    m[14] = -2.0f * f * n / (f - n) - z * m[10];
    m[15] = -z;
    std::copy(m, m + 16, camera.worldToClip);
    camera.position[0] = x;
    camera.position[1] = y;
    camera.position[2] = z;
    return camera;
}

void QueryEverything(const OcclusionKit::Tome& tome, const std::vector<uint32_t>& portalStates,
                     const OcclusionKit::QueryCamera& camera)
{
    std::vector<int> objects(static_cast<size_t>(tome.GetObjectCount()) + 1);
    std::vector<int> cells(static_cast<size_t>(tome.GetCellCount()));
    std::vector<uint32_t> cellBits(static_cast<size_t>(OcclusionKit::BitWordCount(tome.GetCellCount())));
    OcclusionKit::IndexList objectList{objects.data(), static_cast<int>(objects.size()), 0};
    OcclusionKit::IndexList cellList{cells.data(), static_cast<int>(cells.size()), 0};
    OcclusionKit::OcclusionBuffer buffer;
    buffer.visibleCells = cellBits.data();
    OcclusionKit::Visibility visibility{&objectList, &cellList, &buffer};
    const OcclusionKit::Query query(tome, portalStates.data(), g_WorkMemory.data(), g_WorkMemory.size());
    query.QueryCameraVisibility(camera, OcclusionKit::kQueryFlagObjects, visibility, 0, 1);
    for (int k = 0; k < objectList.count; ++k)
        OcclusionKit::IsBoxVisible(buffer, tome.GetObject(objectList.indices[k]).bounds);
    const float spheres[] = {0, 1, -3, 1, 0, 1, 5, 2};
    int lights[] = {0, 1};
    OcclusionKit::QueryLocalLights(tome, spheres, lights, 2, cellList);
    OcclusionKit::InitQueryBuffer(g_QueryBuffer.data(), g_QueryBuffer.size());
    const float direction[3] = {0.3f, -0.9f, 0.3f};
    OcclusionKit::BuildShadowCasterVolume(g_QueryBuffer.data(), tome, cellList, direction);
    OcclusionKit::QueryShadowCasters(g_QueryBuffer.data(), tome, objects.data());
}
}  // namespace

void FuzzSetUp()
{
    OcclusionKit::DataDescription data;
    data.cells = {MakeBox(-10, 0, -10, 10, 4, 0), MakeBox(-10, 0, 0, 10, 4, 10)};
    data.objects = {{MakeBox(-1, 0, -5, 1, 1, -4), 0, 0}, {MakeBox(-1, 0, 5, 1, 1, 6), 1, 1}};
    data.portals = {{MakeBox(-1, 0, -0.05f, 1, 2, 0.05f), {0, 1}, 2}};
    g_OcclusionDataSeed = OcclusionKit::WriteData(data);
}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> bytes(input.bytes, input.bytes + input.size);
    if ((input.selector & kOcclusionDataOverSeedBit) != 0)
    {
        std::vector<uint8_t> laid = g_OcclusionDataSeed;
        std::copy_n(bytes.begin(), std::min(bytes.size(), laid.size()), laid.begin());
        bytes = laid;
    }
    const OcclusionKit::Tome* tome = OcclusionKit::LoadData(bytes.data(), bytes.size());
    if (tome == nullptr)
        return;
    std::vector<uint32_t> portalStates(static_cast<size_t>(OcclusionKit::BitWordCount(tome->GetPortalCount())) + 1, 0);
    for (const bool open : {false, true})
    {
        std::fill(portalStates.begin(), portalStates.end(), open ? ~0u : 0u);
        QueryEverything(*tome, portalStates, CameraAt(0, 1, -8));
        QueryEverything(*tome, portalStates, CameraAt(0, 100, -100));
    }
    OcclusionKit::FreeData(tome);
}
