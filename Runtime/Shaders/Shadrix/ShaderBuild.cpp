// ParseAndBuildShader and the steps it runs over the parsed form.
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"

#include <strings.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/PassState.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"
#include "Runtime/Shaders/Shadrix/ShaderDescriptionParse.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShaderProgramCreation.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"

namespace Shadrix
{
namespace
{
// Material properties only: built-in device parameters are left out.
void InsertUsed(PropertyNameSet& used, int nameID, int bytes)
{
    if (nameID != -1 && (static_cast<uint32_t>(nameID) & FastPropertyName::kTagMask) == 0)
        used.Insert(nameID, bytes);
}

FloatValue ConvertFloat(const FloatValue& value, PropertyNameSet* used)
{
    // The result holds either a literal or a name; a named value has its literal set to 0, so a
    // parsed value beside a name is dropped.
    if (value.nameID == -1)
        return MakeLiteral(value.value);
    if (used != nullptr)
        InsertUsed(*used, value.nameID, 4);
    return FloatValue{0.0f, value.nameID};
}

VectorValue ConvertVector(const VectorValue& value, PropertyNameSet& used)
{
    VectorValue converted;
    // A whole-vector name takes precedence: the components become literal zeros, so no component
    // property is recorded, and the vector counts as one 16-byte use.
    if (value.vectorNameID != -1)
    {
        for (FloatValue& component : converted.components)
            component = MakeLiteral(0.0f);
        converted.vectorNameID = value.vectorNameID;
        InsertUsed(used, value.vectorNameID, 16);
        return converted;
    }
    for (int i = 0; i < 4; ++i)
        converted.components[i] = ConvertFloat(value.components[i], &used);
    return converted;
}

bool HasTagValue(const TagMap& tags, const char* name, const char* value)
{
    auto found = tags.find(ShaderTagRegistry::GetID(name));
    return found != tags.end() && found->second == ShaderTagRegistry::GetID(value);
}

// The tag's value text, or null.
const char* FindTagText(const TagMap& tags, const char* name)
{
    auto found = tags.find(ShaderTagRegistry::GetID(name));
    return found != tags.end() ? ShaderTagRegistry::GetName(found->second) : nullptr;
}

// Appends the named passes of the first subshader of the shader the path
// names; false when it added none.
bool AddUsePasses(SubShader& target, const std::string& path, std::vector<std::string>& dependencies, bool baked,
                  ShaderErrors& errors)
{
    // The last slash divides the path, since shader names may hold slashes: "A/B/SHADOW" gives
    // shader "A/B" and pass "SHADOW". A slash at position 0 leaves no shader name and is refused
    // like a missing one.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddError("UsePass: unable to separate shader/passname part in '" + path + "'", -1, false);
        return false;
    }
    const std::string shaderName = path.substr(0, slash);
    const std::string passName = path.substr(slash + 1);
    RuntimeShader* runtime = nullptr;
    // No error is added here: false makes BuildSubShader drop the whole subshader, and another one
    // or the fallback may still run.
    if (!GetShaderBuildServices().FindShader(shaderName, dependencies, baked, runtime) || runtime == nullptr ||
        runtime->subShaders.empty())
        return false;
    const SubShader& source = *runtime->subShaders[0];
    bool added = false;
    for (Pass* pass : source.passes)
    {
        // Every pass with the name is added, not just the first.
        if (pass->name != passName)
            continue;
        // AddPass takes over a reference, so one is added for the target; the source keeps its
        // own.
        pass->AddRef();
        target.AddPass(pass);
        added = true;
    }
    return added;
}
}  // namespace

RuntimeShader* ParseAndBuildShader(const char* text, size_t length, std::vector<std::string>& dependencies, bool baked,
                                   std::unique_ptr<ParsedShader>& parsedOut, ShaderErrors& errors, int rendererCode,
                                   const Shader* shader)
{
    errors.ClearNonProgramErrors();
    parsedOut = ParseShaderDescription(text, length, rendererCode, errors);
    if (parsedOut == nullptr || errors.HasErrors())
        return nullptr;
    RuntimeShader* runtime = BuildRuntimeShader(*parsedOut, dependencies, baked, errors, shader);
    // Fallback subshaders are already linked and unsupported ones removed, so an empty list means
    // nothing can run here.
    if (!runtime->subShaders.empty())
        return runtime;
    // A shader that turned its fallback off may end up empty without this error; null is returned
    // either way.
    if (!parsedOut->fallbackOff)
        errors.AddError("No subshaders can run on this graphics card", -1, true);
    LabelDeleteObject(runtime, kMemShaderId);
    return nullptr;
}

RuntimeShader* BuildRuntimeShader(const ParsedShader& parsed, std::vector<std::string>& dependencies, bool baked,
                                  ShaderErrors& errors, const Shader* shader)
{
    // A baked build keeps the list it was given and hands it on to FindShader; otherwise the list
    // is started afresh.
    if (!baked)
        dependencies.clear();
    RuntimeShader* runtime = LabelNewObject<RuntimeShader>(kMemShaderId);
    runtime->name = parsed.name;
    // A self-reference is reported but does not end the build: fallbackName stays empty and
    // LinkFallback returns at once.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddError(FormatString("can't fallback to the same shader name '%s'", parsed.fallbackName.c_str()), 0,
                        true);
    else
        runtime->fallbackName = parsed.fallbackName;
    runtime->customEditor = parsed.customEditorName;
    runtime->dependencies = parsed.dependencies;

    runtime->defaults = LabelNewObject<PropertySheet>(kMemShaderId);
    for (const ParserProperty& property : parsed.properties)
    {
        const int id = GetPropertyNameIndex(property.name.c_str());
        // Colour properties are marked, and so is any other type that carries the gamma flag.
        if (property.type == kParserPropertyColor || (property.flags & kPropertyGamma) != 0)
            runtime->defaults->MarkColor(id);
        switch (property.type)
        {
        case kParserPropertyTexture: {
            TexEnv& env = *runtime->defaults->GetOrCreateTexEnv(id).texEnv;
            env.dimension = env.declaredDimension = property.textureDimension;
            env.defaultTextureName = GetPropertyNameIndex(property.defaultTextureName.c_str());
            break;
        }
        case kParserPropertyFloat:
        case kParserPropertyRange:
            runtime->defaults->SetFloat(id, property.defaultValue[0]);
            break;
        default:
            runtime->defaults->SetVector(id, Vector4f(property.defaultValue[0], property.defaultValue[1],
                                                      property.defaultValue[2], property.defaultValue[3]));
            break;
        }
    }

    runtime->subShaders.reserve(parsed.subshaders.size());
    // A null subshader, from a UsePass that found nothing, is skipped, so indexes here can differ
    // from those in the parsed form.
    for (const auto& parsedSubShader : parsed.subshaders)
        if (SubShader* subShader = BuildSubShader(*parsedSubShader, dependencies, baked, errors, shader))
            runtime->subShaders.push_back(subShader);
    // The fallback's subshaders must be in the list before LinkDependencies tests support and
    // collects state properties over it. The active subshader and the paths are not chosen here;
    // that is PostLoad's work.
    runtime->LinkFallback(dependencies, baked);
    runtime->LinkDependencies(dependencies, baked);
    return runtime;
}

SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<std::string>& dependencies, bool baked,
                          ShaderErrors& errors, const Shader* shader)
{
    SubShader* subShader = LabelNewObject<SubShader>(kMemShaderId);
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& parsedPass : parsed.passes)
    {
        switch (parsedPass->kind)
        {
        case kParserPassNormal:
            if (Pass* pass = BuildPass(static_cast<const ParserPass&>(*parsedPass), shader))
                subShader->AddPass(pass);
            break;
        case kParserPassGrab:
            subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            break;
        default:
            if (!AddUsePasses(*subShader, parsedPass->name, dependencies, baked, errors))
            {
                // One unresolved UsePass discards the whole subshader; its destructor releases the
                // passes added so far.
                LabelDeleteObject(subShader, kMemShaderId);
                return nullptr;
            }
            break;
        }
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

Pass* BuildPass(const ParserPass& parsed, const Shader* shader)
{
    // Deferred-shading passes only on a device that does deferred shading.
    if (!GetDeviceCaps().hasDeferredRenderLoop && HasTagValue(parsed.tags, "LightMode", "Deferred"))
        return nullptr;
    Pass* pass = LabelNewObject<Pass>(kMemShaderId, kPassNormal);
    // Fills usedProperties with the state's names first; programs and texture stages below add
    // theirs to the same set.
    ConvertParserState(pass->state, parsed.state, pass->usedProperties);
    // A shadow caster with the literal offset 1, 1 gets 0, 0 instead. The test needs both values
    // to be literals: an offset taken from a property, or any other pair such as 1, 2, is kept.
    FloatValue& factor = pass->state.raster[kRasterOffsetFactor];
    FloatValue& units = pass->state.raster[kRasterOffsetUnits];
    if (factor.nameID == -1 && units.nameID == -1 && factor.value == 1.0f && units.value == 1.0f &&
        HasTagValue(parsed.tags, "LIGHTMODE", "SHADOWCASTER"))
        factor.value = units.value = 0.0f;

    const ChannelAssigns& channels = parsed.state.channels;
    for (int target = 0; target < ChannelAssigns::kTargetCount; ++target)
        pass->channels.slots[target] = static_cast<uint8_t>(channels.targets[target]);
    pass->channels.slotMask = channels.targetMask;
    pass->channels.channelMask = channels.sourceMask;
    pass->tags = parsed.tags;
    pass->name = parsed.name;

    for (int slot = 0; slot < kParserProgramKindCount; ++slot)
    {
        if (parsed.programs[slot] == nullptr)
            continue;
        Program* program =
            CreateProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, pass->usedProperties, shader);
        AttachProgram(pass->state, slot, program);
        // AttachProgram takes a reference of its own, so the one from CreateProgram is dropped
        // here; a program that was not attached loses this holder too.
        program->Release();
    }
    // Waits until every stage is attached: a keyword set that failed in one stage is stripped from
    // all of them, so the stages keep matching variants.
    SyncProgramVariants(pass->state);

    pass->textureStageCount = static_cast<int32_t>(parsed.textureStages.size());
    if (pass->textureStageCount > 0)
        pass->textureStages = new TextureStage[parsed.textureStages.size()];
    for (size_t i = 0; i < parsed.textureStages.size(); ++i)
    {
        const ParserTextureStage& source = parsed.textureStages[i];
        TextureStage& stage = pass->textureStages[i];
        stage.textureProperty = source.textureNameID;
        InsertUsed(pass->usedProperties, source.textureNameID, 16);
        stage.colorCombiner = source.colorCombiner;
        stage.alphaCombiner = source.alphaCombiner;
        if (source.hasConstantColor)
        {
            // Each component keeps its literal and its property name side by side, -1 marking a
            // literal, and vectorProperty names a whole vector if there is one.
            const VectorValue color = ConvertVector(source.constantColor, pass->usedProperties);
            for (int c = 0; c < 4; ++c)
            {
                stage.color.literal[c] = color.components[c].value;
                stage.color.floatProperties[c] = color.components[c].nameID;
            }
            stage.color.vectorProperty = color.vectorNameID;
        }
        if (source.usesLightmapMatrix)
            stage.flags |= kTextureStageUsesLightmapST;
    }

    // Makes a first state entry under key 0, from the default context's properties, which
    // FindStateEntry can fall back on for a key it does not know. Without a default context no
    // entry is made here.
    if (HasDefaultPassContext())
        pass->state.CreateStateObjects(0, &GetDefaultPassContext().properties, GetDefaultPassContext());
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = LabelNewObject<Pass>(kMemShaderId, kPassGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    // An unnamed grab leaves grabTextureName at the value it had after construction.
    if (!parsed.textureName.empty())
        pass->grabTextureName = GetPropertyNameIndex(parsed.textureName.c_str());
    return pass;
}

void ConvertParserState(PassState& state, const ParserStateValues& parsed, PropertyNameSet& used)
{
    state.shininess = ConvertFloat(parsed.shininess, &used);
    state.lighting = parsed.lighting;
    state.color = ConvertVector(parsed.constantColor, used);
    state.diffuse = ConvertVector(parsed.materialDiffuse, used);
    state.ambient = ConvertVector(parsed.materialAmbient, used);
    state.specular = ConvertVector(parsed.materialSpecular, used);
    state.emission = ConvertVector(parsed.materialEmission, used);
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = ConvertFloat(parsed.fogStart, &used);
    state.fogEnd = ConvertFloat(parsed.fogEnd, &used);
    state.fogDensity = ConvertFloat(parsed.fogDensity, &used);
    state.fogColor = ConvertVector(parsed.fogColor, used);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterialMode;
    state.alphaRef = ConvertFloat(parsed.alphaTestReference, &used);
    // The values in the raster, blend, depth and stencil arrays pass null, so a property named by
    // one is not recorded in used. stencilRef stands outside the array and is recorded.
    state.raster[kRasterCull] = ConvertFloat(parsed.cullMode, nullptr);
    state.raster[kRasterOffsetUnits] = ConvertFloat(parsed.offsetUnits, nullptr);
    state.raster[kRasterOffsetFactor] = ConvertFloat(parsed.offsetFactor, nullptr);
    state.blend[kBlendAlphaTest] = ConvertFloat(parsed.alphaTestFunction, nullptr);
    state.blend[kBlendSrc] = ConvertFloat(parsed.srcBlend, nullptr);
    state.blend[kBlendDst] = ConvertFloat(parsed.destBlend, nullptr);
    state.blend[kBlendSrcAlpha] = ConvertFloat(parsed.srcBlendAlpha, nullptr);
    state.blend[kBlendDstAlpha] = ConvertFloat(parsed.destBlendAlpha, nullptr);
    state.blend[kBlendColorMask] = ConvertFloat(parsed.colorMask, nullptr);
    state.blend[kBlendAlphaToMask] = ConvertFloat(parsed.alphaToMask, nullptr);
    state.blend[kBlendOp] = ConvertFloat(parsed.blendOp, nullptr);
    state.blend[kBlendOpAlpha] = ConvertFloat(parsed.blendOpAlpha, nullptr);
    state.depth[kDepthTest] = ConvertFloat(parsed.depthTest, nullptr);
    state.depth[kDepthWrite] = ConvertFloat(parsed.depthWrite, nullptr);
    state.stencilRef = ConvertFloat(parsed.stencilRef, &used);
    state.stencil[kStencilReadMask] = ConvertFloat(parsed.stencilReadMask, nullptr);
    state.stencil[kStencilWriteMask] = ConvertFloat(parsed.stencilWriteMask, nullptr);
    // The groups start at 2, 6 and 10, for both faces, front and back, in the order of
    // parsed.stencilOps.
    const int groups[3] = {kStencilBoth, kStencilFront, kStencilBack};
    for (int face = 0; face < 3; ++face)
    {
        const FloatValue* ops = parsed.stencilOps[face];
        FloatValue* runtime = &state.stencil[groups[face]];
        // The order within a group is compare, pass, fail, depth-fail whatever the parser's field
        // order, so the front face's fail operation lands in stencil[6 + 2], that is stencil[8].
        runtime[0] = ConvertFloat(ops[kStencilFieldComp], nullptr);
        runtime[1] = ConvertFloat(ops[kStencilFieldPass], nullptr);
        runtime[2] = ConvertFloat(ops[kStencilFieldFail], nullptr);
        runtime[3] = ConvertFloat(ops[kStencilFieldZFail], nullptr);
    }
}

void UpdateSubShaderInfo(SubShader& subShader)
{
    // These are reset because the loop only adds to them; a second call would otherwise keep old
    // bits.
    subShader.pathMask = 0;
    subShader.hasBasicLitPaths = false;
    subShader.forwardAddShadows = false;
    subShader.hasForwardAddPass = false;
    bool hasAlways = false;
    for (Pass* pass : subShader.passes)
    {
        const int mode = pass->lightMode;
        // A light mode that belongs to no path gives a negative number and sets no bit.
        const int path = GetLightModeRenderPath(mode);
        if (path >= 0)
            subShader.pathMask |= 1u << path;
        // 0xD is binary 1101, paths 0, 2 and 3. The mask built so far is tested, so path 1 or 4
        // alone leaves the flag false.
        subShader.hasBasicLitPaths = subShader.hasBasicLitPaths || (subShader.pathMask & 0xDu) != 0;
        hasAlways = hasAlways || mode == kLightModeAlways;
        if (mode != kLightModeForwardAdd)
            continue;
        subShader.hasForwardAddPass = true;
        // The tag's presence is enough, whatever its value; otherwise one attached program with
        // shadow keywords will do.
        bool shadows = pass->tags.count(ShaderTagRegistry::GetID("SHADOWSUPPORT")) != 0;
        for (const Program* program : pass->state.programs)
            shadows = shadows || (program != nullptr && program->usesShadowKeywords);
        subShader.forwardAddShadows = subShader.forwardAddShadows || shadows;
    }
    // 5 is binary 101, paths 0 and 2. It applies only when no pass named a path, and comes after
    // the loop, so hasBasicLitPaths stays false for such a subshader.
    if (subShader.pathMask == 0 && hasAlways)
        subShader.pathMask = 5;

    subShader.shadowCasterPassIndex = -1;
    // The first match wins, and the tag text is compared without regard to case; -1 means no
    // caster pass.
    for (int i = 0; i < subShader.passCount; ++i)
    {
        const char* mode = FindTagText(subShader.passes[i]->tags, "LIGHTMODE");
        if (mode != nullptr && strcasecmp(mode, "SHADOWCASTER") == 0)
        {
            subShader.shadowCasterPassIndex = i;
            break;
        }
    }
    // Only ever switched off here, so a copy made for a fallback keeps the false it took from its
    // source.
    if (HasTagValue(subShader.tags, "FORCENOSHADOWCASTING", "true"))
        subShader.castsShadows = false;
    // -1 lets GetRenderQueue use the shader's queue; an unknown queue name is logged and treated
    // like a missing one.
    subShader.renderQueue = -1;
    if (const char* queue = FindTagText(subShader.tags, "QUEUE"))
        if (!ParseRenderQueue(queue, subShader.renderQueue))
        {
            subShader.renderQueue = -1;
            LogMessage(("Undefined Queue: '" + std::string(queue) + "'").c_str(), 0, "", __LINE__, kLogModeError);
        }
}
}  // namespace Shadrix
