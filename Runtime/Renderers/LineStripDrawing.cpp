// The draw path line and trail renderers share.
#include "Runtime/Renderers/LineStripDrawing.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Meshes/StaticMeshVertexFormat.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"

namespace
{
// Takes world points to a finished draw in the dynamic vertex buffer. A caller first gets room
// from LineScratchPoints, fills it with world positions and passes it to DrawLineStrip, which
// acquires a chunk, has BuildLineStrip write into it, commits it and draws it. The vertex format
// here is shared by all these draws, and the point limit is checked in the scratch constructor,
// before any memory is taken.
StaticMeshVertexFormat s_LineVertexFormat(kLineVertexChannels);
}  // namespace

LineScratchPoints::LineScratchPoints(int count, int instanceID)
{
    if (count < 2)
        return;
    if (count > kMaxLineStripPoints)
    {
        LogError("Too many points to draw as a line strip", 0, instanceID);
        return;
    }
    const size_t bytes = static_cast<size_t>(count) * sizeof(Vector3f);
    // Fifteen bytes are held back from the inline room. With 12-byte points, 165 need 1980 + 15 =
    // 1995 and stay inline, while 166 need 2007 and go to the heap.
    if (bytes + 15 <= kInlineBytes)
    {
        m_Points = reinterpret_cast<Vector3f*>(m_Inline);
        return;
    }
    m_Heap = LabelAlloc(bytes, 16, kMemTempAllocId);
    m_Points = static_cast<Vector3f*>(m_Heap);
}

LineScratchPoints::~LineScratchPoints()
{
    // Only a heap block is freed; m_Points may point into the object itself.
    if (m_Heap != nullptr)
        LabelFree(m_Heap, kMemTempAllocId);
}

bool DrawLineStrip(LineParameters& params, const Vector3f* points, int count, const Renderer& renderer,
                   const VertexChannelMap& channels, MinMaxAABB& outBounds)
{
    MOXEL_ASSERT(count >= 2 && count <= kMaxLineStripPoints);
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Cannot wrap, since count is at most kMaxLineStripPoints.
    const uint32_t vertexCount = 2u * static_cast<uint32_t>(count);
    // The chunk is requested last, so a missing camera or buffer returns without having acquired
    // anything.
    if (camera == nullptr || vbo == nullptr ||
        !vbo->AcquireChunk(kLineVertexStride, vertexCount, 0, kPrimitiveTriangleStrip, &vertices, &indices))
        return false;
    // These working fields are overwritten at each draw, as the chunk and the camera can differ
    // from one draw to the next.
    params.outVertices = static_cast<LineVertex*>(vertices);
    params.outBounds = &outBounds;
    params.worldToCamera = camera->GetWorldToCameraMatrix();
    BuildLineStrip(params, points, count);
    vbo->CommitChunk(vertexCount, 0);
    // The vertices are already in camera space, so this matrix takes them back to world space and
    // the camera's view transform then applies as usual.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix());
    if (const ShaderPropertyBlock* block = renderer.GetCustomProperties(); block != nullptr && !block->IsEmpty())
    {
        Shadrix::PropertySheet sheet;
        block->FillPropertySheet(sheet, &ResolvePropertyBlockTexture);
        device.ApplyShaderProperties(sheet);
    }
    vbo->DrawCommittedChunk(channels, s_LineVertexFormat.Get()->GetVertexDeclaration(channels.channelMask));
    return true;
}
