/*
 * Tracks what each texture unit, the active unit and the current program hold, so that binds GL
 * already has can be skipped. BindTextureUnit selects the unit, then its sampler, then its
 * texture, and updates the unit's record along the way. ResetDeviceState overwrites those records
 * with markers and then applies the default states, so later binds compare as changed. Built-in
 * samplers are made on demand and kept in the device state until DeleteBuiltInSamplers.
 */
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Core/LogMessage.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/ContextTableGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/RenderStatesGLES.h"

namespace
{
constexpr int kFilterPoint = 0;
constexpr int kFilterBilinear = 1;
constexpr int kWrapRepeat = 0;
constexpr int kWrapClamp = 1;
// Written by the reset so a reset unit is recognisable in a debugger.
constexpr float kResetUnitFloat = 1000000.0f;
constexpr uint8_t kColorMaterialUnset = 255;
constexpr int kResetLightType = 1;

// Makes the sampler on its first request and returns the stored name from then on. A kind outside
// the table gives 0, GL's name for no sampler object, which leaves the texture's own filter and
// wrap parameters in force.
uint32_t BuiltInSampler(DeviceStateGLES& state, int kind)
{
    if (kind < 0 || kind >= kBuiltInSamplerCount)
        return 0;
    uint32_t& sampler = state.builtInSampler[kind];
    if (sampler == 0)
    {
        const bool bilinear = kind == kSamplerBilinearClamp || kind == kSamplerBilinearRepeat;
        const bool clamp = kind == kSamplerPointClamp || kind == kSamplerBilinearClamp;
        sampler = state.dispatch->CreateSampler(bilinear ? kFilterBilinear : kFilterPoint,
                                                clamp ? kWrapClamp : kWrapRepeat, 0);
    }
    return sampler;
}

void ResetUnits(DeviceStateGLES& state)
{
    // Touches the records alone; nothing is unbound in GL here.
    for (TextureUnitGLES& unit : state.units)
    {
        const Vector4f unset(-1.0f, -1.0f, -1.0f, -1.0f);
        unit.stageValues[0] = unset;
        unit.unitFloat = kResetUnitFloat;
        unit.texture = kGLUnknownName;
        unit.samplerKind = kSamplerNone;
        unit.stageWord0 = -1;
        unit.stageWord1 = -1;
        unit.target = 0;
    }
}
}  // namespace

void SetActiveUnit(DeviceStateGLES& state, int unit)
{
    state.dispatch->SetActiveTextureUnit(unit);
    state.activeUnit = unit;
}

// With a stageCount of 2, binding unit 4 raises it to 5, so units 2 and 3 count as in use though
// this call binds nothing there.
void BindTextureUnit(DeviceStateGLES& state, uint32_t texture, int targetIndex, int unit, int samplerKind)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES)
    {
        LogError("Texture unit out of range");
        return;
    }
    if (state.activeUnit != unit)
        SetActiveUnit(state, unit);
    TextureUnitGLES& record = state.units[unit];
    // Handled before the early return below, so the same texture with a different sampler still
    // gets the new one. Without compute support the record's kind stays untouched.
    if (record.samplerKind != samplerKind && state.dispatch->GetCaps().hasComputeShaders)
    {
        state.dispatch->BindSampler(unit, BuiltInSampler(state, samplerKind));
        record.samplerKind = samplerKind;
    }
    // The unit's record is skipped only when the dispatch's cache agrees: a
    // bind through the dispatch alone (the shell's) leaves the record stale.
    if (unit >= state.stageCount)
        state.stageCount = unit + 1;
    else if (record.texture == texture && state.dispatch->GetStateCache().textureName[unit] == texture)
        return;
    state.dispatch->BindTexture(texture, targetIndex);
    record.texture = texture;
    record.target = targetIndex;
}

void SwitchProgram(DeviceStateGLES& state, uint32_t program, bool usesPatches, int patchVertices)
{
    // The cached program number counts just while the cache is valid; after an invalidation an
    // equal number proves nothing about GL.
    GLDispatchGLES& api = *state.dispatch;
    if (api.GetStateCache().currentProgram != program || !api.GetStateCache().cacheValid)
        api.UseProgram(program, usesPatches);
    // Sent even when the program stays the same, since the patch size can differ between two uses
    // of it.
    if (usesPatches)
        api.SetPatchVertices(patchVertices);
    // Uniform values belong to the program object, so another program does not have the matrices
    // sent to the previous one.
    state.transformDirty |= kTransformDirtyAll;
}

void ResetDeviceState(ContextTableGLES& contexts, DeviceStateGLES& state, bool full)
{
    ResetUnits(state);
    // Matches no unit, so the next BindTextureUnit selects its unit in GL again.
    state.activeUnit = -1;
    state.stageCount = 0;
    state.lightmapStageMask = 0;
    state.lightCount = 0;
    state.constantValues.clear();
    state.currentProgram = nullptr;
    state.currentParameters = nullptr;
    for (int32_t& type : state.lightTypes)
        type = kResetLightType;
    for (Vector4f& color : state.material)
        color = Vector4f(-1.0f, -1.0f, -1.0f, -1.0f);
    state.shininess = -1.0f;
    state.ffColor = Vector4f(-1.0f, -1.0f, -1.0f, -1.0f);
    state.colorMaterialMode = kColorMaterialUnset;
    state.lightingOn = 0;
    state.separateSpecular = 0;
    state.vertexColorBound = true;
    state.alphaTestReference = -1.0f;
    state.stencilReference = -1;
    state.negativeScaleWinding = false;
    // Comes last so that the resets above cannot overwrite what the default states record.
    ApplyDefaultStates(contexts, state, full);
}

void ApplyDefaultStates(ContextTableGLES& contexts, DeviceStateGLES& state, bool full)
{
    if (full)
        state.dispatch->ResetState(contexts.CurrentVertexArray());
    UseDefaultRenderStates(state);
}

void DeleteBuiltInSamplers(DeviceStateGLES& state)
{
    for (uint32_t& sampler : state.builtInSampler)
    {
        // Without a dispatch the names are just forgotten. Zeroing them lets BuiltInSampler create
        // new ones later.
        if (sampler != 0 && state.dispatch != nullptr)
            state.dispatch->DeleteSampler(sampler);
        sampler = 0;
    }
}
