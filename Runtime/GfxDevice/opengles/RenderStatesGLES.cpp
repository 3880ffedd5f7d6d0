/*
 * Moves GL from one render state to another by comparing state objects field by field and sending
 * the differences. DeviceStateGLES holds the objects in force; each setter picks the object that
 * really applies, returns early if nothing changed, records it and then issues the calls. Because
 * the records stand in for GL's own state, any GL change made past these functions makes later
 * comparisons wrong. CreateDefaultRenderStateObjects() has to run first, as the setters substitute
 * its objects.
 */
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GLStateCacheGLES.h"

namespace
{
constexpr uint32_t kAllChannels = 15;
constexpr int kCompareGreater = 5;
constexpr int kCompareAlways = 8;
constexpr float kQuirkAlphaRefLimit = 0.01f;
constexpr uint8_t kFactorZero = 0;
constexpr uint8_t kFactorOne = 1;

// Blending is off for a state that writes the source unchanged.
bool BlendsNothing(const GLBlendStateGLES& blend)
{
    return blend.srcColor == GL_ONE && blend.dstColor == GL_ZERO && blend.srcAlpha == GL_ONE &&
           blend.dstAlpha == GL_ZERO;
}

GfxBlendStateDesc OpaqueBlend(uint32_t writeMask)
{
    GfxBlendStateDesc desc;
    desc.renderTargetWriteMask = writeMask;
    desc.srcBlend = kFactorOne;
    desc.dstBlend = kFactorZero;
    desc.srcBlendAlpha = kFactorOne;
    desc.dstBlendAlpha = kFactorZero;
    desc.blendOp = 0;
    desc.blendOpAlpha = 0;
    desc.alphaTestFunc = 0;
    return desc;
}

void ApplyBlendFactorsAndEquations(GLDispatchGLES& api, const GLBlendStateGLES* old, const GLBlendStateGLES& blend)
{
    // While blending is off, factors and equations are not sent, so GL may still hold those of an
    // older state. Going from blend A to opaque to blend B, the opaque object says nothing about
    // what GL has; wasOff therefore forces both to be sent again.
    const bool wasOff = old == nullptr || BlendsNothing(*old);
    if (BlendsNothing(blend))
    {
        if (!wasOff)
            api.Disable(kGLCapabilityBlend);
        return;
    }
    if (wasOff)
        api.Enable(kGLCapabilityBlend);
    if (wasOff || old->srcColor != blend.srcColor || old->dstColor != blend.dstColor ||
        old->srcAlpha != blend.srcAlpha || old->dstAlpha != blend.dstAlpha)
        api.gl.glBlendFuncSeparate(blend.srcColor, blend.dstColor, blend.srcAlpha, blend.dstAlpha);
    if (!wasOff && old->colorEquation == blend.colorEquation && old->alphaEquation == blend.alphaEquation)
        return;
    // An equation the context lacks makes no call: the previous one stays.
    const DeviceCaps& caps = api.GetCaps();
    if ((blend.equationClass & kGLBlendEquationMinMax) && !caps.hasBlendMinMax)
        return;
    // Advanced equations cover colour and alpha together and are accepted only by glBlendEquation,
    // so the alpha equation is not used here.
    if (blend.equationClass & kGLBlendEquationAdvanced)
    {
        if (caps.hasBlendAdvanced)
            api.gl.glBlendEquation(blend.colorEquation);
    }
    else
        api.gl.glBlendEquationSeparate(blend.colorEquation, blend.alphaEquation);
}
}  // namespace

// Both objects come from the state sets, so they compare equal by address with any later request
// for the same description.
void CreateDefaultRenderStateObjects(DeviceStateGLES& state)
{
    GfxDepthStateDesc noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = 0;
    state.depthStateNoDepthBuffer = state.stateSets.GetDepth(noDepth);
    // Colour writes are kept off by the mask, never by blending.
    state.blendStateNoColorWrites = state.stateSets.GetBlend(OpaqueBlend(0));
}

void UseDefaultRenderStates(DeviceStateGLES& state)
{
    // Only pointers are recorded, so this is correct only while GL really is in these states;
    // otherwise the next setter would skip calls that are needed.
    state.currentDepthState = state.depthStateNoDepthBuffer;
    state.currentBlendState = state.stateSets.GetBlend(OpaqueBlend(kAllChannels));
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 0;
    stencil.readMask = 0xFF;
    stencil.writeMask = 0xFF;
    stencil.stencilFuncFront = kCompareAlways;
    stencil.stencilFuncBack = kCompareAlways;
    state.currentStencilState = state.stateSets.GetStencil(stencil);
    GfxRasterStateDesc raster;
    raster.cullMode = 2;
    raster.depthBias = 0;
    raster.slopeScaledDepthBias = 0.0f;
    state.rasterState = state.stateSets.GetRaster(raster);
}

void SetBlendStateGLES(DeviceStateGLES& state, const GLBlendStateGLES& blend, float alphaRef, bool colorWithoutStorage)
{
    const GLBlendStateGLES* chosen = &blend;
    // Without colour storage only the mask is cleared, and the factors and alpha test stay. A
    // state that already has mask 0 is swapped for the opaque no-write object, which avoids
    // pointless blending. Its alpha test is carried over, because rejected fragments must still
    // not reach depth or stencil.
    if (colorWithoutStorage)
        chosen = state.stateSets.BlendWithWriteMask(blend, 0);
    else if (blend.desc.renderTargetWriteMask == 0)
        chosen = blend.desc.alphaTestFunc == 0
                     ? state.blendStateNoColorWrites
                     : state.stateSets.BlendWithAlphaTest(*state.blendStateNoColorWrites, blend.desc.alphaTestFunc);
    ApplyBlendStateGLES(state, *chosen, alphaRef);
}

void ApplyBlendStateGLES(DeviceStateGLES& state, const GLBlendStateGLES& requested, float alphaRef)
{
    GLDispatchGLES& api = *state.dispatch;
    const DeviceCaps& caps = api.GetCaps();
    const GLBlendStateGLES* blend = &requested;
    // On these GPUs a "greater" test with a reference of 0.01 or less is dropped: 0.005 loses the
    // test, 0.5 keeps it. The swap happens before the comparison below, so the recorded object
    // matches what GL was given.
    if (caps.gles.isPowerVROrAdreno && blend->desc.alphaTestFunc == kCompareGreater && alphaRef <= kQuirkAlphaRefLimit)
        blend = state.stateSets.BlendWithAlphaTest(*blend, 0);

    const GLBlendStateGLES* old = state.currentBlendState;
    // The reference is not part of the blend object, so the same object with a new reference must
    // still go on to the alpha test call.
    if (old == blend && state.alphaTestReference == alphaRef)
        return;
    if (old != blend)
    {
        state.currentBlendState = blend;
        const uint32_t mask = blend->desc.renderTargetWriteMask;
        // Bit 3 is red, bit 2 green, bit 1 blue and bit 0 alpha, so a mask of 14 gives 1, 1, 1, 0
        // and leaves alpha unwritten.
        if (old == nullptr || old->desc.renderTargetWriteMask != mask)
            api.gl.glColorMask((mask >> 3) & 1, (mask >> 2) & 1, (mask >> 1) & 1, mask & 1);
        ApplyBlendFactorsAndEquations(api, old, *blend);
    }
    if (caps.gles.hasQCOMAlphaTest && api.gl.glAlphaFuncQCOM != nullptr &&
        (old == nullptr || old->desc.alphaTestFunc != blend->desc.alphaTestFunc || state.alphaTestReference != alphaRef))
    {
        if (blend->desc.alphaTestFunc != 0)
        {
            api.gl.glAlphaFuncQCOM(blend->alphaTestFunction, alphaRef);
            api.Enable(kGLCapabilityAlphaTestQCOM);
        }
        else
            api.Disable(kGLCapabilityAlphaTestQCOM);
    }
    state.alphaTestReference = alphaRef;
}

void SetDepthStateGLES(DeviceStateGLES& state, const GLDepthStateGLES& requested, bool depthWithoutStorage)
{
    // The substitute has both test and writes off, whatever the caller asked for.
    const GLDepthStateGLES* depth = depthWithoutStorage ? state.depthStateNoDepthBuffer : &requested;
    const GLDepthStateGLES* old = state.currentDepthState;
    if (depth == old)
        return;
    state.currentDepthState = depth;
    GLDispatchGLES& api = *state.dispatch;
    if (old == nullptr || old->depthFunc != depth->depthFunc)
    {
        if (depth->depthFunc != 0)
        {
            // The switch is touched only when leaving function 0, while the function itself is
            // sent on each change. After 4, 0, 4 it is sent again, since each step differs from
            // the last.
            if (old == nullptr || old->depthFunc == 0)
                api.Enable(kGLCapabilityDepthTest);
            api.gl.glDepthFunc(depth->glFunction);
        }
        else
            api.Disable(kGLCapabilityDepthTest);
    }
    if (old == nullptr || old->depthWrite != depth->depthWrite)
        api.gl.glDepthMask(depth->depthWrite);
}

void SetStencilStateGLES(DeviceStateGLES& state, const GLDepthStencilStateGLES& stencil, int reference)
{
    // Comparing addresses is enough because equal descriptions share one object. The address is
    // kept, so the argument must be an element of the state sets and not a local copy.
    if (state.currentStencilState == &stencil && state.stencilReference == reference)
        return;
    state.currentStencilState = &stencil;
    state.dispatch->SetStencil(stencil, reference);
    state.stencilReference = reference;
}

void SetRasterStateGLES(DeviceStateGLES& state, const GfxRasterStateDesc* raster, const RasterOverridesGLES& overrides)
{
    if (raster == nullptr)
        raster = state.rasterState;
    // With no state given and none in force there is nothing to apply the overrides to.
    if (raster == nullptr)
        return;
    if (overrides.depthBias != 0.0f || overrides.slopeDepthBias != 0.0f)
    {
        GfxRasterStateDesc biased = *raster;
        // The sum is cut to an integer toward zero: a bias of 2 with an override of 0.75 gives 2.
        // The slope stays a float and keeps its fraction.
        biased.depthBias = static_cast<int32_t>(static_cast<float>(raster->depthBias) + overrides.depthBias);
        biased.slopeScaledDepthBias = raster->slopeScaledDepthBias + overrides.slopeDepthBias;
        // The local copy ends with this block, so the pointer is moved to the set's lasting
        // element.
        raster = state.stateSets.GetRaster(biased);
    }
    if (overrides.forcedCullMode != kGfxCullNotForced)
    {
        GfxRasterStateDesc forced = *raster;
        forced.cullMode = overrides.forcedCullMode;
        raster = state.stateSets.GetRaster(forced);
    }
    const GfxRasterStateDesc* old = state.rasterState;
    // Overrides are already merged in, so a changed override alone yields a different object and
    // gets past this test.
    if (raster == old)
        return;
    state.rasterState = raster;
    GLDispatchGLES& api = *state.dispatch;
    if (old == nullptr || old->cullMode != raster->cullMode)
        api.SetCullMode(raster->cullMode);
    if (old == nullptr || old->slopeScaledDepthBias != raster->slopeScaledDepthBias ||
        old->depthBias != raster->depthBias)
    {
        // GL takes the slope factor first and the constant units second. The fill offset is
        // switched on if either is nonzero, so 0 and -1 still enables it, and off when both are
        // zero.
        api.gl.glPolygonOffset(raster->slopeScaledDepthBias, static_cast<float>(raster->depthBias));
        if (raster->slopeScaledDepthBias != 0.0f || raster->depthBias != 0)
            api.Enable(kGLCapabilityPolygonOffsetFill);
        else
            api.Disable(kGLCapabilityPolygonOffsetFill);
    }
}
