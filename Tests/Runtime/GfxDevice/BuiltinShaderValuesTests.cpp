// The value block every device keeps: its defaults and the light set-up.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"

namespace
{
// Compares by component with gtest's few-ULP tolerance, which absorbs rounding in the cosines.
// Next to an expected zero that tolerance is practically nil.
void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* label)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << label;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << label;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << label;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << label;
}

// Only the kind and the cone angle vary, so differences between the cases come from those two. The
// range of 4 reappears squared, as 16, in the attenuation's w.
LightRecord MakeLight(int type, float spotAngle)
{
    LightRecord light;
    light.position[0] = 1.0f;
    light.position[1] = 2.0f;
    light.position[2] = 3.0f;
    light.spotDirection[2] = 1.0f;
    light.color[0] = 0.5f;
    light.color[3] = 1.0f;
    light.range = 4.0f;
    light.quadraticAttenuation = 25.0f;
    light.spotAngle = spotAngle;
    light.type = type;
    return light;
}
}  // namespace

// Checks the defaults straight after construction, before any light has been set up.
TEST(BuiltinShaderValues, NewDeviceHasLightPositionXOneAndBlackLights)
{
    GfxDeviceNull device;
    const BuiltinShaderValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kMaxSupportedVertexLights; ++i)
    {
        ExpectVector({1, 0, 0, 0}, values.vectors[kBuiltinVectorLightPosition0 + i], "position");
        ExpectVector({0, 0, 0, 0}, values.vectors[kBuiltinVectorLightColor0 + i], "colour");
    }
    for (const BuiltinTexEnv& texture : values.textures)
    {
        EXPECT_EQ(0, texture.textureID);
        EXPECT_EQ(5, texture.dimension);
        EXPECT_EQ(-1, texture.propertyIndex);
        EXPECT_EQ(1.0f, texture.scale[0]);
    }
}

// A directional light's position is negated with w = 0 and ignores the view's translation; the
// others are moved, 1 + 10 = 11, with w = 1. Only the spot light gets its own direction, negated
// from (0, 0, 1); the rest keep (0, 0, 1, 0).
TEST(BuiltinShaderValues, LightSetUpByKind)
{
    // A view that moves everything by (10, 0, 0) and mirrors nothing.
    struct Case
    {
        const char* label;
        LightRecord light;
        Vector4f position;
        Vector4f spotDirection;
        Vector4f attenuation;
    };
    // The angle is the full cone in degrees: 90 gives an outer cosine of 45 degrees, about 0.707,
    // and an inner one of 22.5 degrees, about 0.924. The expected y is then 1 / 0.217, roughly
    // 4.61.
    const float outer = std::cos(90.0f / 360.0f * 2.0f * 3.1415927f / 2.0f);
    const float inner = std::cos(90.0f / 360.0f * 2.0f * 3.1415927f / 4.0f);
    const Case cases[] = {
        {"directional", MakeLight(kLightTypeDirectional, 0.0f), {-1, -2, -3, 0}, {0, 0, 1, 0}, {-1, 1, 25, 16}},
        {"point", MakeLight(2, 0.0f), {11, 2, 3, 1}, {0, 0, 1, 0}, {-1, 1, 25, 16}},
        {"spot", MakeLight(0, 90.0f), {11, 2, 3, 1}, {0, 0, -1, 0}, {outer, 1.0f / (inner - outer), 25, 16}},
    };
    for (const Case& c : cases)
    {
        BuiltinShaderValues values;
        InitBuiltinShaderValues(values);
        // The view has to be in place before SetupLightValues, which reads it from the same block
        // to transform the light.
        values.matrices[kBuiltinMatrixView].SetIdentity();
        values.matrices[kBuiltinMatrixView].Get(0, 3) = 10.0f;
        // Uses slot 3 rather than 0, so a set-up that ignored the light index would fail the
        // checks below.
        SetupLightValues(values, 3, c.light);
        ExpectVector({0.5f, 0, 0, 1}, values.vectors[kBuiltinVectorLightColor0 + 3], c.label);
        ExpectVector(c.position, values.vectors[kBuiltinVectorLightPosition0 + 3], c.label);
        ExpectVector(c.spotDirection, values.vectors[kBuiltinVectorSpotDirection0 + 3], c.label);
        ExpectVector(c.attenuation, values.vectors[kBuiltinVectorLightAtten0 + 3], c.label);
    }
}

// The usual y is 1 / (inner - outer), a division by zero when the cosines are equal, so this case
// has to yield 1 instead.
TEST(BuiltinShaderValues, SpotLightWithEqualCosinesGetsAttenuationOne)
{
    BuiltinShaderValues values;
    InitBuiltinShaderValues(values);
    values.matrices[kBuiltinMatrixView].SetIdentity();
    // A vanishing cone: both cosines round to exactly 1.
    SetupLightValues(values, 0, MakeLight(0, 1e-6f));
    EXPECT_EQ(1.0f, values.vectors[kBuiltinVectorLightAtten0].y);
}
