#include "Classes/Shell/App/TestFrame.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/Batching/MeshBatch.h"
#include "Runtime/GfxDevice/DeviceDrawProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Meshes/VertexFormat/MeshGeometry.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// The same programs for OpenGL ES 3 and 2 devices; the first usable is built.
// Every vertex stage transforms the position by the MVP matrix.
#define TEST_FRAME_GLES3_VERTEX                                                                                        \
    "!!GLES3"                                                                                                          \
    "#ifdef VERTEX\n"                                                                                                  \
    "#version 300 es\n"                                                                                                \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "in highp vec4 _glesVertex;\n"
#define TEST_FRAME_GLES3_FRAGMENT                                                                                      \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "#version 300 es\n"                                                                                                \
    "precision mediump float;\n"                                                                                       \
    "out vec4 fragmentColor;\n"
#define TEST_FRAME_GLES2_VERTEX                                                                                        \
    "!!GLES"                                                                                                           \
    "#ifdef VERTEX\n"                                                                                                  \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                                                         \
    "attribute highp vec4 _glesVertex;\n"
#define TEST_FRAME_GLES2_FRAGMENT                                                                                      \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"
#define TEST_FRAME_VERTEX_MAIN(output, input)                                                                          \
    "void main() {\n"                                                                                                  \
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"                                                            \
    "    " output " = " input ";\n"                                                                                    \
    "}\n"

const char* const kVertexColorPrograms[] = {
    TEST_FRAME_GLES3_VERTEX
    "in lowp vec4 _glesColor;\n"
    "out lowp vec4 vertexColor;\n"
    TEST_FRAME_VERTEX_MAIN("vertexColor", "_glesColor")
    TEST_FRAME_GLES3_FRAGMENT
    "in lowp vec4 vertexColor;\n"
    "void main() { fragmentColor = vertexColor; }\n"
    "#endif\n",
    TEST_FRAME_GLES2_VERTEX
    "attribute lowp vec4 _glesColor;\n"
    "varying lowp vec4 vertexColor;\n"
    TEST_FRAME_VERTEX_MAIN("vertexColor", "_glesColor")
    TEST_FRAME_GLES2_FRAGMENT
    "varying lowp vec4 vertexColor;\n"
    "void main() { gl_FragColor = vertexColor; }\n"
    "#endif\n",
};

const char* const kTexturedPrograms[] = {
    TEST_FRAME_GLES3_VERTEX
    "in highp vec4 _glesMultiTexCoord0;\n"
    "out highp vec2 uv;\n"
    TEST_FRAME_VERTEX_MAIN("uv", "_glesMultiTexCoord0.xy")
    TEST_FRAME_GLES3_FRAGMENT
    "in highp vec2 uv;\n"
    "uniform sampler2D _MainTex;\n"
    "void main() { fragmentColor = texture(_MainTex, uv); }\n"
    "#endif\n",
    TEST_FRAME_GLES2_VERTEX
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "varying highp vec2 uv;\n"
    TEST_FRAME_VERTEX_MAIN("uv", "_glesMultiTexCoord0.xy")
    TEST_FRAME_GLES2_FRAGMENT
    "varying highp vec2 uv;\n"
    "uniform sampler2D _MainTex;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
    "#endif\n",
};

// Position (float3) and colour (four bytes): 16 bytes a vertex.
struct ColoredVertex
{
    float x, y, z;
    uint8_t rgba[4];
};

VertexChannelsLayout ColoredLayout()
{
    VertexChannelsLayout layout;
    layout.channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
    layout.channels[kShaderChannelColor] = {0, 12, kVertexFormatColor, 4};
    return layout;
}

// 0..1 of the target to clip space.
float Clip(float unit) { return unit * 2.0f - 1.0f; }

// One uploaded mesh: vertices on the device and in memory, one submesh.
class FrameMesh : public BatchRenderer
{
public:
    FrameMesh(GfxDevice& device, const std::vector<ColoredVertex>& vertices, const std::vector<uint16_t>& indices,
              GfxPrimitiveType topology)
        : m_Device(device), m_Vertices(vertices), m_Indices(indices)
    {
        m_Data.vertices.layout = ColoredLayout();
        m_Data.vertices.streams[0] = reinterpret_cast<const uint8_t*>(m_Vertices.data());
        m_Data.vertices.strides[0] = sizeof(ColoredVertex);
        m_Data.vertices.vertexCount = static_cast<int>(m_Vertices.size());
        m_Data.format = GetMeshVertexFormatManager().GetVertexFormat(ColoredLayout());
        m_VertexBuffer = device.CreateVertexBuffer();
        m_IndexBuffer = device.CreateIndexBuffer();
        if (m_VertexBuffer != nullptr)
            device.UpdateVertexBuffer(m_VertexBuffer, kGfxBufferUsageStatic, 0, sizeof(ColoredVertex) * m_Vertices.size(),
                                      m_Vertices.data(), 0);
        if (m_IndexBuffer != nullptr)
            device.UpdateIndexBuffer(m_IndexBuffer, kGfxBufferUsageStatic, 0, sizeof(uint16_t) * m_Indices.size(),
                                     m_Indices.data(), 0);
        m_Data.streams[0] = {m_VertexBuffer, sizeof(ColoredVertex), 0};
        m_Data.streamCount = m_VertexBuffer != nullptr ? 1 : 0;
        m_Data.indexBuffer = m_IndexBuffer;
        m_Data.indices = m_Indices.data();
        m_Data.indexCount = static_cast<uint32_t>(m_Indices.size());
        m_SubMesh.topology = topology;
        m_SubMesh.indexCount = static_cast<uint32_t>(m_Indices.size());
        m_SubMesh.vertexCount = static_cast<uint32_t>(m_Vertices.size());
        m_Data.submeshes = &m_SubMesh;
        m_Data.submeshCount = 1;
    }
    ~FrameMesh() override
    {
        if (m_VertexBuffer != nullptr)
            m_Device.DeleteVertexBuffer(m_VertexBuffer);
        if (m_IndexBuffer != nullptr)
            m_Device.DeleteIndexBuffer(m_IndexBuffer);
    }
    FrameMesh(const FrameMesh&) = delete;
    FrameMesh& operator=(const FrameMesh&) = delete;

    const SharedMeshData* GetCachedMesh() const override { return &m_Data; }

private:
    GfxDevice& m_Device;
    std::vector<ColoredVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    SubMesh m_SubMesh;
    SharedMeshData m_Data;
};

void PrepareStates(GfxDevice& device)
{
    const RenderSurfaceBase* screen = device.GetBackBufferColorSurface();
    if (screen != nullptr)
        device.SetViewport({0, 0, screen->width, screen->height});
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = 0;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
}

void DrawTriangle(GfxDevice& device, const VertexChannelMap& channels)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<ColoredVertex> vertices = {{Clip(0.05f), Clip(0.05f), 0.0f, {}},
                                           {Clip(0.45f), Clip(0.05f), 0.0f, {}},
                                           {Clip(0.05f), Clip(0.45f), 0.0f, {}}};
    for (ColoredVertex& vertex : vertices)
        std::memcpy(vertex.rgba, red, 4);
    FrameMesh triangle(device, vertices, {0, 1, 2}, kPrimitiveTriangles);
    const SharedMeshData& mesh = *triangle.GetCachedMesh();
    DrawBuffersRange range;
    range.indexCount = 3;
    range.vertexCount = 3;
    device.DrawBuffers(mesh.indexBuffer, mesh.streams, mesh.streamCount, &range, 1,
                       mesh.format->GetVertexDeclaration(device, channels.channelMask), channels);
}

void DrawImmediateQuad(GfxDevice& device, const VertexChannelMap& channels)
{
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    device.ImmediateColor(0.0f, 1.0f, 0.0f, 1.0f);
    device.ImmediateVertex(Clip(0.55f), Clip(0.55f), 0.0f);
    device.ImmediateVertex(Clip(0.95f), Clip(0.55f), 0.0f);
    device.ImmediateVertex(Clip(0.95f), Clip(0.95f), 0.0f);
    device.ImmediateVertex(Clip(0.55f), Clip(0.95f), 0.0f);
    device.ImmediateEnd();
}

void DrawBatchedSquares(GfxDevice& device, const VertexChannelMap& channels)
{
    // A square of side 0.075 (in 0..1 of the target) around the origin.
    const float half = 0.075f;
    std::vector<ColoredVertex> vertices = {
        {-half, -half, 0.0f, {0, 0, 255, 255}},
        {half, -half, 0.0f, {0, 0, 255, 255}},
        {half, half, 0.0f, {0, 0, 255, 255}},
        {-half, half, 0.0f, {0, 0, 255, 255}}};
    FrameMesh square(device, vertices, {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles);
    MeshRenderItem items[TestFrameLayout::kBatchedSquares];
    for (int i = 0; i < TestFrameLayout::kBatchedSquares; ++i)
    {
        items[i].world.SetTranslate(Vector3f(Clip(TestFrameLayout::kSquaresStart + TestFrameLayout::kSquaresStep * i),
                                             Clip(TestFrameLayout::kSquaresRow), 0.0f));
        items[i].renderer = &square;
    }
    DrawMeshBatch(device, {items, TestFrameLayout::kBatchedSquares, true}, channels);
}

TextureID UploadCheckerboard(GfxDevice& device)
{
    using L = TestFrameLayout;
    std::vector<uint8_t> texels;
    for (int row = 0; row < L::kCheckerTexels; ++row)
        for (int column = 0; column < L::kCheckerTexels; ++column)
        {
            const uint8_t green = L::IsWhiteTexel(column, row) ? 255 : 0;
            texels.insert(texels.end(), {255, green, 255, 255});
        }
    const TextureID texture = GfxDevice::CreateTextureID();
    device.SetTextureParams(texture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0, 0.0f, false,
                            kTextureColorSpaceLinear);
    device.UploadTexture2D(texture, kTextureDimension2D, texels.data(), texels.size(), L::kCheckerTexels,
                           L::kCheckerTexels, kTexFormatRGBA32, 1, 0, kTextureColorSpaceLinear);
    return texture;
}

void DrawTexturedQuad(GfxDevice& device, const VertexChannelMap& channels)
{
    using L = TestFrameLayout;
    const TextureID texture = UploadCheckerboard(device);
    device.SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D, 0.0f);
    const float left = L::kTexturedQuadCorner[0];
    const float bottom = L::kTexturedQuadCorner[1];
    const float side = L::kTexturedQuadSide;
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(Clip(left + side * corner[0]), Clip(bottom + side * corner[1]), 0.0f);
    }
    device.ImmediateEnd();
    device.DeleteTexture(texture);
}
}  // namespace

bool DrawTestFrame()
{
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    const DeviceDrawProgram vertexColor(device, kVertexColorPrograms);
    const DeviceDrawProgram textured(device, kTexturedPrograms);
    if (!vertexColor.IsUsable() || !textured.IsUsable())
    {
        LogError("The test frame needs GLSL programs, which this device cannot build.");
        return false;
    }
    if (!device.IsInsideFrame())
        device.BeginFrame();
    PrepareStates(device);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);

    const VertexChannelMap& channels = vertexColor.Use();
    DrawTriangle(device, channels);
    DrawImmediateQuad(device, channels);
    DrawBatchedSquares(device, channels);
    DrawTexturedQuad(device, textured.Use());

    GpuProgram* none[kShaderStageCount] = {};
    const GpuProgramParameters* noParameters[kShaderStageCount] = {};
    device.SetShadersThreadable(none, noParameters, nullptr);
    return true;
}
