// The device set-up of forward lighting from selected lights: the base
// pass's main light and four vertex lights, one additive pass's light, the
// fixed-function lights, and a light's scissor rectangle.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Rect.h"

struct ObjectLightBlock;
struct VisibleLight;
struct ShaderPassContext;
class GfxDevice;
class Light;

void SetupForwardBaseLights(const ObjectLightBlock& block, ShaderPassContext& context);
void SetupForwardAddLight(const Light& light, float fade, ShaderPassContext& context);
void SetupVertexLights(int count, const VisibleLight* const* lights);

// The light's screen rectangle (0..1 of the viewport) as the device's scissor
// rectangle; bit 0 of the flags: the rectangle is relative to the viewport's
// own origin already.
void SetLightScissorRect(const Rectf& screenRect, const RectInt& viewport, int flags, GfxDevice& device);
void RestoreScissor(bool enabled, const RectInt& rect, GfxDevice& device);
