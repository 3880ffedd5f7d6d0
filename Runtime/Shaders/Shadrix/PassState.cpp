// Pass state: variant selection with retries, state keys and state objects,
// property collection, support checks, and applying it all to the device.
#include "Runtime/Shaders/Shadrix/PassState.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/RenderLoopStencilFlag.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"
#include "Runtime/Support/MurmurHash.h"

namespace Shadrix
{
namespace
{
constexpr uint32_t kStateKeySeed = 0x9747B28Cu;
// A variant failure restarts the selection this many times.
constexpr int kSelectionRetries = 9;
constexpr int kCompareAlways = 8;
// These upper bounds are applied before values are narrowed to small integers. A property value of
// 300 used as a blend factor becomes 10, where a plain narrowing to eight bits would give 44.
constexpr int kMaxColorMask = 15;
constexpr int kMaxBlendFactor = 10;
constexpr int kMaxBlendOp = 35;
constexpr int kMaxCompare = 8;
constexpr int kMaxCull = 2;
constexpr int kMaxStencilOp = 7;
constexpr uint32_t kByteMask = 0xFF;
constexpr int kCullOff = 0;
constexpr int kCullFront = 1;

FloatValue Constant(float value) { return FloatValue{value, -1}; }

VectorValue ConstantVector(float x, float y, float z, float w)
{
    VectorValue vector;
    const float components[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i)
        vector.components[i] = Constant(components[i]);
    return vector;
}

// Literal values carry -1 and fail this test, as do ids above 0x3FFFFFFF. CollectStateProperties
// skips both, so such ids take no part in the state key.
bool IsOrdinaryName(int nameID) { return nameID >= 0 && nameID <= 0x3FFFFFFF; }

// A group is default only if its four values are literals. A named property that happens to hold 8
// or 0 does not count, since its value can change between draws.
bool IsDefaultStencilGroup(const FloatValue* group)
{
    const float defaults[kStencilGroupSize] = {static_cast<float>(kCompareAlways), 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kStencilGroupSize; ++i)
        if (group[i].nameID != -1 || group[i].value != defaults[i])
            return false;
    return true;
}

// The group order is compare, pass, fail, depth fail. A default group leaves the face at the
// descriptor's initial values and does not enable stencil. The enable flag is shared, so one
// non-default face turns it on for both.
void FillStencilFace(const PropertySheet* sheet, const ShaderPassContext& context, const FloatValue* group,
                     uint8_t& compare, uint8_t& pass, uint8_t& fail, uint8_t& depthFail, GfxStencilStateDesc& desc)
{
    if (IsDefaultStencilGroup(group))
        return;
    compare = static_cast<uint8_t>(ClampToInt(ResolveFloatValue(group[0], sheet, context), 0, kMaxCompare));
    pass = static_cast<uint8_t>(ClampToInt(ResolveFloatValue(group[1], sheet, context), 0, kMaxStencilOp));
    fail = static_cast<uint8_t>(ClampToInt(ResolveFloatValue(group[2], sheet, context), 0, kMaxStencilOp));
    depthFail = static_cast<uint8_t>(ClampToInt(ResolveFloatValue(group[3], sheet, context), 0, kMaxStencilOp));
    desc.stencilEnable = 1;
}

int ToInt32(float value) { return ClampToInt(value, INT32_MIN, INT32_MAX); }

// The error shader's first variant of the stage, or none.
SubProgram* ErrorShaderVariant(int stage)
{
    // Any missing link in the chain (shader, pass, program or variant) gives null, and the stage
    // then stays empty in the selection.
    RuntimeShader* error = GetShaderBuildServices().GetErrorShader();
    if (error == nullptr || error->subShaders.empty())
        return nullptr;
    const SubShader& active = *error->subShaders[static_cast<size_t>(error->activeSubShader)];
    if (active.passes.empty())
        return nullptr;
    Program* program = active.passes[0]->state.programs[stage];
    if (program == nullptr || program->subPrograms.empty())
        return nullptr;
    SubProgram* variant = program->subPrograms[0];
    // This variant is taken straight from the list and not through GetSubProgram, so its GPU
    // program has to be ensured here.
    variant->EnsureGpuProgram();
    return variant;
}
}  // namespace

int ClampToInt(float value, int low, int high)
{
    // NaN is mapped to 0 first because fmax would otherwise return its other operand, the low
    // bound, which for ToInt32 is INT32_MIN.
    if (std::isnan(value))
        value = 0.0f;
    // The clamp runs in double because float cannot hold INT32_MAX: it rounds up to 2147483648,
    // and casting that to int overflows. The final cast drops the fraction, so 2.9 gives 2.
    const double clamped =
        std::fmin(std::fmax(static_cast<double>(value), static_cast<double>(low)), static_cast<double>(high));
    return static_cast<int>(clamped);
}

float ResolveFloatValue(const FloatValue& value, const PropertySheet* sheet, const ShaderPassContext& context)
{
    // A name of -1 marks a literal. Any other name is looked up, and the lookup's result is
    // dereferenced at once, so it has to yield a value for every name stored in a state.
    if (value.nameID == -1)
        return value.value;
    int source = 0;
    return *ResolveFloatProperty(sheet, context, value.nameID, source);
}

Vector4f ResolveVectorValue(const VectorValue& value, const PropertySheet* sheet, const ShaderPassContext& context)
{
    // A name for the whole vector wins over the four components, which are then ignored. Without
    // one, each component may be a literal or a property of its own.
    if (value.vectorNameID != -1)
    {
        int source = 0;
        return *ResolveVectorProperty(sheet, context, value.vectorNameID, source);
    }
    return Vector4f(
        ResolveFloatValue(value.components[0], sheet, context), ResolveFloatValue(value.components[1], sheet, context),
        ResolveFloatValue(value.components[2], sheet, context), ResolveFloatValue(value.components[3], sheet, context));
}

PassState::PassState()
    : alphaRef(Constant(0.0f)), shininess(Constant(0.0f)), color(ConstantVector(0, 0, 0, 1)),
      diffuse(ConstantVector(0, 0, 0, 1)), ambient(ConstantVector(0, 0, 0, 1)), specular(ConstantVector(0, 0, 0, 1)),
      emission(ConstantVector(0, 0, 0, 1)), stencilRef(Constant(0.0f)), fogStart(Constant(0.0f)),
      fogEnd(Constant(0.0f)), fogDensity(Constant(0.0f)), fogColor(ConstantVector(0, 0, 0, 1))
{
    // The values start as literals, so a new state depends on no property until a name is stored
    // in it.
    for (FloatValue& value : blend)
        value = Constant(0.0f);
    for (FloatValue& value : depth)
        value = Constant(0.0f);
    for (FloatValue& value : raster)
        value = Constant(0.0f);
    for (FloatValue& value : stencil)
        value = Constant(0.0f);
}

PassState::~PassState()
{
    for (Program*& program : programs)
        if (program != nullptr)
        {
            // Gives back the reference that AttachProgram took for this stage.
            program->Release();
            program = nullptr;
        }
}

// Takes a reference of its own on success, so the caller keeps the one it came with. A null or
// unusable program marks the whole pass unsupported and leaves the stage empty. Attaching twice to
// a stage breaks the precondition, as the first reference would be lost.
void AttachProgram(PassState& state, int stage, Program* program)
{
    MOXEL_ASSERT(stage > kShaderStageNone && stage < kShaderStageCount && state.programs[stage] == nullptr);
    if (program == nullptr || !program->IsUsable())
    {
        state.unsupported = true;
        return;
    }
    program->AddRef();
    state.programs[stage] = program;
    // Keyword sets the program already rejects are gathered per pass, so that SyncProgramVariants
    // can strip them from the other stages too.
    for (const ShaderKeywordSet& keywords : program->unsupportedKeywords)
        state.stripKeywords.push_back(keywords);
    program->UpdateShadowFlag();
}

void SyncProgramVariants(PassState& state)
{
    for (Program* program : state.programs)
    {
        if (program == nullptr)
            continue;
        // Stripping comes before the usability check because it can take away a program's last
        // usable variant.
        program->StripKeywordSets(state.stripKeywords);
        if (!program->IsUsable())
            state.unsupported = true;
    }
}

bool PassState::UsesShadowKeywords() const
{
    for (const Program* program : programs)
        if (program != nullptr && program->usesShadowKeywords)
            return true;
    return false;
}

// Picks one variant per stage for the current keywords. True means the selection can be used as it
// is. False means the stages now hold the error shader's variants, some possibly null, and the
// shader has been queued for a recheck or reset.
bool PassState::SelectSubPrograms(const Shader* shader, const Pass* pass, const ShaderPassContext& context,
                                  SelectedSubPrograms& selected)
{
    selected = SelectedSubPrograms();
    bool failed = false;
    bool anyVariantFailed = false;
    int retries = 0;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        Program* program = programs[stage];
        if (program == nullptr)
            continue;
        ShaderKeywordSet used;
        int status = 0;
        selected.stages[stage] = program->GetSubProgram(shader, pass, context.keywords, used, status);
        // Status 1 fails the selection without a restart. Only kSubProgramFailed leads to the
        // marking and retry below.
        if (status == 1)
            failed = true;
        if (status != kSubProgramFailed)
            continue;
        anyVariantFailed = true;
        // Every attached program is marked, not just the one that failed, so the stages keep
        // choosing from matching keyword sets. Both the requested keywords and those actually used
        // are ruled out.
        for (Program* each : programs)
            if (each != nullptr)
            {
                each->MarkUnsupported(context.keywords);
                each->MarkUnsupported(used);
            }
        // Variants already picked for earlier stages belong to the rejected keywords and must not
        // be mixed with the new choice.
        selected = SelectedSubPrograms();
        if (retries < kSelectionRetries)
        {
            ++retries;
            // The loop increment turns -1 into 0, so selection starts again at the first stage.
            // Nine restarts are allowed, and a tenth variant failure marks the selection as
            // failed.
            stage = -1;
            continue;
        }
        failed = true;
    }
    if (anyVariantFailed)
    {
        // The rejected sets are copied to the pass before syncing, since SyncProgramVariants
        // strips what stripKeywords holds.
        for (Program* program : programs)
            if (program != nullptr)
                for (const ShaderKeywordSet& keywords : program->unsupportedKeywords)
                    stripKeywords.push_back(keywords);
        // Only a change made by this sync counts as a failure. A pass that was unsupported before
        // does not fail again for that reason.
        const bool wasUnsupported = unsupported;
        SyncProgramVariants(*this);
        if (unsupported && !wasUnsupported)
            failed = true;
    }
    // A GLSL fragment program cannot be paired with an empty vertex stage here, so that selection
    // falls back to the error shader.
    if (!failed && selected.stages[kShaderStageVertex] == nullptr)
    {
        const SubProgram* fragment = selected.stages[kShaderStageFragment];
        if (fragment != nullptr && fragment->GetProgram() != nullptr &&
            fragment->GetProgram()->GetImplementationKind() == kGpuProgramKindGLSL)
            failed = true;
    }
    if (!failed)
        return true;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        selected.stages[stage] = ErrorShaderVariant(stage);
    // After a variant failure the set of usable variants has changed, so support is checked again.
    // Other failures ask for a reset.
    if (anyVariantFailed)
        GetShaderBuildServices().QueueRecheck(shader);
    else
        GetShaderBuildServices().QueueReset(shader);
    return false;
}

// Hashes the current values of the named properties in list order, so the same values in another
// order give another key. The list must keep its order for cached entries to be found again.
int PassState::ComputeStateKey(const DynamicArray<int32_t>& names, const PropertySheet* sheet,
                               const ShaderPassContext& context) const
{
    // Key 0 stands for a state without properties and matches the entry that Apply expects to
    // exist.
    if (names.empty())
        return 0;
    DynamicArray<uint32_t> bits{kMemTempAllocId};
    bits.reserve(names.size());
    for (int32_t name : names)
    {
        int source = 0;
        uint32_t word = 0;
        // The raw bits are hashed, so 0.0 and -0.0 give different keys although they compare
        // equal. That costs at most an extra cache entry.
        std::memcpy(&word, ResolveFloatProperty(sheet, context, name, source), sizeof(word));
        bits.push_back(word);
    }
    return static_cast<int>(MurmurHash2(bits.data(), bits.size() * sizeof(uint32_t), kStateKeySeed));
}

PassStateDescriptors BuildStateDescriptors(const PassState& state, const PropertySheet* sheet,
                                           const ShaderPassContext& context)
{
    auto resolve = [&](const FloatValue& value) {
        return ResolveFloatValue(value, sheet, context);
    };
    PassStateDescriptors d;
    d.blend.renderTargetWriteMask =
        static_cast<uint32_t>(ClampToInt(resolve(state.blend[kBlendColorMask]), 0, kMaxColorMask));
    d.blend.srcBlend = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendSrc]), 0, kMaxBlendFactor));
    d.blend.dstBlend = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendDst]), 0, kMaxBlendFactor));
    d.blend.srcBlendAlpha = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendSrcAlpha]), 0, kMaxBlendFactor));
    d.blend.dstBlendAlpha = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendDstAlpha]), 0, kMaxBlendFactor));
    d.blend.blendOp = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendOp]), 0, kMaxBlendOp));
    d.blend.blendOpAlpha = static_cast<uint8_t>(ClampToInt(resolve(state.blend[kBlendOpAlpha]), 0, kMaxBlendOp));
    d.blend.alphaTestFunc = static_cast<int8_t>(ClampToInt(resolve(state.blend[kBlendAlphaTest]), 0, kMaxCompare));
    // A NaN compares unequal to 0, so without the second test it would switch the flag on. The
    // depth write flag is handled the same way.
    const float alphaToMask = resolve(state.blend[kBlendAlphaToMask]);
    d.blend.alphaToMask = alphaToMask != 0.0f && !std::isnan(alphaToMask) ? 1 : 0;

    const float depthWrite = resolve(state.depth[kDepthWrite]);
    d.depth.depthWrite = depthWrite != 0.0f && !std::isnan(depthWrite) ? 1 : 0;
    d.depth.depthFunc = static_cast<int8_t>(ClampToInt(resolve(state.depth[kDepthTest]), 0, kMaxCompare));

    d.raster.cullMode = ClampToInt(resolve(state.raster[kRasterCull]), 0, kMaxCull);
    d.raster.depthBias = ToInt32(resolve(state.raster[kRasterOffsetUnits]));
    d.raster.slopeScaledDepthBias = resolve(state.raster[kRasterOffsetFactor]);

    GfxStencilStateDesc& s = d.stencil;
    s = GfxStencilStateDesc();
    // Only the low byte of the integer is kept, not a clamped value: 255 and -1 both give 255,
    // while 256 gives 0.
    s.readMask =
        static_cast<uint8_t>(static_cast<uint32_t>(ToInt32(resolve(state.stencil[kStencilReadMask]))) & kByteMask);
    s.writeMask =
        static_cast<uint8_t>(static_cast<uint32_t>(ToInt32(resolve(state.stencil[kStencilWriteMask]))) & kByteMask);
    const FloatValue* both = &state.stencil[kStencilBoth];
    const FloatValue* front = &state.stencil[kStencilFront];
    const FloatValue* back = &state.stencil[kStencilBack];
    const FloatValue* frontGroup = front;
    const FloatValue* backGroup = back;
    // The shared group overrides the face groups, except on the culled side. With culling 0 both
    // faces use it. With 1 the front keeps its own group and the back uses the shared one, and
    // with 2 it is the reverse. When the shared group is default, each face uses its own.
    if (!IsDefaultStencilGroup(both))
    {
        frontGroup = d.raster.cullMode == kCullFront ? front : both;
        backGroup = d.raster.cullMode == kCullOff || d.raster.cullMode == kCullFront ? both : back;
    }
    FillStencilFace(sheet, context, frontGroup, s.stencilFuncFront, s.stencilPassOpFront, s.stencilFailOpFront,
                    s.stencilZFailOpFront, s);
    FillStencilFace(sheet, context, backGroup, s.stencilFuncBack, s.stencilPassOpBack, s.stencilFailOpBack,
                    s.stencilZFailOpBack, s);
    return d;
}

void PassState::CreateStateObjects(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context)
{
    // A known key returns before any descriptor is built, so repeated draws with the same property
    // values create no new device objects.
    for (const StateCacheEntry& entry : stateCache)
        if (entry.key == stateKey)
            return;
    const PassStateDescriptors d = BuildStateDescriptors(*this, sheet, context);
    GfxDevice& device = GetGfxDevice();
    StateCacheEntry entry;
    entry.key = stateKey;
    // The blend description is kept beside the device object because IsSupported reads the factors
    // and operations from it.
    entry.blendDesc = d.blend;
    entry.blend = device.CreateBlendState(d.blend);
    entry.depth = device.CreateDepthState(d.depth);
    entry.raster = device.CreateRasterState(d.raster);
    entry.stencil = device.CreateStencilState(d.stencil);
    stateCache.push_back(entry);
}

// An unknown key falls back to the first entry, so null is returned only when the cache is empty.
// The pointer refers into the cache and must not be held across CreateStateObjects, which may grow
// it.
const StateCacheEntry* PassState::FindStateEntry(int stateKey) const
{
    for (const StateCacheEntry& entry : stateCache)
        if (entry.key == stateKey)
            return &entry;
    return stateCache.empty() ? nullptr : &stateCache[0];
}

// Rebuilds the pass's list of properties that shape its state objects, and merges it into the
// shader's list. The alpha and stencil references are left out, because Apply passes them to the
// device separately from the state objects.
void PassState::CollectStateProperties(const PropertySheet& defaults, DynamicArray<int32_t>& shaderStateProperties)
{
    stateProperties.clear();
    dependsOnProperties = false;
    // The visiting order sets the order of stateProperties and so of the hashed key. The assert
    // catches a blend value added to the enum but not listed here.
    const BlendValue blendOrder[] = {kBlendAlphaTest, kBlendSrc,         kBlendDst, kBlendSrcAlpha, kBlendDstAlpha,
                                     kBlendColorMask, kBlendAlphaToMask, kBlendOp,  kBlendOpAlpha};
    static_assert(sizeof(blendOrder) / sizeof(blendOrder[0]) == kBlendValueCount);
    auto visit = [&](const FloatValue& value) {
        if (!IsOrdinaryName(value.nameID))
            return;
        for (int32_t known : stateProperties)
            if (known == value.nameID)
                return;
        stateProperties.push_back(value.nameID);
        // A property without a default is not covered by the key the caller passes in, so Apply
        // has to compute a key from current values on each call.
        if (defaults.FindFloat(value.nameID) == nullptr)
            dependsOnProperties = true;
    };
    for (BlendValue index : blendOrder)
        visit(blend[index]);
    for (const FloatValue& value : depth)
        visit(value);
    for (const FloatValue& value : raster)
        visit(value);
    for (const FloatValue& value : stencil)
        visit(value);
    // The shader's list is shared by passes, so a name another pass has added is not added twice.
    for (int32_t name : stateProperties)
    {
        bool present = false;
        for (int32_t known : shaderStateProperties)
            present = present || known == name;
        if (!present)
            shaderStateProperties.push_back(name);
    }
}

bool PassState::IsSupported() const
{
    if (unsupported)
        return false;
    // Without a built state there are no blend settings to test, so only the unsupported flag
    // counts.
    if (stateCache.empty())
        return true;
    // The first cached entry stands for the pass, so blend values that differ in later entries are
    // not tested.
    const GfxBlendStateDesc& b = stateCache[0].blendDesc;
    const DeviceCaps& caps = GetDeviceCaps();
    const int s = b.srcBlend, d = b.dstBlend, sa = b.srcBlendAlpha, da = b.dstBlendAlpha;
    const int o = b.blendOp, oa = b.blendOpAlpha;
    auto in = [](int value, int low, int high) {
        return value >= low && value <= high;
    };
    // Only the colour factors are tested here: source 3 or 6 and destination 2 or 4 need this
    // capability.
    if ((s == 3 || s == 6 || d == 2 || d == 4) && !caps.hasBlendOtherSideColorFactors)
        return false;
    // Without separate alpha blending, both alpha factors and the alpha operation must equal the
    // colour ones. Colour factors 5 and 10 with alpha factors 1 and 10 are refused.
    if (!caps.hasSeparateAlphaBlend && !(sa == s && da == d && oa == o))
        return false;
    if ((in(o, 1, 2) || in(oa, 1, 2)) && !caps.hasBlendSubtract)
        return false;
    if ((in(o, 3, 4) || in(oa, 3, 4)) && !caps.hasBlendMinMax)
        return false;
    if (in(o, 5, 20) && !caps.hasBlendLogicOps)
        return false;
    if (in(o, 21, 35) && !caps.hasBlendAdvanced)
        return false;
    // Operations 21 to 35 must be the same for colour and alpha. Colour 21 with alpha 0 fails
    // here, and colour 0 with alpha 21 fails at the final return.
    if (in(o, 21, 35) && oa != o)
        return false;
    return oa == o || !in(oa, 21, 35);
}

const VertexChannelMap* PassState::Apply(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context,
                                         const Shader* shader, const Pass* pass)
{
    GfxDevice& device = GetGfxDevice();
    SelectedSubPrograms selected;
    // The result needs no check, because on failure the selection already holds the error shader's
    // variants and drawing goes on with those.
    SelectSubPrograms(shader, pass, context, selected);

    GpuProgram* gpuPrograms[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    size_t valueBytes = 0;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        SubProgram* variant = selected.stages[stage];
        if (variant == nullptr || variant->GetParameters() == nullptr)
            continue;
        // Parameters are made ready before their size is read, and the sum over the stages is the
        // size of the single value buffer.
        variant->GetParameters()->MakeReady();
        valueBytes += static_cast<size_t>(variant->GetParameters()->GetValueSize());
    }
    // Values go to the device as prepared buffers, stage after stage, so no
    // device ever reads a property sheet.
    uint8_t* values = valueBytes != 0 ? static_cast<uint8_t*>(LabelAlloc(valueBytes, 16, kMemTempAllocId)) : nullptr;
    const PropertyResolver resolver(&device.GetBuiltinParamValues(), sheet, &context.properties);
    uint8_t* cursor = values;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        SubProgram* variant = selected.stages[stage];
        if (variant == nullptr)
            continue;
        gpuPrograms[stage] = variant->GetProgram();
        parameters[stage] = variant->GetParameters();
        // A stage without values leaves the cursor alone, so PrepareValues is not called with the
        // null buffer that exists when no stage has any.
        if (variant->GetParameters() != nullptr && variant->GetParameters()->GetValueSize() != 0)
            cursor = variant->GetParameters()->PrepareValues(resolver, cursor, values, nullptr, nullptr);
    }
    device.SetShadersThreadable(gpuPrograms, parameters, values);
    // The buffer is freed right after the call, so the device must be done with it, or have copied
    // it, by the time the call returns.
    if (values != nullptr)
        LabelFree(values, kMemTempAllocId);

    const SubProgram* vertex = selected.stages[kShaderStageVertex];
    const VertexChannelMap* channels = vertex != nullptr ? vertex->GetChannels() : nullptr;
    // Fixed-function state is set according to the selected variant, not the attached program. If
    // the error shader supplied no vertex variant, this branch runs too.
    if (vertex == nullptr)
    {
        // A fog mode of -1 takes the mode from the render settings, while 0 turns fog off. Only
        // the mode is inherited: colour, range and density come from the pass.
        const int mode = fogMode == -1 ? GetRenderSettingsFogMode() : fogMode;
        if (mode != 0)
        {
            FogParams fog;
            fog.mode = mode;
            const Vector4f fogColorValue = ResolveVectorValue(fogColor, sheet, context);
            fog.color[0] = fogColorValue.x;
            fog.color[1] = fogColorValue.y;
            fog.color[2] = fogColorValue.z;
            fog.color[3] = fogColorValue.w;
            fog.start = ResolveFloatValue(fogStart, sheet, context);
            fog.end = ResolveFloatValue(fogEnd, sheet, context);
            fog.density = ResolveFloatValue(fogDensity, sheet, context);
            device.EnableFog(fog);
        }
        else
            device.DisableFog();
        device.SetFFLighting(lighting, separateSpecular, static_cast<GfxColorMaterialMode>(colorMaterial));
        if (lighting)
        {
            const Vector4f colors[4] = {
                ResolveVectorValue(ambient, sheet, context), ResolveVectorValue(diffuse, sheet, context),
                ResolveVectorValue(specular, sheet, context), ResolveVectorValue(emission, sheet, context)};
            device.SetMaterial(&colors[0].x, &colors[1].x, &colors[2].x, &colors[3].x,
                               ResolveFloatValue(shininess, sheet, context));
        }
        // Set whether or not lighting is on, unlike the material colours above.
        const Vector4f constant = ResolveVectorValue(color, sheet, context);
        device.SetColor(&constant.x);
    }

    int key = stateKey;
    // The key given by the caller is replaced by one made from current values, and its state
    // objects are created before the lookup. Otherwise FindStateEntry could fall back to the first
    // entry and draw with the wrong state.
    if (dependsOnProperties)
    {
        key = ComputeStateKey(stateProperties, sheet, context);
        CreateStateObjects(key, sheet, context);
    }
    const StateCacheEntry* entry = FindStateEntry(key);
    MOXEL_ASSERT_MSG(entry != nullptr, "the build makes the state entry of key 0");
    if (entry == nullptr)
        return channels;
    device.SetBlendState(entry->blend, ResolveFloatValue(alphaRef, sheet, context));
    device.SetDepthState(entry->depth);
    device.SetRasterState(entry->raster);
    const int reference = ToInt32(ResolveFloatValue(stencilRef, sheet, context));
    // With the flag set, the pass's stencil state is applied together with the reference. Without
    // it only the reference changes, and the stencil state already on the device stays in force.
    if (GetRenderLoopStencilFlag())
        device.SetStencilState(entry->stencil, reference);
    else
        device.SetStencilRef(reference);
    return channels;
}
}  // namespace Shadrix
