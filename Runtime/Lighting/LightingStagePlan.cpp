// The deferred lighting stage's per-light decisions.
#include "Runtime/Lighting/LightingStagePlan.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"

namespace
{
// Decides how a deferred light is drawn and leaves the drawing to the caller. PlanLightDraw
// settles quad or volume mesh first, since marking, culling and the depth test follow from it. The
// marking state inverts the volume bit, and a marked light's pass tests that bit and zeroes it, so
// the marking draw must come first.
constexpr uint8_t kAllBits = 0xFF;
constexpr uint8_t kRealtimeReadMask = kStencilBitNonBackground | kStencilBitRealtimeLit;

// The operations run pass, fail, depth fail and share one integer type, so a swapped pair still
// compiles.
void SetBothFaces(GfxStencilStateDesc& desc, uint8_t func, uint8_t pass, uint8_t fail, uint8_t depthFail)
{
    desc.stencilFuncFront = desc.stencilFuncBack = func;
    desc.stencilPassOpFront = desc.stencilPassOpBack = pass;
    desc.stencilFailOpFront = desc.stencilFailOpBack = fail;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = depthFail;
}

bool IsLocalVolumeLight(int type) { return type == kLightSpot || type == kLightPoint; }
}  // namespace

GfxStencilStateDesc NoStencilDesc()
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 0;
    desc.readMask = kAllBits;
    desc.writeMask = kAllBits;
    SetBothFaces(desc, kCompareAlways, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep);
    return desc;
}

GfxStencilStateDesc BasePassStencilDesc()
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = kAllBits;
    desc.writeMask = kStencilBasePassWriteMask;
    SetBothFaces(desc, kCompareAlways, kStencilOpReplace, kStencilOpKeep, kStencilOpKeep);
    return desc;
}

// Only a depth failure writes. With both faces drawn under a less-equal test, a surface inside the
// volume hides just the back face and flips the bit once; one in front hides both and flips it
// back; one behind flips nothing.
GfxStencilStateDesc VolumeMarkingStencilDesc(uint8_t layerMask)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = kAllBits;
    desc.writeMask = kStencilBitLightVolume;
    SetBothFaces(desc, layerMask != 0 ? kCompareNotEqual : kCompareAlways, kStencilOpKeep, kStencilOpKeep,
                 kStencilOpInvert);
    return desc;
}

int VolumeMarkingStencilRef(uint8_t layerMask) { return layerMask | kStencilBitNonBackground | kStencilBitRealtimeLit; }

LightDrawPlan PlanLightDraw(const VisibleLight& light, const LayerStencilMap& map, bool volumeMeshMissing)
{
    LightDrawPlan plan;
    plan.bakeMode = light.bakeState;
    MOXEL_ASSERT_MSG(plan.bakeMode >= kLightBakeRealtime && plan.bakeMode <= kLightBakeBaked,
                     "a light's bake state is realtime, mixed or baked");
    const bool local = IsLocalVolumeLight(light.type);
    // A volume cut by both planes loses front faces at the near one and back faces at the far one,
    // so neither set would cover it.
    plan.asQuad = (light.crossesNearPlane && light.crossesFarPlane) || light.type == kLightDirectional ||
                  (local && volumeMeshMissing);
    // Marking relies on both faces being drawn whole, so a clip plane through the volume rules it
    // out.
    plan.markVolume = plan.bakeMode == kLightBakeRealtime && local && !plan.asQuad && !light.crossesNearPlane &&
                      !light.crossesFarPlane;
    plan.layerMask = GetLightStencilMask(light.cullingMask, map);

    int references[kMaxLightPasses] = {0, 0};
    switch (plan.bakeMode)
    {
        case kLightBakeMixed:
            references[0] = kStencilBitRealtimeLit;
            break;
        case kLightBakeBaked:
            plan.passCount = 2;
            references[0] = kStencilBitRealtimeLit;
            break;
        default:
            break;
    }
    // A camera inside the volume sees only its back faces.
    const bool insideVolume = local && !plan.asQuad && light.crossesNearPlane && !light.crossesFarPlane;
    const uint8_t baseRead = plan.bakeMode == kLightBakeMixed ? kRealtimeReadMask : kStencilBitNonBackground;
    for (int i = 0; i < plan.passCount; ++i)
    {
        LightPassPlan& pass = plan.passes[i];
        pass.secondBakedPass = plan.bakeMode == kLightBakeBaked && i == 1;
        pass.stencilRef = kStencilBitNonBackground + references[i];
        GfxStencilStateDesc& desc = pass.stencil;
        desc.stencilEnable = 1;
        // The layer bits are read but left out of the reference, so a pixel carrying a left-out
        // layer's bit compares unequal and stays unlit.
        desc.readMask = static_cast<uint8_t>(baseRead | plan.layerMask);
        desc.writeMask = kAllBits;
        SetBothFaces(desc, kCompareEqual, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep);
        if (plan.markVolume)
        {
            desc.readMask |= kStencilBitLightVolume;
            pass.stencilRef |= kStencilBitLightVolume;
            desc.writeMask = kStencilBitLightVolume;
            // Zeroing on every outcome clears the mark for the next light, and the narrow write
            // mask spares the other bits.
            SetBothFaces(desc, kCompareEqual, kStencilOpZero, kStencilOpZero, kStencilOpZero);
        }
        // The screen quad winds clockwise on screen: it is never culled.
        pass.cullMode = plan.asQuad ? kCullOff : (insideVolume ? kCullFront : kCullBack);
        pass.depthFunc = insideVolume ? kCompareGreater : kCompareLessEqual;
    }
    return plan;
}

// With the main light at 0 and lights 1 and 3 on screen the order is 1, 3, 0; a capacity of 2
// leaves 1, 3, dropping the main light.
int CollectLightDrawOrder(const VisibleLightSet& lights, int* indices, int capacity)
{
    const int total = static_cast<int>(lights.lights.size());
    int count = 0;
    const int first = lights.hasMainLight ? 1 : 0;
    for (int i = first; i < total && count < capacity; ++i)
        if ((lights.lights[i].flags & kVisibleLightOnScreen) != 0)
            indices[count++] = i;
    if (lights.hasMainLight && total > 0 && count < capacity)
        indices[count++] = 0;
    return count;
}

int LightingStageShadowType(int qualityShadows, int lightShadowType)
{
    constexpr int kHardShadowsOnly = 1;
    if (qualityShadows == kHardShadowsOnly && lightShadowType != kLightShadowsNone)
        return kHardShadowsOnly;
    return lightShadowType;
}

// The fade's z and w go to the shadow data in the first pass and to the lightmap fade in the
// second. A strength of 0.8 gives a shadow x of 0.2.
LightPassFades ComputeLightPassFades(const Vector4f& fade, float shadowStrength, bool secondBakedPass)
{
    LightPassFades fades;
    if (!secondBakedPass)
    {
        fades.lightmapFade = Vector4f(fade.x, fade.y, 0.0f, 0.0f);
        fades.shadowData = Vector4f(1.0f - shadowStrength, fade.y, fade.z, fade.w);
    }
    else
    {
        fades.lightmapFade = fade;
        fades.shadowData = Vector4f(1.0f - shadowStrength, fade.y, 0.0f, 0.0f);
    }
    return fades;
}
