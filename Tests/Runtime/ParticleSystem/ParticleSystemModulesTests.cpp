// The stored forms of the modules whose settings a system keeps for later
// operations: the clamps each read ends with and the shape module's upgrade
// of the first layout.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"
#include "Runtime/ParticleSystem/Modules/LookModules.h"
#include "Runtime/ParticleSystem/Modules/MotionModules.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Fills a module with values outside their ranges, converts it through its stored form into a
// fresh module, and checks what the read made of them. A float that is not finite becomes the
// field's default first, and only then does the range clamp apply. The last argument of Convert
// picks the byte order, and the tests use both. The shape module also has an older layout, which a
// struct defined here writes so that the upgrade can be tested.
constexpr float kModuleNaN = std::numeric_limits<float>::quiet_NaN();

// A shape module of the first layout (no class version).
struct StoredShape
{
    // Type 4 is a cone, the shape the upgrade applies to. The other numbers each break a rule of
    // the read: the radius is below 0.01, the angle above 90, the arc is NaN and the placement
    // mode is above 2.
    int32_t type = 4;
    float radius = 0.0f;
    float angle = 100.0f;
    float arc = kModuleNaN;
    int32_t placementMode = 7;
    bool randomDirection = false;
    // Gives the struct the type name of the real module, so its stored data presents itself as a
    // ShapeModule.
    static const char* GetTypeString() { return "ShapeModule"; }
    // Sets no class version, and that is what marks the data as the first layout. The field names
    // must stay those of the real module, since TRANSFER stores each value under its member's
    // name.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(type);
        TRANSFER(radius);
        TRANSFER(angle);
        TRANSFER(arc);
        TRANSFER(placementMode);
        TRANSFER(randomDirection);
        transfer.Align();
    }
};

TEST(ShapeModule, AFirstLayoutConeScattersItsDirectionsAndValuesAreClamped)
{
    StoredShape stored;
    ShapeModule read;
    Convert(stored, read, false);
    // False was stored, so the true comes from the upgrade alone.
    EXPECT_TRUE(read.randomDirection);
    EXPECT_FLOAT_EQ(0.01f, read.radius);
    EXPECT_FLOAT_EQ(90.0f, read.angle);
    EXPECT_FLOAT_EQ(360.0f, read.arc) << "NaN reads as the default";
    EXPECT_EQ(2, read.placementMode);

    // The same old layout, now with a type past the last one. It is clamped to the highest type,
    // and as that is no cone the direction switch stays as stored.
    stored.type = 20;
    ShapeModule box;
    Convert(stored, box, true);
    EXPECT_EQ(ShapeModule::kMaxShapeType, box.type);
    EXPECT_FALSE(box.randomDirection) << "only cones are upgraded";

    // Written by the real module, so it carries the current version. It is a cone as well, which
    // shows that the version and not the shape alone decides about the upgrade.
    ShapeModule current;
    current.type = ShapeModule::kConeType;
    ShapeModule again;
    Convert(current, again, false);
    EXPECT_FALSE(again.randomDirection) << "the second layout keeps what it stores";
}

// Values that are not finite read as the field's default, then the clamp.
TEST(ShapeModule, SizesThatAreNotFiniteReadAsTheirDefaults)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct
    {
        // A pointer to member lets one loop check any float field of the module. Minus infinity
        // for the radius reads as 1, while -5 reads as 0.01: were the clamp first, both would end
        // at 0.01. For the arc, infinity and 400 both give 360, one as the default and the other
        // as the upper limit.
        float ShapeModule::*field;
        float stored;
        float read;
    } cases[] = {
        {&ShapeModule::radius, kInfinity, 1.0f},  {&ShapeModule::radius, -kInfinity, 1.0f},
        {&ShapeModule::radius, -5.0f, 0.01f},     {&ShapeModule::angle, kModuleNaN, 25.0f},
        {&ShapeModule::angle, kInfinity, 25.0f},  {&ShapeModule::length, kModuleNaN, 5.0f},
        {&ShapeModule::length, -kInfinity, 5.0f}, {&ShapeModule::boxX, kInfinity, 1.0f},
        {&ShapeModule::boxY, kModuleNaN, 1.0f},   {&ShapeModule::boxZ, -kInfinity, 1.0f},
        {&ShapeModule::boxZ, -2.0f, 0.0f},        {&ShapeModule::arc, kInfinity, 360.0f},
        {&ShapeModule::arc, 400.0f, 360.0f},
    };
    for (const auto& c : cases)
    {
        // Starts from a new module in each row, so just one field holds a bad value.
        ShapeModule stored;
        stored.*c.field = c.stored;
        ShapeModule read;
        Convert(stored, read, false);
        EXPECT_FLOAT_EQ(c.read, read.*c.field) << c.stored;
    }
}

TEST(ClampVelocityModule, DampenIsAShareAndLimitsAreNotNegative)
{
    ClampVelocityModule stored;
    stored.dampen = 2.0f;
    stored.magnitude.scalar = -3.0f;
    stored.x.scalar = 4.0f;
    ClampVelocityModule read;
    Convert(stored, read, true);
    EXPECT_FLOAT_EQ(1.0f, read.dampen);
    EXPECT_FLOAT_EQ(0.0f, read.magnitude.scalar);
    EXPECT_FLOAT_EQ(4.0f, read.x.scalar);
    // Evaluating has to give 4 as well, although only the scalar was set on the stored side and
    // nothing was baked there.
    EXPECT_FLOAT_EQ(4.0f, read.x.Evaluate(0.5f, 0.5f));
}

// A range from 5 to 5 comes back 0.001 wide. Colour and size lower the start to 4.999 and keep the
// end; rotation keeps the start and raises the end to 5.001. The two ways must not be merged into
// one helper that always moves the same end.
TEST(SpeedRange, AnEmptyRangeOpensAtTheEndEachModuleMoves)
{
    ColorBySpeedModule color;
    color.range = Vector2f(5.0f, 5.0f);
    ColorBySpeedModule colorRead;
    Convert(color, colorRead, false);
    EXPECT_FLOAT_EQ(4.999f, colorRead.range.x);
    EXPECT_FLOAT_EQ(5.0f, colorRead.range.y);

    SizeBySpeedModule size;
    size.range = Vector2f(5.0f, 5.0f);
    SizeBySpeedModule sizeRead;
    Convert(size, sizeRead, true);
    EXPECT_FLOAT_EQ(4.999f, sizeRead.range.x);

    RotationBySpeedModule rotation;
    rotation.range = Vector2f(5.0f, 5.0f);
    RotationBySpeedModule rotationRead;
    Convert(rotation, rotationRead, false);
    EXPECT_FLOAT_EQ(5.0f, rotationRead.range.x);
    EXPECT_FLOAT_EQ(5.001f, rotationRead.range.y);
}

TEST(CollisionModule, ReadsItsSettingsWithinTheirRanges)
{
    CollisionModule stored;
    stored.type = CollisionModule::kWorldType;
    stored.quality = 2;
    stored.collisionMessages = true;
    stored.bounce = 3.0f;
    stored.dampen = -1.0f;
    stored.energyLossOnCollision = kModuleNaN;
    stored.particleRadius = 0.0f;
    // Bits 0 and 2, a mask that is neither empty nor full, so a read that fell back to the default
    // of all layers would show.
    stored.collidesWith.m_Bits = 0x5u;
    // Both byte orders have to give the same values, the layer mask included.
    for (bool bigEndian : {false, true})
    {
        CollisionModule read;
        Convert(stored, read, bigEndian);
        EXPECT_EQ(CollisionModule::kWorldType, read.type);
        EXPECT_EQ(2, read.quality);
        EXPECT_TRUE(read.collisionMessages);
        EXPECT_FLOAT_EQ(2.0f, read.bounce);
        EXPECT_FLOAT_EQ(0.0f, read.dampen);
        EXPECT_FLOAT_EQ(0.0f, read.energyLossOnCollision);
        EXPECT_FLOAT_EQ(0.01f, read.particleRadius);
        EXPECT_EQ(0x5u, read.collidesWith.m_Bits);
    }
    EXPECT_EQ(~0u, CollisionModule().collidesWith.m_Bits) << "a new module hits every layer";
    // The cache's cells divide by the voxel size and its probes run along it.
    const struct
    {
        // Zero and negative sizes rise to the smallest one, 0.0001. NaN and infinity take the
        // default of 0.5, and 0.25 is in range and stays.
        float stored, read;
    } voxelSizes[] = {{0.0f, 0.0001f},
                      {-2.0f, 0.0001f},
                      {kModuleNaN, 0.5f},
                      {std::numeric_limits<float>::infinity(), 0.5f},
                      {0.25f, 0.25f}};
    for (const auto& v : voxelSizes)
    {
        // The stored module still has its other bad values from above; only the voxel size changes
        // and is checked here.
        stored.voxelSize = v.stored;
        CollisionModule read;
        Convert(stored, read, false);
        EXPECT_FLOAT_EQ(v.read, read.voxelSize) << v.stored;
    }
}

TEST(UVModule, TheSheetHasWholeTilesAndCyclesAndARowWithinIt)
{
    const struct
    {
        // Cycles drop their fraction, so 2.7 reads as 2 and 1.5 as 1, and NaN reads as 1. The
        // frame scalar is held between 0 and 1.
        int32_t tilesX, tilesY, rowIndex;
        float cycles, frameScalar;
        int32_t readTilesX, readTilesY, readRow;
        float readCycles, readScalar;
    } cases[] = {
        {0, 3, 9, 2.7f, 2.0f, 1, 3, 2, 2.0f, 1.0f},
        {4, 1, 3, 1.5f, -1.0f, 4, 1, 0, 1.0f, 0.0f},
        {2, 2, -1, kModuleNaN, 0.5f, 2, 2, 0, 1.0f, 0.5f},
        // A sheet has no more cells than a texture has texels.
        {65536, 65536, 70000, 1.0f, 1.0f, 1024, 1024, 1023, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        UVModule stored;
        stored.tilesX = c.tilesX;
        stored.tilesY = c.tilesY;
        stored.rowIndex = c.rowIndex;
        stored.cycles = c.cycles;
        stored.frameOverTime.scalar = c.frameScalar;
        // Above the highest animation type in every row, so each read must end at 1.
        stored.animationType = 5;
        UVModule read;
        Convert(stored, read, false);
        EXPECT_EQ(c.readTilesX, read.tilesX);
        EXPECT_EQ(c.readTilesY, read.tilesY);
        // The row is clamped against the tile count after that count was clamped itself. In the
        // last case 65536 rows become 1024, so row 70000 reads as 1023 and not 65535.
        EXPECT_EQ(c.readRow, read.rowIndex);
        EXPECT_FLOAT_EQ(c.readCycles, read.cycles);
        EXPECT_FLOAT_EQ(c.readScalar, read.frameOverTime.scalar);
        EXPECT_EQ(1, read.animationType);
    }
}

TEST(ForceModule, KeepsItsPerFrameSwitchAndItsSpace)
{
    ForceModule stored;
    stored.randomizePerFrame = true;
    stored.inWorldSpace = true;
    // A negative value stays as it is, unlike the speed limit above, where -3 reads as 0. A clamp
    // shared by all curves would break forces that point down an axis.
    stored.z.scalar = -2.0f;
    ForceModule read;
    Convert(stored, read, true);
    EXPECT_TRUE(read.randomizePerFrame);
    EXPECT_TRUE(read.inWorldSpace);
    EXPECT_FLOAT_EQ(-2.0f, read.z.scalar) << "forces may point anywhere";
}
}  // namespace
