// The draws of the cube operations: how many quads per level and face,
// where each samples and draws, at strictly falling depths, when filter
// modes change, and the levels of detail the final remap samples; and the
// clear a face quad starts with on devices that need it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/CubemapConvolution.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Graphics/CommandBufferTestSupport.h"

namespace
{
// One bit per face: 63 has bits 0 to 5 set. Leaving out face 5 gives 31, or 0x1F.
constexpr int kAllFaces = 63;
// Far above the 8 levels of the largest cube planned here.
constexpr int kUnlimited = 1000;

// Leaves out the filter changes and keeps the order of the draws, which the checks on depth and on
// the last draw rely on.
std::vector<CubeFaceDraw> Draws(const std::vector<CubeOperationStep>& steps)
{
    std::vector<CubeFaceDraw> draws;
    for (const CubeOperationStep& step : steps)
        if (step.isDraw)
            draws.push_back(step.draw);
    return draws;
}

// The draws of one material, by target level, one entry per level (the
// faces of a level counted together).
std::vector<int> LevelsOf(const std::vector<CubeFaceDraw>& draws, CubeOperationMaterial material,
                          CubeOperationTexture target)
{
    std::vector<int> levels;
    // Face 0 stands for the whole level, so this works only for plans whose mask includes that
    // face. The order of the plan is kept.
    for (const CubeFaceDraw& draw : draws)
        if (draw.material == material && draw.target == target && draw.face == 0)
            levels.push_back(draw.targetLevel);
    return levels;
}

// Lists the modes in the order they are set, so the last entry is the filtering the texture is
// left with.
std::vector<int> FilterChanges(const std::vector<CubeOperationStep>& steps, CubeOperationTexture texture)
{
    std::vector<int> modes;
    for (const CubeOperationStep& step : steps)
        if (!step.isDraw && step.filterTexture == texture)
            modes.push_back(step.filterMode);
    return modes;
}

TEST(CubemapConvolution, ABlendDrawsEveryLevelOfEveryFace)
{
    const std::vector<CubeFaceDraw> draws = Draws(PlanCubemapBlend(128, true));
    // Halving 128 down to 1 gives 8 levels. Six faces each make 48 draws.
    ASSERT_EQ(48u, draws.size()) << "8 levels x 6 faces";
    for (size_t i = 0; i < draws.size(); ++i)
    {
        // All faces of a level are drawn before the next level starts: draw 13, for example, is
        // level 2 and face 1.
        EXPECT_EQ(static_cast<int>(i / 6), draws[i].targetLevel);
        EXPECT_EQ(static_cast<int>(i % 6), draws[i].face);
        EXPECT_EQ(static_cast<float>(draws[i].targetLevel), draws[i].sourceLevel);
        // Every draw of a blend has the same depth, while those of a convolution fall from one
        // draw to the next.
        EXPECT_EQ(0.99998474f, draws[i].depth);
    }
    EXPECT_EQ(6u, Draws(PlanCubemapBlend(128, false)).size()) << "level 0 only without mip maps";
}

TEST(CubemapConvolution, TheSecondStepOfA128CubeBlursCopiesAndRemaps)
{
    const std::vector<CubeOperationStep> steps = PlanCubemapConvolve(128, false, kAllFaces, 2, kUnlimited, true);
    const std::vector<CubeFaceDraw> draws = Draws(steps);
    // The blur goes back and forth between the cubes, even levels into A and odd ones into B, so
    // that no draw samples the texture it writes to.
    EXPECT_EQ((std::vector<int>{2, 4, 6}), LevelsOf(draws, kCubeBlurMaterial, kCubeTextureA));
    EXPECT_EQ((std::vector<int>{3, 5, 7}), LevelsOf(draws, kCubeBlurMaterial, kCubeTextureB));
    // B gets copies of the levels it has not blurred itself: 0, 1 and the even ones. Together with
    // 3, 5 and 7 it then has all eight.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 6}), LevelsOf(draws, kCubeCopyMaterial, kCubeTextureB));
    // The remap writes levels 1 to 7 back into A. Level 0 is not touched and stays sharp.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), LevelsOf(draws, kCubeCopyMaterial, kCubeTextureA));
    // Six blurred levels, five copied into B and seven remapped into A make 18 levels, or 108
    // draws.
    ASSERT_EQ(static_cast<size_t>((6 + 5 + 7) * 6), draws.size());
    // The depth falls across the whole plan and does not start over for each level or material.
    for (size_t i = 1; i < draws.size(); ++i)
        EXPECT_LT(draws[i].depth, draws[i - 1].depth) << i;
    EXPECT_EQ(0.99998474f, draws[0].depth);
    for (const CubeFaceDraw& draw : draws)
    {
        if (draw.material != kCubeBlurMaterial)
            continue;
        // Each level blurs the one above it, in the other texture.
        EXPECT_EQ(static_cast<float>(draw.targetLevel - 1), draw.sourceLevel);
        // Level 3, for example, is drawn into B from level 2 of A, with a texel of 1 / (128 >> 3)
        // = 1/16.
        EXPECT_EQ(draw.targetLevel % 2 == 1 ? kCubeTextureA : kCubeTextureB, draw.source);
        EXPECT_FLOAT_EQ(1.0f / static_cast<float>(128 >> draw.targetLevel), draw.texel);
    }
    // Both cubes are sampled with point filtering during the work and are set to trilinear at its
    // end.
    EXPECT_EQ((std::vector<int>{kTextureFilterPoint, kTextureFilterTrilinear}), FilterChanges(steps, kCubeTextureA));
    EXPECT_EQ((std::vector<int>{kTextureFilterPoint, kTextureFilterTrilinear}), FilterChanges(steps, kCubeTextureB));
}

TEST(CubemapConvolution, AWidth2CubeBlursLevel1AndRemapsItAtTheLastDetail)
{
    // A width of 2 has only levels 0 and 1, so the first step blurs level 1 and nothing else.
    const std::vector<CubeOperationStep> first = PlanCubemapConvolve(2, false, kAllFaces, 1, 1, false);
    std::vector<CubeFaceDraw> draws = Draws(first);
    EXPECT_EQ((std::vector<int>{1}), LevelsOf(draws, kCubeBlurMaterial, kCubeTextureB));
    EXPECT_EQ((std::vector<int>{1}), LevelsOf(draws, kCubeCopyMaterial, kCubeTextureA)) << "copied back into A";
    // Only the last change matters here, as it decides how A is filtered from now on.
    EXPECT_EQ(kTextureFilterTrilinear, FilterChanges(first, kCubeTextureA).back());

    const std::vector<CubeOperationStep> second = PlanCubemapConvolve(2, false, kAllFaces, 2, kUnlimited, true);
    draws = Draws(second);
    // Levels from 2 on are the second step's to blur, and this cube has none. The step still
    // copies into B and remaps.
    EXPECT_TRUE(LevelsOf(draws, kCubeBlurMaterial, kCubeTextureA).empty());
    EXPECT_TRUE(LevelsOf(draws, kCubeBlurMaterial, kCubeTextureB).empty());
    EXPECT_EQ((std::vector<int>{0, 1}), LevelsOf(draws, kCubeCopyMaterial, kCubeTextureB));
    // An ASSERT, because the next check takes the last draw, which must exist and be the remap.
    ASSERT_EQ((std::vector<int>{1}), LevelsOf(draws, kCubeCopyMaterial, kCubeTextureA));
    // Level 1 is the last level of this cube, and the last level samples at 7 whatever the width,
    // as the table of expected values below also shows for 128 and 16.
    EXPECT_EQ(7.0f, draws.back().sourceLevel);
}

TEST(CubemapConvolution, AFaceMaskWithoutFace5LeavesPointFiltering)
{
    const std::vector<CubeOperationStep> finishing = PlanCubemapConvolve(16, false, 0x1F, 2, kUnlimited, true);
    // The return to trilinear is tied to face 5. A mask without it, such as 0x1F for faces 0 to 4,
    // leaves the cube on point filtering, so work spread over several calls has to include face 5
    // at the end.
    EXPECT_EQ((std::vector<int>{kTextureFilterPoint}), FilterChanges(finishing, kCubeTextureA));
    // The same holds for the first step, which copies its result back and does not remap.
    const std::vector<CubeOperationStep> copying = PlanCubemapConvolve(2, false, 0x1F, 1, 1, false);
    EXPECT_EQ((std::vector<int>{kTextureFilterPoint}), FilterChanges(copying, kCubeTextureA));
    for (const CubeFaceDraw& draw : Draws(finishing))
        EXPECT_NE(5, draw.face);
}

TEST(CubemapConvolution, TheRemapSamplesTheseLevelsOfDetail)
{
    struct Case
    {
        int width;
        std::vector<float> expected;
    };
    // Entries start at level 1, since level 0 is not remapped. Width 16 has four of them, for the
    // sizes 8, 4, 2 and 1, and the final one is 7 for both widths.
    const Case cases[] = {
        {128, {2.7278f, 4.2218f, 5.1223f, 5.7278f, 6.2074f, 6.5871f, 7.0f}},
        {16, {1.0f, 2.4142f, 3.299f, 7.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Level n is at index n - 1 in the list, so for width 16 level 2 is checked against
        // 2.4142.
        for (size_t level = 1; level <= c.expected.size(); ++level)
            EXPECT_NEAR(c.expected[level - 1], CubemapRemapLevelOfDetail(c.width, static_cast<int>(level)), 1e-3f)
                << level;
    }
}

TEST(CubemapConvolution, ACubeBlurredIntoItselfCopiesNothingBack)
{
    // The second argument says that source and target are the same cube. Only the blur of one
    // level on six faces remains, where the width 2 cube above also needed a copy back into A.
    const std::vector<CubeFaceDraw> draws = Draws(PlanCubemapConvolve(8, true, kAllFaces, 1, 1, false));
    EXPECT_TRUE(LevelsOf(draws, kCubeCopyMaterial, kCubeTextureA).empty());
    EXPECT_EQ(6u, draws.size());
}
}  // namespace

namespace
{
// A face quad drawn into a cube render texture on the recording device.
class CubeFaceQuadTest : public CommandBufferTest
{
protected:
    CubeFaceQuadTest()
    {
        m_Cube = ProduceObject<RenderTexture>();
        m_Cube->SetWidth(16);
        m_Cube->SetHeight(16);
        // The dimension is set before AwakeFromLoad, like the sizes, so that the texture is set up
        // as a cube.
        m_Cube->SetDimension(kTextureDimensionCube);
        m_Cube->AwakeFromLoad(4);
    }
    ~CubeFaceQuadTest() override
    {
        // The test changes the global capabilities, so the copy taken at the start goes back here,
        // even if an ASSERT ended the test early.
        GetDeviceCaps() = m_SavedCaps;
        // The quad may leave the cube as the active target, so it is unbound before it is
        // destroyed.
        RenderTexture::SetActive(nullptr);
        DestroySingleObject(m_Cube);
    }

    // Copied while the fixture is built, before a test can change anything.
    DeviceCaps m_SavedCaps = GetDeviceCaps();
    RenderTexture* m_Cube = nullptr;
};
} // namespace

// Some drivers show stale tiles unless a target is cleared whole before it
// is drawn into: either capability asks for that colour-only clear.
TEST_F(CubeFaceQuadTest, AFullClearPrecedesTheQuadOnlyWhenTheDeviceAsksForIt)
{
    struct Case
    {
        bool onTargetSwitch;
        bool ofDiscardedTarget;
        bool cleared;
    };
    // All four combinations: either capability alone is enough for the clear, and both together
    // still mean one expected result.
    for (const Case& row : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                            Case{true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << row.onTargetSwitch << row.ofDiscardedTarget);
        GetDeviceCaps().needsFullClearOnTargetSwitch = row.onTargetSwitch;
        GetDeviceCaps().needsFullClearOfDiscardedTarget = row.ofDiscardedTarget;
        TakeCalls();
        // A new state for each row, so that nothing remembered from the previous quad affects this
        // one.
        CubeFaceDrawState state;
        state.device = &m_Device;
        DrawCubeFaceQuad(m_Device, state, *m_Cube, 0, 3, kCubeQuadFirstDepth);
        const std::vector<std::string> calls = TakeCalls();
        const auto clear = std::find(calls.begin(), calls.end(), "Clear");
        ASSERT_EQ(row.cleared, clear != calls.end());
        // Without a clear the recorded values are left over from an earlier row or from the start,
        // so they say nothing about this one.
        if (!row.cleared)
            continue;
        // The clear acts on the bound target. Issued before the switch, it would wipe the previous
        // target and leave the new one as it was.
        EXPECT_LT(std::find(calls.begin(), calls.end(), "SetRenderTargets"), clear);
        // Only color is asked for, so the depth of 1 and stencil of 0 checked below are passed
        // along without those buffers being cleared.
        EXPECT_EQ(static_cast<uint32_t>(kGfxClearColor), m_Device.clearFlags);
        EXPECT_EQ((std::vector<float>{1, 0, 0, 0}), std::vector<float>(m_Device.clearColor, m_Device.clearColor + 4));
        EXPECT_EQ(1.0f, m_Device.clearDepth);
        EXPECT_EQ(0, m_Device.clearStencil);
    }
}
