// A draw call on the engine's meshes and renderer: the quad indices, the two
// alternating meshes, the refused streams, the clipped material chosen by
// shader name and its clip values, and the depth pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/MeshRenderer.h"
#include "Managed/Toolkit/Core/UIDrawCall.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "ToolkitFixture.h"

using MoxelEngine::Color32;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;
using ostrac::Ref;
using toolkit::BetterList;
using toolkit::UIDrawCall;

namespace
{
// Every test starts with a draw call that already has the "Atlas" material. Tests fill it through
// Set, and the helpers read the result back from the engine's mesh and renderer, so the checks
// cover what would be drawn and not just what the draw call stores.
class UIDrawCallTest : public ToolkitTest
{
protected:
    UIDrawCallTest()
    {
        m_Material = NewMaterial("Atlas");
        m_Call = Create("_UIDrawCall [Atlas]")->AddComponent<UIDrawCall>();
        m_Call->set_material(m_Material);
    }

    // Streams of count vertices; uvs and colours of their own counts when given.
    void Set(int32_t count, int32_t uvCount = -1, int32_t colourCount = -1)
    {
        BetterList<Vector3> verts;
        BetterList<Vector2> uvs;
        BetterList<Color32> cols;
        for (int32_t i = 0; i < count; ++i)
            verts.Add(Vector3(static_cast<float>(i), 0, 0));
        for (int32_t i = 0; i < (uvCount < 0 ? count : uvCount); ++i)
            uvs.Add(Vector2(0, 0));
        for (int32_t i = 0; i < (colourCount < 0 ? count : colourCount); ++i)
            cols.Add(Color32(255, 255, 255, 255));
        // The two streams between positions and uvs are left out in every test here. A count of -1
        // makes a stream as long as the vertices, while 0 or more gives it that exact length, so a
        // mismatch can be built on purpose.
        m_Call->Set(verts, nullptr, nullptr, uvs, cols);
    }

    ::Mesh& LatestMesh() { return *NativeOf<::Mesh>(m_Call->latestMesh().Get()); }
    // Copies the indices of submesh 0 into a std::vector, which EXPECT_EQ can compare and print.
    // The latest mesh changes with each fill, so it is looked up again on each call.
    std::vector<uint32_t> Indices()
    {
        const DynamicArray<uint32_t> indices = LatestMesh().GetIndices(0);
        return std::vector<uint32_t>(indices.begin(), indices.end());
    }
    // Lists the renderer's materials in slot order by instance ID. An empty slot becomes 0, so it
    // shows up as a mismatch in the comparison instead of a null access.
    std::vector<int32_t> RendererMaterials()
    {
        std::vector<int32_t> ids;
        const auto materials = m_Call->GetComponent<MoxelEngine::MeshRenderer>()->sharedMaterials();
        for (const Ref<MoxelEngine::Material>& material : materials)
            ids.push_back(material ? material->GetInstanceID() : 0);
        return ids;
    }

    Ref<MoxelEngine::Material> m_Material;
    Ref<UIDrawCall> m_Call;
};

TEST_F(UIDrawCallTest, EachQuadIsTwoTrianglesOfItsCorners)
{
    Set(4);
    // A quad whose first vertex is b gives b, b+1, b+2 and b+2, b+3, b. The second quad of the
    // next fill has b = 4, hence 4, 5, 6, 6, 7, 4.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3, 0}), Indices());
    Set(8);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), Indices());
}

TEST_F(UIDrawCallTest, FillsAlternateBetweenTwoMeshes)
{
    Set(8);
    EXPECT_STREQ("Mesh1 for Atlas", LatestMesh().GetName());
    // 8 vertices are 2 quads of 2 triangles each.
    EXPECT_EQ(4, m_Call->triangles());
    const int32_t first = m_Call->latestMesh()->GetInstanceID();
    Set(8);
    EXPECT_STREQ("Mesh0 for Atlas", LatestMesh().GetName());
    EXPECT_NE(first, m_Call->latestMesh()->GetInstanceID());
    // The third fill returns to the mesh of the first. Its vertex count is the same as before, and
    // the index check below proves that the reused mesh still has its full triangle list.
    Set(8);
    EXPECT_EQ(first, m_Call->latestMesh()->GetInstanceID());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), Indices());
}

TEST_F(UIDrawCallTest, MoreVerticesThanAPanelHoldsAreRefused)
{
    // 64996 and 65000 are both multiples of 4, so the second fill can only fail on the vertex
    // limit and not on the whole quad rule.
    Set(64996);
    EXPECT_EQ(64996, LatestMesh().GetVertexCount());
    EXPECT_EQ(0u, m_Log.Count(UIDrawCall::kTooManyError));

    Set(65000);
    EXPECT_EQ(1u, m_Log.Count(std::string(UIDrawCall::kTooManyError) + "65000"));
    // The refused fill must leave an empty latest mesh. A count of 64996 here would mean that the
    // previous geometry is still being shown.
    EXPECT_EQ(0, m_Call->latestMesh()->vertexCount());
}

TEST_F(UIDrawCallTest, StreamsThatAreNoWholeQuadsAreRefused)
{
    struct Case
    {
        int32_t count, uvs, colours;
        // The number the message ends with. It is the vertex count even when another stream is at
        // fault: 8 vertices with 4 uvs report 8.
        const char* found;
    };
    const Case kCases[] = {{6, -1, -1, "6"}, {0, -1, -1, "0"}, {8, 4, -1, "8"}, {8, -1, 12, "8"}};
    for (const Case& c : kCases)
    {
        // A good quad goes in first so that there is geometry for the refusal to remove, and the
        // log is cleared after it so that the one error counted belongs to the refused fill.
        Set(4);
        m_Log.Clear();
        Set(c.count, c.uvs, c.colours);
        EXPECT_EQ(1u, m_Log.Count(std::string(UIDrawCall::kQuadError) + c.found)) << c.count;
        EXPECT_EQ(0, m_Call->latestMesh()->vertexCount()) << c.count;
    }
}

TEST_F(UIDrawCallTest, TheClippedMaterialTakesTheModesShaderByName)
{
    // This material's shader already names a clip mode. The test expects "(AlphaClip)" to be
    // swapped for "(SoftClip)", not a second suffix added behind the first.
    const Ref<MoxelEngine::Material> alphaClipped = NewMaterial("Clipped", "Unlit/Transparent Colored (AlphaClip)");
    const Ref<MoxelEngine::Shader> soft = NewShader("Unlit/Transparent Colored (SoftClip)");
    m_Call->set_material(alphaClipped);
    Set(4);
    m_Call->set_clipping(UIDrawCall::Clipping::SoftClip);
    m_Call->set_clipRange(Vector4(0, 0, 100, 100));
    // The test makes this call itself. The clipped material and the renderer's list are read only
    // after it, so a changed clip setting must be followed by this call before any check.
    m_Call->OnWillRenderObject();
    const Ref<MoxelEngine::Material> clipped = m_Call->clippedMaterial();
    ASSERT_TRUE(clipped);
    EXPECT_EQ(soft->GetInstanceID(), clipped->shader()->GetInstanceID());
    EXPECT_EQ((std::vector<int32_t>{clipped->GetInstanceID()}), RendererMaterials());

    m_Call->set_clipping(UIDrawCall::Clipping::None);
    m_Call->OnWillRenderObject();
    EXPECT_FALSE(toolkit::Alive(m_Call->clippedMaterial()));
    // With clipping off the renderer goes back to the material that was set, the same instance and
    // not a copy.
    EXPECT_EQ((std::vector<int32_t>{alphaClipped->GetInstanceID()}), RendererMaterials());
}

TEST_F(UIDrawCallTest, ClipRangeAndSoftnessBecomeOffsetScaleAndSharpness)
{
    NewShader("Unlit/Transparent Colored (HardClip)");
    Set(4);
    m_Call->set_clipping(UIDrawCall::Clipping::HardClip);
    // With x, y = 100, 50 and z, w = 200, 100 the offset is -100/200 and -50/100, both -0.5, and
    // the scale is 1/200 = 0.005 and 1/100 = 0.01.
    m_Call->set_clipRange(Vector4(100, 50, 200, 100));
    // Sharpness is the range over the softness: 100/20 = 5 for y. A softness of 0 in x cannot be
    // divided by, and 1000 is expected there instead.
    m_Call->set_clipSoftness(Vector2(0, 20));
    m_Call->OnWillRenderObject();
    ::Material& clipped = *NativeOf<::Material>(m_Call->clippedMaterial().Get());
    const int mainTexture = GetPropertyNameIndex("_MainTex");
    EXPECT_FLOAT_EQ(-0.5f, clipped.GetTextureOffset(mainTexture).x);
    EXPECT_FLOAT_EQ(-0.5f, clipped.GetTextureOffset(mainTexture).y);
    EXPECT_FLOAT_EQ(0.005f, clipped.GetTextureScale(mainTexture).x);
    EXPECT_FLOAT_EQ(0.01f, clipped.GetTextureScale(mainTexture).y);
    const ColorRGBAf sharpness = clipped.GetColor(GetPropertyNameIndex(UIDrawCall::kClipSharpnessName));
    EXPECT_FLOAT_EQ(1000.0f, sharpness.r);
    EXPECT_FLOAT_EQ(5.0f, sharpness.g);
    EXPECT_EQ(0.0f, sharpness.b);
    EXPECT_EQ(0.0f, sharpness.a);
}

TEST_F(UIDrawCallTest, AMissingClippingShaderDrawsUnclipped)
{
    Set(4);
    // This test creates no shader with the alpha clip name, so the lookup by name has nothing to
    // find.
    m_Call->set_clipping(UIDrawCall::Clipping::AlphaClip);
    m_Call->OnWillRenderObject();
    // The fallback changes the stored mode itself, so a caller that reads clipping() afterwards
    // sees None and not the mode it asked for.
    EXPECT_EQ(UIDrawCall::Clipping::None, m_Call->clipping());
    EXPECT_FALSE(toolkit::Alive(m_Call->clippedMaterial()));
    EXPECT_EQ((std::vector<int32_t>{m_Material->GetInstanceID()}), RendererMaterials());
}

TEST_F(UIDrawCallTest, TheDepthPassDrawsFirstWhileItIsOn)
{
    const Ref<MoxelEngine::Shader> depth = NewShader(UIDrawCall::kDepthShaderName);
    Set(4);
    m_Call->set_depthPass(true);
    m_Call->OnWillRenderObject();
    const Ref<MoxelEngine::Material> depthMaterial = m_Call->depthMaterial();
    ASSERT_TRUE(toolkit::Alive(depthMaterial));
    EXPECT_EQ(depth->GetInstanceID(), depthMaterial->shader()->GetInstanceID());
    // The depth material takes slot 0 and the draw call's own material slot 1. The comparison is
    // ordered, so swapping the two fails the test.
    EXPECT_EQ((std::vector<int32_t>{depthMaterial->GetInstanceID(), m_Material->GetInstanceID()}), RendererMaterials());

    m_Call->set_depthPass(false);
    m_Call->OnWillRenderObject();
    EXPECT_EQ((std::vector<int32_t>{m_Material->GetInstanceID()}), RendererMaterials());
}
}  // namespace
