// Immediate draws and clears on a recording device: which sub-mesh a draw
// reads, the dynamic-vertex-buffer copy and when it is refused, the matrices
// a draw "now" leaves behind, the procedural draws' checks and statistics,
// the choice between the device clear and the clear quad, the blit quad's
// texture coordinates, render targets from surfaces and the fixed-function
// appliers with and without a recording device.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Renderers/FixedFunctionState.h"
#include "Runtime/Renderers/ImmediateClears.h"
#include "Runtime/Renderers/ImmediateDraws.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Stands in for the graphics device: each override files away the arguments a test compares and
// does no drawing itself. Some lists are shared. Blend and material calls both add to alphaRefs,
// colour and material calls both add to colors, and the Record forms append to one flat recorded
// list, so a test has to know the order of its calls to read the entries back.
class ImmediateTestDevice : public RecordingDevice
{
public:
    // The colour pointer passed to Clear is not kept, so a test can check the flags, depth and
    // stencil but not the clear colour.
    struct ClearCall
    {
        uint32_t flags;
        float depth;
        int stencil;
    };
    struct ProceduralCall
    {
        GfxPrimitiveType topology;
        int vertexCount;
        int instanceCount;
    };

    void Clear(uint32_t flags, const float*, float depth, int stencil) override
    {
        clears.push_back({flags, depth, stencil});
    }
    void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override
    {
        procedural.push_back({topology, vertexCount, instanceCount});
    }
    void DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, int) override { ++indirectDraws; }
    // At most one stage answers true, the one a test last put in activeStage.
    bool IsShaderActive(ShaderStage stage) const override { return stage == activeStage; }
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        // The copy holds the surface pointers rather than the surfaces, so lastSetup is only good
        // while the test's surfaces live. The null device still gets the setup afterwards.
        lastSetup = setup;
        GfxDeviceNull::SetRenderTargets(setup);
    }
    void SetBlendState(const DeviceBlendState*, float alphaRef) override { alphaRefs.push_back(alphaRef); }
    void RecordSetBlendState(const DeviceBlendState*, int property, const void*, const void*) override
    {
        recorded.push_back(property);
    }
    void SetColor(const float* color) override { colors.push_back(Vector4f(color[0], color[1], color[2], color[3])); }
    void RecordSetColor(int property, const void*, const void*) override { recorded.push_back(property); }
    void SetMaterial(const float*, const float* diffuse, const float*, const float*, float shininess) override
    {
        // Of the four colours only diffuse is filed, and the shininess lands behind the alpha
        // references. Tests therefore read both with back() right after the call.
        colors.push_back(Vector4f(diffuse[0], diffuse[1], diffuse[2], diffuse[3]));
        alphaRefs.push_back(shininess);
    }
    void RecordSetMaterial(const int colorProperties[4], int shininess, const void*, const void*) override
    {
        // One call adds five entries: the four colour IDs in argument order, then the shininess
        // ID.
        recorded.insert(recorded.end(), colorProperties, colorProperties + 4);
        recorded.push_back(shininess);
    }
    void EnableFog(const FogParams& fog) override { fogs.push_back(fog); }
    // Fog files its mode here and not a property ID, so a plain mode number can appear among the
    // IDs in recorded.
    void RecordEnableFog(GfxFogMode mode, const void*, const void*, const void*) override { recorded.push_back(mode); }

    void SetRecording(bool recording) { m_IsRecording = recording; }
    void SetRendererType(GfxRendererType type) { m_Renderer = type; }

    std::vector<ClearCall> clears;
    std::vector<ProceduralCall> procedural;
    int indirectDraws = 0;
    // Starts at the count value, which is no real stage, so draws see no tessellation until a test
    // sets the hull stage.
    ShaderStage activeStage = kShaderStageCount;
    RenderTargetSetup lastSetup;
    std::vector<float> alphaRefs;
    std::vector<Vector4f> colors;
    std::vector<FogParams> fogs;
    std::vector<int> recorded;
};

// Installs the recording device as the global one for the length of a test and puts the device
// capabilities back afterwards, since tests change both global states freely.
class ImmediateDrawsTest : public MeshTest
{
protected:
    ImmediateDrawsTest() : device(*LabelNewObject<ImmediateTestDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&device);
        // Copied before a test body runs, so what a test writes through GetDeviceCaps() can be
        // undone in the destructor.
        m_SavedCaps = GetDeviceCaps();
    }
    ~ImmediateDrawsTest() override
    {
        // Meshes drawn on the device go before it.
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        // The objects behind these IDs are gone, so the list is emptied before the base class
        // destructor runs. An ID whose object a test had already destroyed gives null above and is
        // skipped.
        m_Made.clear();
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    // Sub-mesh n is the triangle {3n, 3n + 1, 3n + 2}.
    Mesh& MakeTriangles(int subMeshes)
    {
        // Tests compare index lists and not shapes, so the positions only have to exist: vertex 4
        // lies at (4, 1, 0). Two sub-meshes give six vertices, three for each triangle, and no
        // vertex is shared.
        Mesh& mesh = Make("Triangles");
        std::vector<Vector3f> positions;
        for (int i = 0; i < subMeshes * 3; ++i)
            positions.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
        mesh.SetVertices(positions.data(), static_cast<int>(positions.size()));
        // The sub-meshes have to be there before the loop below assigns a triangle to number n.
        mesh.SetSubMeshCount(subMeshes, false);
        for (int n = 0; n < subMeshes; ++n)
        {
            const uint16_t triangle[] = {static_cast<uint16_t>(3 * n), static_cast<uint16_t>(3 * n + 1),
                                         static_cast<uint16_t>(3 * n + 2)};
            mesh.SetTriangles(triangle, 3, n);
        }
        return mesh;
    }

    // The index list expected when sub-mesh n is drawn; Triangle(2) is {6, 7, 8}. As no two
    // sub-meshes share an index, the list alone tells which one a draw read.
    static std::vector<uint16_t> Triangle(int n)
    {
        return {static_cast<uint16_t>(3 * n), static_cast<uint16_t>(3 * n + 1), static_cast<uint16_t>(3 * n + 2)};
    }

    ImmediateTestDevice& device;

private:
    DeviceCaps m_SavedCaps;
};

// Texture coordinate 0 (u, v) of a vertex the immediate mode wrote.
constexpr int kImmediateTexCoordFloat = 10;
// Offsets count floats from the start of a vertex. The colour's four floats take 6 to 9, which is
// why the texture coordinate starts at 10.
constexpr int kImmediateColorFloat = 6;
}  // namespace

TEST_F(ImmediateDrawsTest, SubMeshIndicesAreClampedToTheMeshsSubMeshes)
{
    Mesh& mesh = MakeTriangles(3);
    const struct
    {
        // With three sub-meshes the valid indices are 0 to 2, so 7 comes down to 2 and -5 goes up
        // to 0. Neither is refused.
        int requested;
        int drawn;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-5, 0}};
    for (const auto& c : cases)
    {
        // Emptied for each case so that draws[0] belongs to the index under test.
        device.draws.clear();
        DrawMeshRaw(PositionChannels(), mesh, c.requested);
        ASSERT_EQ(1u, device.draws.size()) << c.requested;
        EXPECT_EQ(Triangle(c.drawn), device.draws[0].indices) << c.requested;
    }
}

TEST_F(ImmediateDrawsTest, MeshesWithoutIndexDataOrSubMeshesDrawNothing)
{
    // First way to have nothing to draw: vertices are set but no triangles follow.
    Mesh& vertexOnly = Make("VertexOnly");
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    vertexOnly.SetVertices(positions, 3);
    DrawMeshRaw(PositionChannels(), vertexOnly, 0);

    Mesh& noSubMeshes = MakeTriangles(1);
    // Second way: the mesh had a triangle, then lost its only sub-mesh. Clamping an index cannot
    // help here, because there is no valid index to clamp to.
    noSubMeshes.SetSubMeshCount(0, false);
    ASSERT_EQ(0, noSubMeshes.GetSubMeshCount());
    DrawMeshRaw(PositionChannels(), noSubMeshes, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(ImmediateDrawsTest, AQuadSubMeshDrawsItsTriangleRangeUnlessTessellating)
{
    Mesh& mesh = Make("Quad");
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint16_t quad[] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetTriangles(quad, 4, 0, kMeshTopologyQuads));

    DrawMeshRaw(PositionChannels(), mesh, 0);
    ASSERT_EQ(1u, device.draws.size());
    ASSERT_EQ(1u, device.draws[0].ranges.size());
    EXPECT_EQ(kPrimitiveTriangles, device.draws[0].ranges[0].topology);
    // The quad's four indices become two triangles, hence six. The range is read from the triangle
    // version although the sub-mesh was set as quads.
    EXPECT_EQ(6u, device.draws[0].ranges[0].indexCount);

    // With a hull stage active the same mesh has to go out as quads with its four original
    // indices, so the choice is made at draw time and not when the mesh is filled.
    device.activeStage = kShaderStageHull;
    DrawMeshRaw(PositionChannels(), mesh, 0);
    ASSERT_EQ(2u, device.draws.size());
    EXPECT_EQ(kPrimitiveQuads, device.draws[1].ranges[0].topology);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3}), device.draws[1].indices);
}

TEST_F(ImmediateDrawsTest, DrawMeshNowRestoresTheMatricesAndDrawsEverySubMeshForMinusOne)
{
    // The three matrices differ from one another, so a draw matrix left on the device cannot pass
    // for the one set here.
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    Matrix4x4f drawWorld;
    drawWorld.SetTranslate(Vector3f(7, 0, 0));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);

    Mesh& empty = MakeTriangles(1);
    empty.SetSubMeshCount(0, false);
    // A mesh without sub-meshes draws nothing, and even then the view and world matrices must come
    // back unchanged. The zero tolerance below asks for exactly the same values.
    DrawMeshNow(PositionChannels(), empty, drawWorld, -1, 0);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix(), 0.0f));
    EXPECT_TRUE(CompareApproximately(world, device.GetWorldMatrix(), 0.0f));

    Mesh& three = MakeTriangles(3);
    DrawMeshNow(PositionChannels(), three, drawWorld, -1, 0);
    ASSERT_EQ(3u, device.draws.size());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Triangle(n), device.draws[static_cast<size_t>(n)].indices);
    // Index 9 is clamped to the last sub-mesh, 2, so the fourth draw holds {6, 7, 8}. This call
    // adds one draw, where -1 above added three.
    DrawMeshNowUniform(PositionChannels(), three, drawWorld, 9);
    ASSERT_EQ(4u, device.draws.size());
    EXPECT_EQ(Triangle(2), device.draws[3].indices);
    EXPECT_TRUE(CompareApproximately(world, device.GetWorldMatrix(), 0.0f));
}

// Devices without buffers of their own copy the whole mesh into the dynamic
// vertex buffer; the others, and meshes laid out otherwise than the mask,
// draw sub-mesh 0 from the mesh's streams.
TEST_F(ImmediateDrawsTest, DrawMeshImmediateCopiesOnlyMeshesLaidOutAsTheMask)
{
    Mesh& mesh = MakeTriangles(2);
    const uint32_t positionMask = MeshChannelBit(kMeshChannelPosition);
    // The copy path sends both triangles in one draw, while the stream path sends only {0, 1, 2}.
    // The index list therefore shows which path was taken.
    const std::vector<uint16_t> wholeList = {0, 1, 2, 3, 4, 5};
    const struct
    {
        GfxRendererType type;
        uint32_t mask;
        std::vector<uint16_t> drawn;
    } cases[] = {
        {kGfxRendererUnset, positionMask, wholeList},
        {static_cast<GfxRendererType>(18), positionMask, wholeList},
        {kGfxRendererOpenGLES3, positionMask, Triangle(0)},
        {kGfxRendererNull, positionMask, Triangle(0)},
        // The mask asks for normals the mesh does not store: its vertices
        // are narrower than the mask's stride.
        {kGfxRendererUnset, positionMask | MeshChannelBit(kMeshChannelNormal), Triangle(0)},
    };
    for (const auto& c : cases)
    {
        device.draws.clear();
        device.SetRendererType(c.type);
        DrawMeshImmediate(PositionChannels(), mesh, c.mask);
        ASSERT_EQ(1u, device.draws.size()) << c.type;
        EXPECT_EQ(c.drawn, device.draws[0].indices) << c.type << " mask " << c.mask;
    }
}

TEST_F(ImmediateDrawsTest, ProceduralDrawsCheckTheDeviceAndCountTheirElements)
{
    DeviceCaps& caps = GetDeviceCaps();
    caps.hasInstancing = false;
    caps.hasComputeShaders = false;
    LogCapture log;
    // A single instance needs no instancing support and goes through. The next call asks for two,
    // so it is refused with a message and never reaches the device, leaving one recorded draw.
    DrawProcedural(kPrimitiveTriangles, 6, 1);
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    ASSERT_EQ(1u, device.procedural.size());
    EXPECT_EQ(6, device.procedural[0].vertexCount);
    EXPECT_EQ((std::vector<std::string>{"Can't do instanced Graphics.DrawProcedural"}), log.Messages());

    caps.hasInstancing = true;
    // Clears what the earlier draw counted, so the numbers below come from the next draw alone.
    device.GetFrameStats().counters = GfxDeviceStats::FrameCounters();
    DrawProcedural(kPrimitivePoints, 5, 3);
    // A reference to the live counters, so it still shows current values after the reset further
    // down.
    const GfxDeviceStats::FrameCounters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(1, counters.drawCalls);
    EXPECT_EQ(1, counters.draws.calls);
    // 5 vertices times 3 instances is 15. With points each vertex is a primitive, so the primitive
    // and vertex counts agree.
    EXPECT_EQ(15, counters.draws.objects);
    EXPECT_EQ(15, counters.draws.primitives);
    EXPECT_EQ(15, counters.draws.vertices);

    // Indirect draws need compute first, then a buffer.
    log.Clear();
    // Without compute shaders, buffer 0 and buffer 4 get the same refusal, which shows that the
    // capability is checked first. Once compute is on, buffer 0 fails with the message about the
    // buffer.
    DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    DrawProceduralIndirect(kPrimitiveTriangles, 4, 0);
    caps.hasComputeShaders = true;
    DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"Can't do indirect Graphics.DrawProcedural",
                                        "Can't do indirect Graphics.DrawProcedural",
                                        "Graphics.DrawProcedural with invalid buffer"}),
              log.Messages());
    EXPECT_EQ(0, device.indirectDraws);
    device.GetFrameStats().counters = GfxDeviceStats::FrameCounters();
    DrawProceduralIndirect(kPrimitiveTriangles, 4, 16);
    EXPECT_EQ(1, device.indirectDraws);
    EXPECT_EQ(1, counters.drawCalls);
    // An indirect draw is given a buffer and an offset but no vertex count, so the statistics
    // count it as one vertex.
    EXPECT_EQ(1, counters.draws.vertices);
}

TEST_F(ImmediateDrawsTest, ProceduralStatisticsSaturateInsteadOfWrapping)
{
    GetDeviceCaps().hasInstancing = true;
    // The product is 2 to the 40th, far beyond a signed 32-bit counter, so the count has to stop
    // at INT32_MAX.
    DrawProcedural(kPrimitivePoints, 1 << 20, 1 << 20);
    EXPECT_EQ(INT32_MAX, device.GetFrameStats().counters.draws.vertices);
}

// Only a viewport that is exactly the current target clears through the
// device; without a clear shader the partial viewport stays as it was.
TEST_F(ImmediateDrawsTest, ClearRenderTargetUsesTheDeviceOnlyForTheWholeTarget)
{
    RenderSurfaceBase target;
    target.width = 100;
    target.height = 100;
    // The viewport is compared with the current target, so the 100 x 100 surface has to be bound
    // before the first clear.
    device.SetRenderTargets(SingleColorTargetSetup(&target, nullptr));
    const float color[4] = {1, 0, 0, 1};
    ShaderPassContext context;

    device.SetViewport(RectInt{0, 0, 100, 100});
    ClearRenderTarget(kGfxClearColor | kGfxClearDepth, color, 0.5f, 3, context);
    ASSERT_EQ(1u, device.clears.size());
    EXPECT_EQ(kGfxClearColor | kGfxClearDepth, device.clears[0].flags);
    EXPECT_EQ(0.5f, device.clears[0].depth);
    EXPECT_EQ(3, device.clears[0].stencil);

    // The last rectangle has the full size but starts one row up, so comparing sizes alone would
    // wrongly take it for the whole target.
    for (const RectInt& partial : {RectInt{10, 0, 90, 100}, RectInt{0, 0, 100, 99}, RectInt{0, 1, 100, 100}})
    {
        device.SetViewport(partial);
        ClearRenderTarget(kGfxClearColor, color, 1.0f, 0, context);
    }
    EXPECT_EQ(1u, device.clears.size());
    EXPECT_TRUE(device.draws.empty());

    // The viewport is still the shifted one from the loop. This capability overrides the
    // comparison, so the second device clear is recorded.
    GetDeviceCaps().alwaysDeviceClear = true;
    ClearRenderTarget(kGfxClearColor, color, 1.0f, 0, context);
    EXPECT_EQ(2u, device.clears.size());
}

TEST_F(ImmediateDrawsTest, TheBlitQuadMapsItsCornersToTheTextureRectangle)
{
    const struct
    {
        bool flip;
        // The texture coordinates reached at the far corner. With 0.5 and 0.25, corner (1, 1)
        // reads (0.5, 0.25) and corner (0, 0) stays at (0, 0).
        float u, v;
        // Texture coordinates of (0, 0), (0, 1), (1, 1), (1, 0).
        float expected[4][2];
    } cases[] = {
        {true, 1.0f, 1.0f, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {false, 1.0f, 1.0f, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {false, 0.5f, 0.25f, {{0, 0}, {0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}}},
    };
    // Corners in the order the quad writes them. The flipped case exchanges v between bottom and
    // top, so (0, 0) reads v = 1, and leaves u alone.
    const float positions[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& c : cases)
    {
        device.draws.clear();
        DrawBlitQuad(c.flip, c.u, c.v);
        ASSERT_EQ(1u, device.draws.size());
        const RecordingDevice::Draw& draw = device.draws[0];
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(positions[corner][0], RecordingDevice::VertexFloat(draw, corner, 0));
            EXPECT_EQ(positions[corner][1], RecordingDevice::VertexFloat(draw, corner, 1));
            EXPECT_FLOAT_EQ(0.1f, RecordingDevice::VertexFloat(draw, corner, 2));
            EXPECT_EQ(c.expected[corner][0], RecordingDevice::VertexFloat(draw, corner, kImmediateTexCoordFloat))
                << c.flip << " corner " << corner;
            EXPECT_EQ(c.expected[corner][1], RecordingDevice::VertexFloat(draw, corner, kImmediateTexCoordFloat + 1))
                << c.flip << " corner " << corner;
            EXPECT_EQ(1.0f, RecordingDevice::VertexFloat(draw, corner, kImmediateColorFloat));
        }
    }
}

TEST_F(ImmediateDrawsTest, RenderTargetsFromSurfacesTakeTheSurfacesPendingActions)
{
    RenderSurfaceBase colors[2];
    RenderSurfaceBase depth;
    // Each surface gets its own mix of actions, so a value taken from the wrong surface, or a load
    // swapped with a store, would show in the setup.
    colors[0].loadAction = kSurfaceLoadUndefined;
    colors[1].storeAction = kSurfaceStoreDiscard;
    depth.loadAction = kSurfaceLoadUndefined;
    depth.storeAction = kSurfaceStoreDiscard;
    RenderSurfaceBase* const surfaces[] = {&colors[0], &colors[1]};
    SetRenderTargetsFromSurfaces(device, 2, surfaces, &depth, 1, 3, 5u);

    const RenderTargetSetup& setup = device.lastSetup;
    EXPECT_EQ(2, setup.colorCount);
    EXPECT_EQ(&colors[1], setup.color[1]);
    EXPECT_EQ(&depth, setup.depth);
    EXPECT_EQ(kSurfaceLoadUndefined, setup.colorLoadAction[0]);
    EXPECT_EQ(kSurfaceStoreDiscard, setup.colorStoreAction[1]);
    EXPECT_EQ(kSurfaceLoadUndefined, setup.depthLoadAction);
    EXPECT_EQ(kSurfaceStoreDiscard, setup.depthStoreAction);
    EXPECT_EQ(1, setup.mipLevel);
    EXPECT_EQ(3, setup.cubeFace);
    EXPECT_EQ(5u, setup.flags);
    // Pending actions hold for one binding: once copied into the setup they go back to 0 on the
    // surfaces, so a later binding does not repeat them.
    for (const RenderSurfaceBase* surface : {&colors[0], &colors[1], &depth})
    {
        EXPECT_EQ(0, surface->loadAction);
        EXPECT_EQ(0, surface->storeAction);
    }
}

// Literals pass as they are, properties resolve from the local sheet before
// the global one; a recording device receives the property IDs instead.
TEST_F(ImmediateDrawsTest, FixedFunctionValuesResolveOrGoToTheRecordingForms)
{
    const int alphaName = GetPropertyNameIndex("_ImmediateAlphaRef");
    const int colorName = GetPropertyNameIndex("_ImmediateColor");
    Shadrix::PropertySheet local;
    // The same name has 0.25 in the local sheet and 0.75 in the global one, so the result tells
    // which sheet answered. The colour is only in the global sheet, which makes lookups given the
    // local one fall through.
    local.SetFloat(alphaName, 0.25f);
    ShaderPassContext global;
    global.properties.SetFloat(alphaName, 0.75f);
    global.properties.SetVector(colorName, Vector4f(0.1f, 0.2f, 0.3f, 0.4f));

    FloatOrProperty literal;
    literal.value = 0.5f;
    FloatOrProperty fromProperty;
    fromProperty.nameID = alphaName;
    ApplyBlendStateWithAlphaRef(nullptr, literal, &local, global);
    ApplyBlendStateWithAlphaRef(nullptr, fromProperty, &local, global);
    // With no local sheet the lookup goes straight to the global value, 0.75.
    ApplyBlendStateWithAlphaRef(nullptr, fromProperty, nullptr, global);
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 0.75f}), device.alphaRefs);

    ColorOrProperty color;
    color.vectorNameID = colorName;
    ApplyFixedFunctionColor(color, &local, global);
    ASSERT_EQ(1u, device.colors.size());
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), device.colors[0]);

    // Mixes literals and properties in one call, since each fog value is resolved by itself: start
    // is the literal 0.5, end the local 0.25, and the colour comes from the global sheet.
    FogReferences fog;
    fog.start = literal;
    fog.end = fromProperty;
    fog.density.value = 2.0f;
    fog.color = color;
    ApplyFog(3, fog, &local, global);
    ASSERT_EQ(1u, device.fogs.size());
    EXPECT_EQ(3, device.fogs[0].mode);
    EXPECT_EQ(0.5f, device.fogs[0].start);
    EXPECT_EQ(0.25f, device.fogs[0].end);
    EXPECT_EQ(2.0f, device.fogs[0].density);
    EXPECT_EQ(0.3f, device.fogs[0].color[2]);

    ColorOrProperty literalColor;
    for (int i = 0; i < 4; ++i)
        literalColor.components[i].value = 0.5f;
    // The property colour goes in second, the diffuse place, because that is the one colour the
    // test device keeps from a material. The shininess resolves to the local 0.25.
    ApplyFixedFunctionMaterial(literalColor, color, literalColor, literalColor, fromProperty, &local, global);
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), device.colors.back());
    EXPECT_EQ(0.25f, device.alphaRefs.back());

    device.SetRecording(true);
    ApplyBlendStateWithAlphaRef(nullptr, fromProperty, &local, global);
    ApplyFixedFunctionColor(color, &local, global);
    ApplyFog(2, fog, &local, global);
    ApplyFixedFunctionMaterial(literalColor, color, literalColor, literalColor, fromProperty, &local, global);
    // In call order: the blend's alpha ID, the colour ID, fog mode 2, then the material's four
    // colours and shininess. A literal has no name to record and shows as -1.
    EXPECT_EQ((std::vector<int>{alphaName, colorName, 2, -1, colorName, -1, -1, alphaName}), device.recorded);
    // Three blend calls and one shininess from before recording was switched on. The count has not
    // grown, so the recording calls did not also take the immediate path.
    EXPECT_EQ(4u, device.alphaRefs.size());
    EXPECT_EQ(1u, device.fogs.size());
}
