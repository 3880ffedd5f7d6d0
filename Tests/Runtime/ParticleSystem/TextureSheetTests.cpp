// Texture sheets: the module's place on the sheet (whole sheet or one row,
// cycles, a row start exact from the integers), the frames a place shows
// (saturated, the last frame blending into frame 0), the frame rectangles,
// and a drawn system's quads carrying both frames.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleFixture.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"

namespace
{
// Both modes are driven through Apply. On the whole sheet the place is the fraction of cycles ×
// frame: 2 × 0.75 = 1.5 shows 0.5, and 1 × 1 wraps to 0. In one row it is (row + fraction) /
// tilesY: (2 + 0.5) / 4 = 0.625.
TEST(UVModule, PlacesParticlesOnTheSheetOrInOneRow)
{
    const struct
    {
        const char* what;
        int32_t tilesX, tilesY, animationType, rowIndex;
        float cycles, frame, position;
    } cases[] = {
        {"constant 1 with one cycle shows frame 0", 4, 1, 0, 0, 1.0f, 1.0f, 0.0f},
        {"two cycles of 0.75", 4, 1, 0, 0, 2.0f, 0.75f, 0.5f},
        {"row 2 of four at u 0.5", 4, 4, 1, 2, 1.0f, 0.5f, 0.625f},
        {"row 1 of a 5 x 5 sheet starts at 0.2", 5, 5, 1, 1, 1.0f, 0.0f, 0.2f},
        {"the last row's end", 8, 99, 1, 98, 1.0f, 0.999f, (98.0f + 0.999f) / 99.0f},
    };
    ParticleBuffer particles;
    FillParticles(particles, 3);
    for (const auto& c : cases)
    {
        UVModule module;
        module.tilesX = c.tilesX;
        module.tilesY = c.tilesY;
        module.animationType = c.animationType;
        module.rowIndex = c.rowIndex;
        // With random rows off, rowIndex alone picks the row, which makes the expected place
        // exact.
        module.randomRow = false;
        module.cycles = c.cycles;
        module.frameOverTime.scalar = c.frame;
        // The scalar and its baked form are set together, so that both describe the same constant.
        module.frameOverTime.baked = module.frameOverTime.Bake(c.frame);
        // No case expects -1, so a slot that still holds it was not written. Apply gets the range
        // from 1 up to but not including 3, which must leave slot 0 alone.
        float positions[3] = {-1.0f, -1.0f, -1.0f};
        module.Apply(particles, positions, 1, 3);
        EXPECT_EQ(-1.0f, positions[0]) << "outside the range";
        for (int i = 1; i < 3; ++i)
            EXPECT_FLOAT_EQ(c.position, positions[i]) << c.what;
    }
}

// randomRow keeps its default here, and seeing all four rows counts on that default being random.
TEST(UVModule, RandomRowsStayOnTheSheetAndPlayWithinTheirRow)
{
    UVModule module;
    module.tilesX = 3;
    module.tilesY = 4;
    module.animationType = 1;
    module.frameOverTime.scalar = 0.5f;
    module.frameOverTime.baked = module.frameOverTime.Bake(0.5f);
    ParticleBuffer particles;
    FillParticles(particles, 64);
    float positions[64];
    module.Apply(particles, positions, 0, 64);
    bool rowsSeen[4] = {};
    for (float position : positions)
    {
        // Multiplying by tilesY undoes the row division: 0.625 × 4 = 2.5 is row 2, half way along.
        // The two range checks are ASSERTs because the row then indexes rowsSeen.
        const float row = position * 4.0f;
        ASSERT_GE(row, 0.0f);
        ASSERT_LT(row, 4.0f);
        EXPECT_NEAR(0.5f, row - std::floor(row), 1e-5f) << "half way along its row";
        rowsSeen[static_cast<int>(row)] = true;
    }
    // If the picks are even and independent, 64 particles miss one of the four rows only about 4
    // times in 100 million.
    for (bool seen : rowsSeen)
        EXPECT_TRUE(seen) << "64 particles pick every row of four";
}

// The place is clamped to 0..1 and multiplied by the frame count; the whole part is the current
// frame and the rest the blend. 0.9 on 4 x 1 gives 3.6: frame 3, 0.6 of the way to frame 0. NaN
// counts as 0. A place of 7 clamps to 1 and stays on frame 3 with a full blend instead of starting
// a frame 4.
TEST(SheetFrames, SaturateAndWrapAfterTheLastFrame)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float position;
        int tilesX, tilesY;
        // Unsigned, because half of a 65536 x 65536 sheet is frame 2^31, past an int32_t. The
        // frame count itself, 2^32, needs more than 32 bits.
        uint32_t current, next;
        float blend;
    } cases[] = {
        {0.0f, 4, 1, 0, 1, 0.0f},  {0.3f, 4, 1, 1, 2, 0.2f},
        {0.9f, 4, 1, 3, 0, 0.6f},  {0.2f, 5, 5, 5, 6, 0.0f},
        {-3.0f, 4, 1, 0, 1, 0.0f}, {kNaN, 4, 1, 0, 1, 0.0f},
        {7.0f, 4, 1, 3, 0, 1.0f},  {0.5f, 65536, 65536, 0x80000000u, 0x80000001u, 0.0f},
        {0.5f, 1, 1, 0, 0, 0.5f},
    };
    for (const auto& c : cases)
    {
        const SheetFrames frames = GetSheetFrames(c.position, c.tilesX, c.tilesY);
        EXPECT_EQ(c.current, frames.current) << c.position << " on " << c.tilesX << " x " << c.tilesY;
        EXPECT_EQ(c.next, frames.next) << c.position;
        EXPECT_NEAR(c.blend, frames.blend, 1e-5f) << c.position;
    }
}

// Frames count along a row and then down, while v grows upwards. So frame 0 of a 2 x 2 sheet has v
// from 0.5 to 1, and frame 3, in column 1 of the lower row, has v from 0 to 0.5.
TEST(SheetFrames, FramesRunRowMajorFromTheTopLeft)
{
    const struct
    {
        uint32_t frame;
        int tilesX, tilesY;
        SheetFrameRect rect;
    } cases[] = {
        {0, 1, 1, {0.0f, 1.0f, 0.0f, 1.0f}},
        {2, 4, 1, {0.5f, 0.75f, 0.0f, 1.0f}},
        {0, 2, 2, {0.0f, 0.5f, 0.5f, 1.0f}},
        {3, 2, 2, {0.5f, 1.0f, 0.0f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        const SheetFrameRect rect = GetSheetFrameRect(c.frame, c.tilesX, c.tilesY);
        EXPECT_FLOAT_EQ(c.rect.u0, rect.u0) << c.frame;
        EXPECT_FLOAT_EQ(c.rect.u1, rect.u1) << c.frame;
        EXPECT_FLOAT_EQ(c.rect.vBottom, rect.vBottom) << c.frame;
        EXPECT_FLOAT_EQ(c.rect.vTop, rect.vTop) << c.frame;
    }
}

// Adds nothing to ParticleScene; TEST_F uses the class name as the suite name, which gives the
// draw test its own suite.
class TextureSheetDraw : public ParticleScene
{
};

TEST_F(TextureSheetDraw, QuadsCarryTheFrameTheNextFrameAndTheBlend)
{
    MakeCamera();
    Moxel::GameObject* emitter = MakeGameObject(Vector3f(0, 0, 5));
    ParticleSystem* system = AddSystem(*emitter, true);
    system->GetConfig().moveWithTransform = false;
    UVModule& sheet = system->GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 1;
    // Three quarters of the way through its life: 3 of 4 frames, half way to frame 0.
    sheet.frameOverTime.minMaxState = kMinMaxCurve;
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    // Slopes of 1 at both ends make the curve a straight line from 0 to 1, so its value equals the
    // particle's age as a share of its life.
    keys[0].outSlope = keys[1].inSlope = 1.0f;
    sheet.frameOverTime.maxCurve.Assign(keys, keys + 2);
    // Baked after the mode and keys are set, since the baked form is made from them.
    sheet.frameOverTime.baked = sheet.frameOverTime.Bake(1.0f);
    PlaceParticles(*system, {Vector3f(0, 0, 5)});
    // Lifetime is the time left: 0.625 of 5 seconds puts the age at 0.875, and 0.875 × 4 = 3.5
    // means frame 3 blended half way into frame 0. The particle has to be placed before its slot
    // can be written.
    system->GetParticles().lifetime[0] = 5.0f * (1.0f - 0.875f);
    ParticleSystemRenderer* renderer = system->QueryRenderer();
    ASSERT_NE(nullptr, renderer);
    ASSERT_TRUE(renderer->DrawParticles(*system, VertexChannelMap()));
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<ParticleVertex>& vertices = VBO().draws[0].vertices;
    ASSERT_EQ(4u, vertices.size());
    EXPECT_FLOAT_EQ(0.75f, vertices[0].uv[0]) << "frame 3's left edge";
    EXPECT_FLOAT_EQ(1.0f, vertices[1].uv[0]);
    // The second frame travels in the tangent: its u in the first component and the blend in the
    // third.
    EXPECT_FLOAT_EQ(0.0f, vertices[0].tangent[0]) << "the next frame is frame 0";
    EXPECT_FLOAT_EQ(0.25f, vertices[1].tangent[0]);
    EXPECT_NEAR(0.5f, vertices[0].tangent[2], 1e-3f);
}
}  // namespace
