// Passes: application, support checks, light modes, vertex channels and the
// hash of their program values.
#include "Runtime/Shaders/Shadrix/Pass.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/GrabPass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/MurmurHash.h"
#include "Runtime/Support/StringCompare.h"

namespace Shadrix
{
namespace
{
// Indexed by LightMode value, so the order must follow the enum. ReadLightMode searches the same
// table to turn a tag's text into a mode, and the index of the match becomes the stored value.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM",    "FORWARDBASE", "FORWARDADD",
    "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED",    "META",
};
static_assert(sizeof(kLightModeNames) / sizeof(kLightModeNames[0]) == kLightModeCount);
// Parallel to kLightModeNames. Modes of one path share a number: FORWARDBASE (4) and FORWARDADD
// (5) both give 2. ALWAYS, the two shadow modes and META give -1, so a caller must test for that
// before using the result as a bit number.
const int kLightModePaths[kLightModeCount] = {-1, 0, 1, 1, 2, 2, 3, 3, -1, -1, 4, -1};

constexpr uint32_t kHashSeed = 0x9747B28Cu;
// The pass address and the keyword set lead the hashed values.
constexpr size_t kHashHeaderBytes = 24;
// Blocks up to this size are hashed without a heap allocation. After the 24 header bytes, 1976
// bytes of program values still fit, while 1977 go to the temp allocator.
constexpr size_t kStackHashBytes = 2000;
constexpr char kUnsupportedPrefix[] = "WARNING: Shader ";

// The text is passed through "%s" and not as the format itself, since it holds shader and pass
// names that may contain percent signs.
void ReportUnsupported(const std::string& text)
{
    PrintConsole("%s", kUnsupportedPrefix);
    PrintConsole("%s", text.c_str());
}

// Null means the pass lacks the tag, which ReadLightMode treats differently from a tag with an
// unknown value. The map holds ids on both sides, and the registry turns the value id back into
// text.
const char* FindTagText(const TagMap& tags, int nameID)
{
    auto found = tags.find(nameID);
    return found != tags.end() ? ShaderTagRegistry::GetName(found->second) : nullptr;
}
}  // namespace

const char* GetLightModeName(int mode) { return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : ""; }

int GetLightModeRenderPath(int mode) { return mode >= 0 && mode < kLightModeCount ? kLightModePaths[mode] : -1; }

Pass::Pass(int passKind) : kind(passKind) {}

Pass::~Pass()
{
    if (textureStages != nullptr)
        delete[] textureStages;
    // The combiners are a device object, so they can be deleted only while a device exists. The
    // programs are released afterwards by the destructor of the state member.
    if (textureCombiners != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(textureCombiners);
}

void Pass::Release()
{
    MOXEL_ASSERT(refCount > 0);
    // The count starts at 1, so the creator holds a reference that it must release too. Once it
    // reaches zero the object is gone and no member may be read.
    if (--refCount == 0)
        LabelDeleteObject(this, kMemShaderId);
}

const VertexChannelMap* Pass::Apply(Pass& pass, int stateKey, const PropertySheet* sheet,
                                    const ShaderPassContext& context, const Shader* shader, int /*passIndex*/)
{
    if (pass.kind == kPassGrab)
    {
        GrabPass::Apply(pass.grabTextureName);
        return nullptr;
    }
    if (pass.kind != kPassNormal)
        return nullptr;
    // The state goes first because it sets the shaders, and the check below asks the device
    // whether a fragment shader is active. Texture combiners are set only when none is.
    const VertexChannelMap* channels = pass.state.Apply(stateKey, sheet, context, shader, &pass);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive(kShaderStageFragment))
        device.SetTextureCombiners(pass.textureCombiners, sheet, context);
    // The selected vertex variant's own channel map wins. The pass's map serves fixed-function
    // drawing and variants that have no map.
    return channels != nullptr ? channels : &pass.channels;
}

// Besides answering, a successful check of a normal pass leaves its texture combiners created,
// ready for Apply to hand to the device.
bool Pass::IsSupported(Pass& pass, const ShaderPassContext& context)
{
    if (pass.kind == kPassUnsupported)
        return false;
    const DeviceCaps& caps = GetDeviceCaps();
    if (pass.kind == kPassGrab)
        return caps.renderTextureCount > 0 && caps.hasGrabPass;
    const char* shaderName = GetShaderBuildServices().GetCurrentShaderName();
    // Both stages are needed to do without fixed function, so a pass with only a fragment program
    // is refused on a device that lacks it.
    const bool hasPrograms =
        pass.state.programs[kShaderStageVertex] != nullptr && pass.state.programs[kShaderStageFragment] != nullptr;
    if (!caps.hasFixedFunction && !hasPrograms)
    {
        ReportUnsupported(
            FormatString("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                         shaderName, pass.name.c_str()));
        return false;
    }
    if (!pass.state.IsSupported())
        return false;
    if (pass.textureStageCount > kMaxTextureStages)
    {
        ReportUnsupported(FormatString("Unsupported: '%s' - Too many SetTexture combiners used (maximum is %d)\n",
                                       shaderName, kMaxTextureStages));
        return false;
    }
    // Combiners made by an earlier check are kept, so later changes to stages, lighting or
    // channels do not reach them. Channels must be settled before the first successful check for
    // their colour binding to count.
    if (pass.textureCombiners != nullptr)
        return true;
    const bool vertexColor = pass.state.lighting || pass.state.programs[kShaderStageVertex] != nullptr ||
                             pass.channels.slots[kTargetColor] != VertexChannelMap::kUnbound ||
                             pass.state.colorMaterial != 0;
    pass.textureCombiners = GetGfxDevice().CreateTextureCombiners(pass.textureStageCount, pass.textureStages, context,
                                                                  vertexColor, pass.state.separateSpecular);
    if (pass.textureCombiners != nullptr)
        return true;
    ReportUnsupported(FormatString("Unsupported: '%s' - Invalid texture combiner\n", shaderName));
    return false;
}

void Pass::ReadLightMode(Pass& pass)
{
    if (const char* text = FindTagText(pass.tags, ShaderTagRegistry::kLightMode))
    {
        // Set before the search, so an unknown name leaves the pass at ALWAYS after logging the
        // error. The match ignores case: "ForwardBase" finds entry 4.
        pass.lightMode = kLightModeAlways;
        bool known = false;
        for (int mode = 0; mode < kLightModeCount && !known; ++mode)
            if (StrICmp(text, kLightModeNames[mode]) == 0)
            {
                pass.lightMode = mode;
                known = true;
            }
        if (!known)
            LogError((std::string("Invalid lightMode: ") + text).c_str());
    }
    else
        pass.lightMode = pass.state.lighting ? kLightModeVertex : kLightModeAlways;
    const char* options = FindTagText(pass.tags, ShaderTagRegistry::kRequireOptions);
    // A substring search on upper-cased text, so the option is found in any case and among other
    // options in the same tag.
    pass.softVegetation = options != nullptr && ToUpper(options).find("SOFTVEGETATION") != std::string::npos;
}

void Pass::BuildFixedFunctionChannels(Pass& pass, const PropertySheet& /*defaults*/)
{
    // Starting from an empty map keeps old bindings from surviving. The stages all read the first
    // texture coordinate: with two stages, targets 4 and 5 are both bound to it.
    pass.channels = VertexChannelMap();
    pass.channels.Bind(kShaderChannelVertex, kTargetPosition);
    if (pass.state.lighting)
        pass.channels.Bind(kShaderChannelNormal, kTargetNormal);
    if (pass.state.colorMaterial != 0)
        pass.channels.Bind(kShaderChannelColor, kTargetColor);
    for (int i = 0; i < pass.textureStageCount; ++i)
        pass.channels.Bind(kShaderChannelTexCoord0, kTargetTexCoord0 + i);
}

void Pass::UpdateChannels(Pass& pass, const PropertySheet& defaults)
{
    // An empty mask means the shader bound no channels, so a full default set is built, position
    // included.
    if (pass.channels.slotMask == 0)
    {
        BuildFixedFunctionChannels(pass, defaults);
        return;
    }
    // Read before the unbinding below, which clears the slot. The generic target is a placeholder:
    // with a vertex program it is dropped, otherwise its source channel is copied to the stages
    // that have a texture in the defaults.
    const uint8_t generic = pass.channels.slots[kTargetTexCoordGeneric];
    if (pass.state.programs[kShaderStageVertex] != nullptr)
        pass.channels.Unbind(kTargetTexCoordGeneric);
    else if (generic != VertexChannelMap::kUnbound)
    {
        for (int i = 0; i < pass.textureStageCount; ++i)
            if (defaults.FindTexEnv(pass.textureStages[i].textureProperty) != nullptr)
                pass.channels.Bind(static_cast<ShaderChannel>(generic), kTargetTexCoord0 + i);
        pass.channels.Unbind(kTargetTexCoordGeneric);
    }
    pass.channels.Bind(kShaderChannelVertex, kTargetPosition);
}

int Pass::ComputeProgramValuesHash(Pass& pass, const ShaderKeywordSet& keywords, const PropertySheet* sheet,
                                   const ShaderPassContext& context, const Shader* shader)
{
    SubProgram* chosen[kShaderStageCount] = {};
    size_t size = kHashHeaderBytes;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        Program* program = pass.state.programs[stage];
        if (program == nullptr)
            continue;
        ShaderKeywordSet used;
        int status = 0;
        chosen[stage] = program->GetSubProgram(shader, &pass, keywords, used, status);
        if (chosen[stage] != nullptr && chosen[stage]->GetParameters() != nullptr)
        {
            // Must come before the size is read, as in PassState::Apply, because the size fixes
            // how large the buffer is.
            chosen[stage]->GetParameters()->MakeReady();
            size += static_cast<size_t>(chosen[stage]->GetParameters()->GetValueSize());
        }
    }
    uint8_t stackBuffer[kStackHashBytes];
    uint8_t* buffer =
        size <= kStackHashBytes ? stackBuffer : static_cast<uint8_t*>(LabelAlloc(size, 16, kMemTempAllocId));
    // The whole buffer is hashed, so bytes that no value writes must be zero, or equal inputs
    // could give different hashes.
    std::memset(buffer, 0, size);
    // The address itself is hashed, not the pass contents. Two passes with equal values therefore
    // get different input, and the result means nothing in another run of the program.
    const Pass* address = &pass;
    std::memcpy(buffer, &address, sizeof(address));
    std::memcpy(buffer + sizeof(address), keywords.words, sizeof(keywords.words));
    const PropertyResolver resolver(IsGfxDevice() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr, sheet,
                                    &context.properties);
    uint8_t* cursor = buffer + kHashHeaderBytes;
    // The variants are written in the stage order used for sizing, each starting at the cursor the
    // one before it returned.
    for (SubProgram* variant : chosen)
        if (variant != nullptr && variant->GetParameters() != nullptr)
            cursor = variant->GetParameters()->PrepareValues(resolver, cursor, buffer, nullptr, nullptr);
    const int hash = static_cast<int>(MurmurHash2(buffer, size, kHashSeed));
    if (buffer != stackBuffer)
        LabelFree(buffer, kMemTempAllocId);
    return hash;
}
}  // namespace Shadrix
