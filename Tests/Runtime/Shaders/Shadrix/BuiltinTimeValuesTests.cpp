// The built-in time and colour-space vectors: clamped delta times, the
// values at time 0 and the columns each colour space takes.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPlayerValues.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"

namespace
{
// Held in a global because the source is installed as a plain function, which has no fixture to
// read from. It returns a copy, so a test changes a field and then calls the update.
ShaderPlayerValues g_Player;
ShaderPlayerValues ReadTestPlayer() { return g_Player; }

class BuiltinTimeValuesTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // Starts from default values, so nothing a former test set carries over.
        g_Player = ShaderPlayerValues();
        SetShaderPlayerValuesSource(&ReadTestPlayer);
    }
    void TearDown() override
    {
        SetShaderPlayerValuesSource(nullptr);
        ShaderDeviceTest::TearDown();
    }
    // Looks up the vector's index by name and reads the value from the current device. An unknown
    // name fails the test and gives -1 in each component, instead of indexing the array with -1.
    Vector4f Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &index)) << name;
        return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().vectors[index] : Vector4f(-1, -1, -1, -1);
    }
};

// Compares by component with gtest's float tolerance, and `what` names the vector in a failure.
void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << what;
}
}  // namespace

TEST_F(BuiltinTimeValuesTest, DeltaTimesAreClampedBeforeTheirInverses)
{
    struct Case
    {
        float delta;
        Vector4f expected;
    };
    // The delta is limited to 0.005 to 0.2 before it is inverted. So 0 becomes 0.005 and 1 / 0.005
    // = 200 without a division by zero, 1 becomes 0.2 with inverse 5, and 0.05 passes unchanged
    // with inverse 20.
    const Case cases[] = {{0.0f, {0.005f, 200.0f, 0.005f, 200.0f}},
                          {1.0f, {0.2f, 5.0f, 0.2f, 5.0f}},
                          {0.05f, {0.05f, 20.0f, 0.05f, 20.0f}}};
    for (const Case& c : cases)
    {
        g_Player.deltaTime = c.delta;
        g_Player.smoothDeltaTime = c.delta;
        UpdateBuiltinTimeValues(-1.0f);
        ExpectVector(c.expected, Builtin("moxel_DeltaTime"), "delta time");
    }
}

TEST_F(BuiltinTimeValuesTest, TimeZeroAndANegativeArgumentTakeTheClock)
{
    // The clock is set to 8 so that the zeros below prove an argument of 0 is used as a time in
    // its own right. Only the negative argument reads the clock.
    g_Player.time = 8.0f;
    UpdateBuiltinTimeValues(0.0f);
    ExpectVector(Vector4f(0, 0, 0, 0), Builtin("_Time"), "_Time at 0");
    ExpectVector(Vector4f(0, 0, 0, 0), Builtin("_SinTime"), "_SinTime at 0");
    ExpectVector(Vector4f(1, 1, 1, 1), Builtin("_CosTime"), "_CosTime at 0");
    ExpectVector(Vector4f(0, 0, 0, 0), Builtin("_PiTime"), "_PiTime at 0");
    UpdateBuiltinTimeValues(-1.0f);
    // The factors are 1/20, 1, 2 and 3, so 8 gives 0.4, 8, 16 and 24.
    ExpectVector(Vector4f(0.4f, 8, 16, 24), Builtin("_Time"), "_Time from the clock");
    // The sines are taken at 1/8, 1/4, 1/2 and all of the time.
    ExpectVector(Vector4f(std::sin(1.0f), std::sin(2.0f), std::sin(4.0f), std::sin(8.0f)), Builtin("_SinTime"),
                 "_SinTime from the clock");
    // One to four times the clock, each wrapped at pi.
    ExpectVector(Vector4f(std::fmod(8.0f, 3.1415927f), std::fmod(16.0f, 3.1415927f), std::fmod(24.0f, 3.1415927f),
                          std::fmod(32.0f, 3.1415927f)),
                 Builtin("_PiTime"), "_PiTime from the clock");
}

TEST_F(BuiltinTimeValuesTest, ColorSpacesPickTheirColumns)
{
    struct Case
    {
        int colorSpace;
        float grey;
        float doubled;
        float luminanceW;
        float gammaConstX;
    };
    // The value -1 shares its grey, double and luminance columns with 0, but its light gamma
    // constant with 1. The two choices are therefore made separately and cannot be merged into one
    // test.
    const Case cases[] = {{0, 0.5f, 2.0f, 0.0f, 0.579373181f},
                          {1, 0.214041144f, 4.59479380f, 1.0f, 0.785398185f},
                          {-1, 0.5f, 2.0f, 0.0f, 0.785398185f}};
    for (const Case& c : cases)
    {
        g_Player.activeColorSpace = c.colorSpace;
        UpdateBuiltinTimeValues(-1.0f);
        EXPECT_FLOAT_EQ(c.grey, Builtin("moxel_ColorSpaceGrey").x) << c.colorSpace;
        EXPECT_FLOAT_EQ(0.5f, Builtin("moxel_ColorSpaceGrey").w) << c.colorSpace;
        EXPECT_FLOAT_EQ(c.doubled, Builtin("moxel_ColorSpaceDouble").y) << c.colorSpace;
        EXPECT_FLOAT_EQ(c.luminanceW, Builtin("moxel_ColorSpaceLuminance").w) << c.colorSpace;
        EXPECT_FLOAT_EQ(c.gammaConstX, Builtin("moxel_LightGammaCorrectionConsts").x) << c.colorSpace;
        const Vector4f dielectric = Builtin("moxel_ColorSpaceDielectricSpec");
        // Whatever the colour space, w must stay one minus the reflectance in x.
        EXPECT_FLOAT_EQ(1.0f - dielectric.x, dielectric.w) << c.colorSpace;
    }
}
