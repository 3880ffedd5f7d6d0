// The built-in time and colour-space vectors written into the device's table.
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPlayerValues.h"

namespace
{
// Computes the time and colour-space vectors from the player's values and writes them by name into
// the device's built-in table. Nothing is kept between calls, so the table holds the values of the
// last update until the next one. Without a graphics device the update does nothing.
constexpr float kPi = 3.1415927f;
constexpr float kMinDeltaTime = 0.005f;
constexpr float kMaxDeltaTime = 0.2f;
constexpr int kGammaColorSpace = 0;
constexpr int kLinearColorSpace = 1;

struct ColorSpaceRow
{
    const char* name;
    Vector4f notLinear;
    Vector4f linear;
};
constexpr float kDielectricGamma = 0.220922261f;
constexpr float kDielectricLinear = 0.0400020517f;
// The linear rows are not a plain scaling of the others: grey and double keep their fourth
// component, while the dielectric row's fourth is one minus the first three, about 0.78 or 0.96.
const ColorSpaceRow kColorSpaceRows[] = {
    {"moxel_ColorSpaceGrey", {0.5f, 0.5f, 0.5f, 0.5f}, {0.214041144f, 0.214041144f, 0.214041144f, 0.5f}},
    {"moxel_ColorSpaceDouble", {2.0f, 2.0f, 2.0f, 2.0f}, {4.59479380f, 4.59479380f, 4.59479380f, 2.0f}},
    {"moxel_ColorSpaceDielectricSpec",
     {kDielectricGamma, kDielectricGamma, kDielectricGamma, 1.0f - kDielectricGamma},
     {kDielectricLinear, kDielectricLinear, kDielectricLinear, 1.0f - kDielectricLinear}},
    {"moxel_ColorSpaceLuminance", {0.22f, 0.707f, 0.071f, 0.0f}, {0.0396819152f, 0.458021790f, 0.00609653955f, 1.0f}},
};
const Vector4f kLightGammaConstsGamma(0.579373181f, 0.0217741616f, 97.0058670f, 0.600247920f);
const Vector4f kLightGammaConstsOther(0.785398185f, 0.159154937f, 8.0f, 0.797884524f);

void SetBuiltinVector(BuiltinShaderValues& values, const char* name, const Vector4f& value)
{
    // A name the built-in table does not know is skipped, so the index is used only after a
    // successful lookup.
    int index = -1;
    if (FindBuiltinVector(name, &index))
        values.vectors[index] = value;
}
}  // namespace

void UpdateBuiltinTimeValues(float time)
{
    if (!IsGfxDevice())
        return;
    BuiltinShaderValues& values = GetGfxDevice().GetBuiltinParamValues();
    const ShaderPlayerValues player = GetShaderPlayerValues();
    const float t = time < 0.0f ? player.time : time;
    // The lower bound keeps the reciprocals below finite: a paused frame with a delta of 0 gives
    // 0.005 and 1/dt = 200, and a one-second hitch gives 0.2 and 5.
    const float dt = std::clamp(player.deltaTime, kMinDeltaTime, kMaxDeltaTime);
    const float sdt = std::clamp(player.smoothDeltaTime, kMinDeltaTime, kMaxDeltaTime);
    SetBuiltinVector(values, "_Time", Vector4f(t * 0.05f, t, 2.0f * t, 3.0f * t));
    SetBuiltinVector(values, "_SinTime",
                     Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetBuiltinVector(values, "_CosTime",
                     Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Each multiple is wrapped after the multiplication; for t = 2 the components are 2, about
    // 0.86, 2.86 and 1.72.
    SetBuiltinVector(
        values, "_PiTime",
        Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    SetBuiltinVector(values, "moxel_DeltaTime", Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));
    const bool linear = player.activeColorSpace == kLinearColorSpace;
    for (const ColorSpaceRow& row : kColorSpaceRows)
        SetBuiltinVector(values, row.name, linear ? row.linear : row.notLinear);
    // This tests for gamma where the rows above test for linear, so the two choices are
    // independent.
    SetBuiltinVector(values, "moxel_LightGammaCorrectionConsts",
                     player.activeColorSpace == kGammaColorSpace ? kLightGammaConstsGamma : kLightGammaConstsOther);
}
