/*
 * Draws a fixed scene of known colours through several routes of the device: uploaded meshes, a
 * dynamic batch, immediate mode, a texture and material passes. DrawTestFrame builds its two GLSL
 * programs, clears the target, then calls one helper per part, handing each the channel map of the
 * program in use. The helpers rely on the view and projection set by PrepareStates, so it has to
 * run before them. Positions are written in 0..1 of the target and turned into clip space by Clip.
 * The parts do not overlap, so their pixels do not depend on the order they are drawn in; the
 * order matters for which program is bound.
 */
#include "Classes/Shell/App/TestFrame.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceDrawProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Meshes/Batching/MeshBatch.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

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
// Closes the VERTEX section that the vertex macro left open and opens FRAGMENT, which the "#endif"
// at the end of each program closes. The default precision is needed because fragmentColor is
// declared without one, and GLSL ES gives fragment floats no default.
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
// No default precision here: the fragment stages that follow give each float variable they declare
// its own. A new variable without a qualifier would not compile.
#define TEST_FRAME_GLES2_FRAGMENT                                                                                      \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"
// Both arguments are string literals, joined to their neighbours by the compiler. The output has
// to be spelled as in the declarations of both stages, or the program does not link.
#define TEST_FRAME_VERTEX_MAIN(output, input)                                                                          \
    "void main() {\n"                                                                                                  \
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"                                                            \
    "    " output " = " input ";\n"                                                                                    \
    "}\n"

// Passes the vertex colour through unchanged, so a part whose vertices share one colour fills with
// exactly that colour. Both entries have to draw the same thing, as the device decides which one
// is built.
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

// The texture coordinate arrives as a vec4 and is cut to .xy to fit the vec2 handed to the
// fragment stage. The sampled texel is written out without tint or lighting.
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

// A vertex of the frame's meshes: position and colour.
struct ColoredVertex
{
    Vector3f position;
    ColorRGBA32 color;
};

// 0..1 of the target to clip space.
float Clip(float unit) { return unit * 2.0f - 1.0f; }

// A mesh made through the editing operations, as scripts and the UI
// toolkit make theirs, and uploaded; the renderer batching reads it from.
class FrameMesh : public MeshBatchSource
{
public:
    FrameMesh() : m_Mesh(CreateMeshFromCode(kAwakeFromCode, kMemBaseObjectId)) {}
    // Delegates to the default constructor for the mesh, then fills it. Indices count into the
    // vertices, so the vertices are set first, and the upload comes last so that it covers both.
    FrameMesh(const std::vector<ColoredVertex>& vertices, const std::vector<uint32_t>& indices, int32_t topology)
        : FrameMesh()
    {
        // Without a mesh the object stays empty, and DrawMesh skips it.
        if (m_Mesh == nullptr)
            return;
        SetVertices(vertices);
        m_Mesh->SetTriangles(indices.data(), static_cast<int>(indices.size()), 0, topology);
        m_Mesh->UploadMeshData(false);
    }
    // The mesh is an engine object that this class owns, so it is destroyed here and not with
    // delete. The additional mesh belongs to someone else and is left alone.
    ~FrameMesh() override
    {
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
    }
    // A copy would hold the same mesh and destroy it a second time.
    FrameMesh(const FrameMesh&) = delete;
    FrameMesh& operator=(const FrameMesh&) = delete;

    // Splits the vertices into one array per channel, as the mesh takes positions and colours
    // separately. It uses m_Mesh without a test, so a caller checks for null first, as the
    // constructor does.
    void SetVertices(const std::vector<ColoredVertex>& vertices)
    {
        std::vector<Vector3f> positions;
        std::vector<ColorRGBA32> colors;
        for (const ColoredVertex& vertex : vertices)
        {
            positions.push_back(vertex.position);
            colors.push_back(vertex.color);
        }
        m_Mesh->SetVertices(positions.data(), static_cast<int>(positions.size()));
        m_Mesh->SetColors32(colors.data(), static_cast<int>(colors.size()));
    }

    Mesh* GetCachedMesh() const override { return m_Mesh; }
    Mesh* GetAdditionalVertexStreamsMesh() const override { return m_Additional; }
    // Borrowed, not owned: the mesh given here has to stay alive until the draw that reads it is
    // done.
    void SetAdditionalVertexStreamsMesh(Mesh* mesh) { m_Additional = mesh; }

private:
    // The mode AwakeFromLoad gets for objects made at run time.
    static constexpr int kAwakeFromCode = 4;
    Mesh* m_Mesh;
    Mesh* m_Additional = nullptr;
};

// Draws every sub-mesh of the renderer's mesh with the current world matrix.
void DrawMesh(GfxDevice& device, const FrameMesh& renderer, const VertexChannelMap& channels)
{
    Mesh* mesh = renderer.GetCachedMesh();
    // Asks only for the channels in the program's mask, taking the additional mesh into account.
    // When no streams can be had, nothing is drawn and nothing is logged.
    VertexStreamSet set;
    if (mesh == nullptr ||
        !mesh->GetVertexStreams(set, channels.channelMask, renderer.GetAdditionalVertexStreamsMesh(), 0))
        return;
    for (int subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
    {
        // The sub-meshes share one set of streams and one index buffer; only the range changes.
        // The panel thus takes two draws, one for its triangle and one for its quad.
        const DrawBuffersRange range = mesh->GetSubMeshDrawRange(subMesh, false);
        device.DrawBuffers(set.indexBuffer, set.streams, set.streamCount, &range, 1, set.declaration, channels);
    }
}

// State shared by the parts that follow. A part that needs something else has to set it itself, as
// DrawMaterialQuads does with the world matrix.
void PrepareStates(GfxDevice& device)
{
    const RenderSurfaceBase* screen = device.GetBackBufferColorSurface();
    // Without a back buffer colour surface the viewport stays as the caller left it.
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
    // With view and projection at identity, a vertex reaches clip space through its world matrix
    // alone, which is why the helpers can give clip-space positions directly.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
}

void DrawTriangle(GfxDevice& device, const VertexChannelMap& channels)
{
    // The corners at 0.05 and 0.45 become -0.9 and -0.1 in clip space. The long edge runs where x
    // + y = 0.5, so kTriangleCentre, with 0.2 + 0.2 = 0.4, lies inside the red area.
    const ColorRGBA32 red(255, 0, 0, 255);
    const std::vector<ColoredVertex> vertices = {{Vector3f(Clip(0.05f), Clip(0.05f), 0.0f), red},
                                                 {Vector3f(Clip(0.45f), Clip(0.05f), 0.0f), red},
                                                 {Vector3f(Clip(0.05f), Clip(0.45f), 0.0f), red}};
    const FrameMesh triangle(vertices, {0, 1, 2}, kMeshTopologyTriangles);
    DrawMesh(device, triangle, channels);
}

// A panel built the way the UI toolkit builds one: positions and UVs set
// through the editing operations, a triangle sub-mesh and a quad sub-mesh,
// and the colours coming from a second mesh drawn with it.
void DrawPanel(GfxDevice& device, const VertexChannelMap& channels)
{
    using L = TestFrameLayout;
    // The row spans 0.08 - 0.06 = 0.02 to 0.08 + 0.06 = 0.14 of the target, below the batched
    // squares, whose lower edge is at 0.2125.
    const float low = L::kPanelRow - L::kPanelHalfHeight;
    const float high = L::kPanelRow + L::kPanelHalfHeight;
    const float t0 = L::kPanelTriangleLeft, t1 = L::kPanelTriangleRight;
    const float q0 = L::kPanelQuadLeft, q1 = L::kPanelQuadRight;
    const Vector3f positions[] = {Vector3f(Clip(t0), Clip(low), 0),  Vector3f(Clip(t1), Clip(low), 0),
                                  Vector3f(Clip(t0), Clip(high), 0), Vector3f(Clip(q0), Clip(low), 0),
                                  Vector3f(Clip(q1), Clip(low), 0),  Vector3f(Clip(q1), Clip(high), 0),
                                  Vector3f(Clip(q0), Clip(high), 0)};
    // Three vertices for the triangle and four for the quad. The positions, UVs and colours are
    // matched by index, so the three arrays have to keep this count and order.
    constexpr int kVertices = 7;
    const float uv[kVertices * 2] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
    FrameMesh panel;
    Mesh* mesh = panel.GetCachedMesh();
    // Has to live until DrawMesh returns, since the panel only borrows its mesh. Both are locals
    // of this function, so that holds.
    FrameMesh colours;
    Mesh* colourMesh = colours.GetCachedMesh();
    if (mesh == nullptr || colourMesh == nullptr)
        return;
    mesh->SetVertices(positions, kVertices);
    mesh->SetUv(0, uv, 2, kVertices);
    // Makes room for sub-mesh 1 before the quad's indices are set on it.
    mesh->SetSubMeshCount(2, true);
    const uint32_t triangle[] = {0, 1, 2};
    // Indices count from the start of the whole vertex array, not of the sub-mesh, so the quad
    // begins at 3.
    const uint32_t quad[] = {3, 4, 5, 6};
    mesh->SetTriangles(triangle, 3, 0);
    mesh->SetTriangles(quad, 4, 1, kMeshTopologyQuads);
    mesh->UploadMeshData(false);

    const ColorRGBA32 yellow(255, 255, 0, 255);
    const ColorRGBA32 cyan(0, 255, 255, 255);
    const ColorRGBA32 colors[kVertices] = {yellow, yellow, yellow, cyan, cyan, cyan, cyan};
    // This mesh gets no positions to take a vertex count from, so it is sized first, with the
    // colour channel alone.
    colourMesh->ResizeVertices(kVertices, MeshChannelBit(kMeshChannelColor));
    colourMesh->SetColors32(colors, kVertices);
    colourMesh->UploadMeshData(false);
    // Has to come before DrawMesh, which reads the additional mesh when it gathers the streams.
    // The panel's own mesh is given no colours.
    panel.SetAdditionalVertexStreamsMesh(colourMesh);
    DrawMesh(device, panel, channels);
}

void DrawImmediateQuad(GfxDevice& device, const VertexChannelMap& channels)
{
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    // Set once, ahead of the vertices: in immediate mode the current colour goes with each vertex
    // that follows.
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
    const ColorRGBA32 blue(0, 0, 255, 255);
    const std::vector<ColoredVertex> vertices = {{Vector3f(-half, -half, 0.0f), blue},
                                                 {Vector3f(half, -half, 0.0f), blue},
                                                 {Vector3f(half, half, 0.0f), blue},
                                                 {Vector3f(-half, half, 0.0f), blue}};
    // Two triangles sharing the diagonal from vertex 0 to vertex 2.
    const FrameMesh square(vertices, {0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles);
    MeshRenderItem items[TestFrameLayout::kBatchedSquares];
    for (int i = 0; i < TestFrameLayout::kBatchedSquares; ++i)
    {
        // The mesh is centred on the origin, so the translation alone places a square. Square 0
        // has its centre at 0.5625, which is 0.125 in clip space, and square 3 at 0.9375, which is
        // 0.875. Centres are 0.25 apart in clip space and a square is 0.15 wide, so background
        // shows between them.
        items[i].world.SetTranslate(Vector3f(Clip(TestFrameLayout::kSquaresStart + TestFrameLayout::kSquaresStep * i),
                                             Clip(TestFrameLayout::kSquaresRow), 0.0f));
        // The items all point at the one local mesh, which therefore has to outlive the
        // DrawMeshBatch call.
        items[i].renderer = &square;
    }
    DrawMeshBatch(device, {items, TestFrameLayout::kBatchedSquares, true}, channels);
}

// The caller owns the returned texture and deletes it.
TextureID UploadCheckerboard(GfxDevice& device)
{
    using L = TestFrameLayout;
    std::vector<uint8_t> texels;
    for (int row = 0; row < L::kCheckerTexels; ++row)
        for (int column = 0; column < L::kCheckerTexels; ++column)
        {
            // Red and blue stay at 255, so green alone decides between white (255, 255, 255) and
            // magenta (255, 0, 255).
            const uint8_t green = L::IsWhiteTexel(column, row) ? 255 : 0;
            texels.insert(texels.end(), {255, green, 255, 255});
        }
    const TextureID texture = GfxDevice::CreateTextureID();
    // Point filtering keeps the borders between texels hard, so a pixel read at a texel's centre
    // has that texel's exact colour. Bilinear filtering would blend white and magenta across the
    // quad.
    device.SetTextureParams(texture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0, 0.0f, false,
                            kTextureColorSpaceLinear);
    device.UploadTexture2D(texture, kTextureDimension2D, texels.data(), texels.size(), L::kCheckerTexels,
                           L::kCheckerTexels, kTexFormatRGBA32, 1, 0, 0, kTextureColorSpaceLinear);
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
    // Each corner serves as both texture coordinate and position, so texel row 0 lies along the
    // bottom edge. Four texels over a side of 0.4 make each 0.1 of the target wide: column 1 has
    // its centre at 0.05 + 0.4 * 1.5 / 4 = 0.2.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners)
    {
        // The coordinate goes before its vertex, which takes the current one.
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(Clip(left + side * corner[0]), Clip(bottom + side * corner[1]), 0.0f);
    }
    device.ImmediateEnd();
    // Deleted only after ImmediateEnd has closed the quad that samples it. The texture is made
    // anew for each frame drawn.
    device.DeleteTexture(texture);
}
// Its one pass binds a normal to the colour input, which no device accepts.
constexpr char kCannotRunShaderText[] =
    "Shader \"Hidden/TestFrame/CannotRun\" { SubShader { Pass { BindChannels { Bind \"normal\", Color } } } }";

// A quad through the material's first pass, with its texture coordinates
// and a normal towards the viewer.
void DrawMaterialQuad(GfxDevice& device, Material& material, int index)
{
    using L = TestFrameLayout;
    Shader* shader = material.GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // Binds the pass and gives the channel map its program reads. With null nothing is drawn, and
    // the slot stays empty because later quads keep their own index.
    const VertexChannelMap* channels = material.SetPass(0, GetDefaultPassContext(), subShader);
    if (channels == nullptr)
        return;
    // Quad 3, for example, starts at 0.55 + 3 * 0.045 = 0.685 and ends at 0.725, leaving a gap of
    // 0.005 before the next.
    const float left = L::kMaterialQuadsLeft + L::kMaterialQuadStep * static_cast<float>(index);
    const float bottom = L::kMaterialQuadsBottom;
    const float side = L::kMaterialQuadSide;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateNormal(0.0f, 0.0f, -1.0f);
    // Clockwise: the winding of front faces, which the passes' culling keeps.
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(Clip(left + side * corner[0]), Clip(bottom + side * corner[1]), 0.0f);
    }
    device.ImmediateEnd();
}

// The loaded materials of the room shader, by name.
std::vector<Material*> RoomMaterials()
{
    DynamicArray<Object*> objects;
    // The search is by class, which is what allows the static_cast below.
    Object::FindAllDerivedObjectsArray(Material::kClassID, objects, false);
    std::vector<Material*> materials;
    for (Object* object : objects)
    {
        auto& material = static_cast<Material&>(*object);
        const Shader* shader = material.GetShader();
        if (shader != nullptr && std::strcmp(shader->GetName(), TestFrameLayout::kRoomShaderName) == 0)
            materials.push_back(&material);
    }
    // Sorting by name ties a material's place in the row to its name and not to the order the
    // search returns. Materials with equal names may come in either order.
    std::sort(materials.begin(), materials.end(),
              [](const Material* a, const Material* b) { return std::strcmp(a->GetName(), b->GetName()) < 0; });
    // Cut after sorting, so the first eight names are kept. With the quad of the shader that
    // cannot run as the ninth, the row ends at 0.55 + 8 * 0.045 + 0.04 = 0.95, still inside the
    // target.
    if (materials.size() > TestFrameLayout::kMaxRoomMaterialQuads)
        materials.resize(TestFrameLayout::kMaxRoomMaterialQuads);
    return materials;
}

// The material whose shader cannot run, made once (so its shader's
// warnings show once) and kept out of scenes; the engine's clean-up
// destroys it with every other object.
Material* CannotRunMaterial()
{
    // Holds an instance ID and not a pointer, because the engine may destroy the material between
    // calls. The ID is looked up each time, and when it no longer leads to a material a new one is
    // made.
    static int32_t s_MaterialID = 0;
    if (auto* held = DynamicObjectCast<Material>(Object::IDToPointer(s_MaterialID)))
        return held;
    Shader* shader = ProduceObject<Shader>();
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(Material::kProcessWideHideFlags);
    shader->SetTextAndRefresh(TextAsset::ScriptString(kCannotRunShaderText));
    Material* material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
    // A failed creation stores 0, the starting value, so the next call tries again.
    s_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void DrawMaterialQuads(GfxDevice& device)
{
    // The passes are set with the default context, and the last quad shows the error shader, so
    // without either the whole row is left out. The rest of the frame is still drawn.
    if (Shader::GetErrorShader() == nullptr || !HasDefaultPassContext())
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The quads' corners are already in clip space, so any other world matrix would move them.
    device.SetWorldMatrix(identity);
    // Lit passes show their materials as they are under a white ambient
    // light and no other.
    float whiteAmbient[kSHCoefficientCount] = {};
    // The coefficients are stored channel after channel, and the first of each channel is the
    // constant term, the same in all directions. With 27 coefficients, for example, this sets
    // entries 0, 9 and 18 and leaves the directional ones at zero.
    for (int channel = 0; channel < 3; ++channel)
        whiteAmbient[channel * (kSHCoefficientCount / 3)] = 1.0f;
    // Written to the same context that DrawMaterialQuad passes to SetPass, and therefore before
    // the first quad.
    SetSHConstants(nullptr, GetDefaultPassContext(), whiteAmbient);
    const std::vector<Material*> room = RoomMaterials();
    for (size_t i = 0; i < room.size(); ++i)
        DrawMaterialQuad(device, *room[i], static_cast<int>(i));
    // Takes the slot right after the room materials, so its place moves with their number: slot 0
    // when none are loaded.
    if (Material* cannotRun = CannotRunMaterial())
        DrawMaterialQuad(device, *cannotRun, static_cast<int>(room.size()));
}
}  // namespace

bool DrawTestFrame()
{
    // Without a device this returns false and logs nothing.
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    // Both programs are built and checked before the frame is begun or cleared, so a device that
    // cannot build them keeps its target as it was.
    const DeviceDrawProgram vertexColor(device, kVertexColorPrograms);
    const DeviceDrawProgram textured(device, kTexturedPrograms);
    if (!vertexColor.IsUsable() || !textured.IsUsable())
    {
        LogError("The test frame needs GLSL programs, which this device cannot build.");
        return false;
    }
    // Begins a frame only when the caller has not. It is not ended here, so ending it is left to
    // the caller.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    PrepareStates(device);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);

    // The channel map belongs to this program, so the four draws that take it have to come before
    // textured.Use() below binds the other one.
    const VertexChannelMap& channels = vertexColor.Use();
    DrawTriangle(device, channels);
    DrawImmediateQuad(device, channels);
    DrawBatchedSquares(device, channels);
    DrawPanel(device, channels);
    // Use() runs as the argument is evaluated, so the textured program is bound before the helper
    // uploads its texture and draws.
    DrawTexturedQuad(device, textured.Use());
    DrawMaterialQuads(device);

    // Unbinds the programs of every stage before returning, since vertexColor and textured are
    // locals that end with this function.
    GpuProgram* none[kShaderStageCount] = {};
    const GpuProgramParameters* noParameters[kShaderStageCount] = {};
    device.SetShadersThreadable(none, noParameters, nullptr);
    return true;
}
