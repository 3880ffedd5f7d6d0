// Runtime shaders and subshaders: the subshader choice, queue texts, and the
// fallback and dependency links.
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"
#include "Runtime/Support/StringCompare.h"

namespace Shadrix
{
namespace
{
// The LOD limit PostLoad uses for a shader whose own maximumLOD is -1. A new value has no effect
// on a loaded shader until its PostLoad runs again.
int g_GlobalMaximumLOD = INT_MAX;

struct NamedQueue
{
    const char* name;
    int value;
};
const NamedQueue kQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

// The value of the tag name `tagName` on the tags, as text; null when absent.
const char* FindTagByName(const TagMap& tags, const char* tagName)
{
    auto found = tags.find(ShaderTagRegistry::GetID(tagName));
    return found != tags.end() ? ShaderTagRegistry::GetName(found->second) : nullptr;
}
}  // namespace

int GetGlobalMaximumLOD() { return g_GlobalMaximumLOD; }

void SetGlobalMaximumLOD(int lod) { g_GlobalMaximumLOD = lod; }

bool ParseRenderQueue(const char* text, int& queue)
{
    // The names in kQueues are upper case, so the text is raised to match them in any case.
    const std::string upper = ToUpper(text);
    for (const NamedQueue& named : kQueues)
    {
        if (!StringBeginsWith(upper, named.name))
            continue;
        const std::string rest = upper.substr(std::string(named.name).size());
        if (rest.empty())
        {
            queue = named.value;
            return true;
        }
        // strtol takes leading blanks and a sign and stops at the first
        // character that is no digit.
        const char* start = rest.c_str();
        char* end = nullptr;
        // For "Geometry+1" the rest is "+1" and the queue 2000 + 1 = 2001. For "Geometry + 1" the
        // blank after the sign stops the conversion, end stays at start, no digit is found and the
        // text is refused.
        const long offset = std::strtol(start, &end, 10);
        bool digits = false;
        for (const char* c = start; c != end; ++c)
            digits = digits || std::isdigit(static_cast<unsigned char>(*c));
        if (digits)
        {
            queue = named.value + static_cast<int>(offset);
            return true;
        }
    }
    // queue is left untouched here, so a caller's preset value survives a bad text.
    return false;
}

// ---- SubShader ----

SubShader::~SubShader()
{
    // Passes are counted references: fallback copies and UsePass share them, so each subshader
    // gives back just its own.
    for (Pass* pass : passes)
        pass->Release();
}

SubShader* SubShader::CopyForFallback(const SubShader& source)
{
    SubShader* copy = LabelNewObject<SubShader>(kMemShaderId);
    // The copied array holds the same Pass pointers, so each needs a reference for the copy's
    // destructor to release.
    CopyPassArray(*copy, source.passes);
    for (Pass* pass : copy->passes)
        pass->AddRef();
    // pathMask, renderQueue and the forward-add flags are not copied; UpdateSubShaderInfo works
    // them out again from the passes and tags.
    copy->passCount = static_cast<int32_t>(source.passes.size());
    copy->tags = source.tags;
    copy->lod = source.lod;
    copy->castsShadows = source.castsShadows;
    copy->shadowCasterPassIndex = source.shadowCasterPassIndex;
    return copy;
}

void SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
    ++passCount;
}

// ---- RuntimeShader ----

RuntimeShader::RuntimeShader() = default;

RuntimeShader::~RuntimeShader()
{
    if (defaults != nullptr)
        defaults->Release();
    for (SubShader* subShader : subShaders)
        LabelDeleteObject(subShader, kMemShaderId);
}

void RuntimeShader::PostLoad()
{
    hasBasicLitPaths = false;
    for (SubShader* subShader : subShaders)
    {
        // Path masks and pass flags must be fresh before the choice below reads pathMask.
        GetShaderBuildServices().UpdateSubShaderInfo(*subShader);
        hasBasicLitPaths = hasBasicLitPaths || subShader->hasBasicLitPaths;
    }
    const int limit = maximumLOD != -1 ? maximumLOD : g_GlobalMaximumLOD;
    activeSubShader = -1;
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        pathSubShader[path] = -1;
        // The first fitting subshader wins, so the order of the list is the order of preference
        // and appended fallbacks come last. activeSubShader is set before the path test: it is the
        // first subshader with passes and a low enough LOD, whatever paths it serves.
        for (size_t i = 0; i < subShaders.size(); ++i)
        {
            const SubShader& subShader = *subShaders[i];
            if (subShader.passCount == 0 || subShader.lod > limit)
                continue;
            if (activeSubShader == -1)
                activeSubShader = static_cast<int32_t>(i);
            if (subShader.pathMask & (1u << path))
            {
                pathSubShader[path] = static_cast<int32_t>(i);
                break;
            }
        }
        // A path whose best subshader comes after one already serving an
        // earlier path is not offered.
        const int chosen = pathSubShader[path];
        // If path 0 took subshader 0 and path 2 found only subshader 1, path 2 goes back to -1.
        // Path 1 is exempt from this test, but its own choice still counts against later paths.
        if (path == 1 || chosen == -1)
            continue;
        for (int earlier = 0; earlier < path; ++earlier)
            if (pathSubShader[earlier] != -1 && pathSubShader[earlier] < chosen)
            {
                pathSubShader[path] = -1;
                break;
            }
    }
    // With nothing within the LOD limit the first subshader is used, so the index is valid
    // whenever the list is not empty.
    if (activeSubShader < 0)
        activeSubShader = 0;

    // Reset to defaults first, so that a repeated call keeps nothing from tags read before.
    renderQueue = kDefaultRenderQueue;
    ignoreProjector = false;
    disableBatching = 0;
    if (subShaders.empty())
        return;
    const TagMap& tags = subShaders[static_cast<size_t>(activeSubShader)]->tags;
    if (const char* queueText = FindTagByName(tags, "QUEUE"))
    {
        int queue = kDefaultRenderQueue;
        if (ParseRenderQueue(queueText, queue))
            renderQueue = queue;
        else
            LogError((std::string("Undefined Queue: '") + queueText + "'").c_str());
    }
    const char* projector = FindTagByName(tags, "IGNOREPROJECTOR");
    ignoreProjector = projector != nullptr && StrICmp(projector, "true") == 0;
    if (const char* batching = FindTagByName(tags, "DisableBatching"))
    {
        if (StrICmp(batching, "true") == 0)
            disableBatching = 1;
        else if (StrICmp(batching, "LodFading") == 0)
            disableBatching = 2;
    }
}

int RuntimeShader::GetTag(int tagNameID, bool activeOnly) const
{
    if (subShaders.empty())
        return -1;
    if (activeOnly)
    {
        const TagMap& tags = subShaders[static_cast<size_t>(activeSubShader)]->tags;
        auto found = tags.find(tagNameID);
        return found != tags.end() ? found->second : -1;
    }
    for (const SubShader* subShader : subShaders)
    {
        auto found = subShader->tags.find(tagNameID);
        if (found != subShader->tags.end())
            return found->second;
    }
    return -1;
}

int RuntimeShader::GetRenderQueue(int subShaderIndex) const
{
    MOXEL_ASSERT(subShaderIndex >= 0 && subShaderIndex < static_cast<int>(subShaders.size()));
    // -1 means the subshader has no valid queue tag, and the shader's queue, read from the active
    // subshader, stands in.
    const int own = subShaders[static_cast<size_t>(subShaderIndex)]->renderQueue;
    return own != -1 ? own : renderQueue;
}

PropertySheet* RuntimeShader::CreatePropertySheet() const
{
    // Without defaults the caller still gets a sheet, a default-constructed one.
    if (defaults == nullptr)
        return LabelNewObject<PropertySheet>(kMemShaderId);
    return LabelNewObject<PropertySheet>(kMemShaderId, *defaults);
}

void RuntimeShader::LinkFallback(std::vector<std::string>& dependencyNames, bool baked)
{
    if (fallbackName.empty())
        return;
    RuntimeShader* fallback = nullptr;
    // A missing fallback is only reported; the shader keeps its own subshaders.
    if (!GetShaderBuildServices().FindShader(fallbackName, dependencyNames, baked, fallback))
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", name.c_str(), fallbackName.c_str());
        return;
    }
    if (fallback == nullptr)
    {
        PrintConsole("Shader '%s': failed to set fallback shader '%s'\n", name.c_str(), fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + fallback->subShaders.size());
    for (const SubShader* subShader : fallback->subShaders)
        subShaders.push_back(SubShader::CopyForFallback(*subShader));
}

void RuntimeShader::LinkDependencies(std::vector<std::string>& dependencyNames, bool baked)
{
    // The shader found is not kept; the loop reports the dependencies that cannot be found.
    for (const auto& [dependency, shaderName] : dependencies)
    {
        RuntimeShader* found = nullptr;
        if (!GetShaderBuildServices().FindShader(shaderName, dependencyNames, baked, found))
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", name.c_str(), dependency.c_str(),
                         shaderName.c_str());
    }
    // Runs first so that channels and state properties are gathered only from subshaders that
    // stay, and after LinkFallback, whose copies are tested too.
    RemoveUnsupportedSubShaders();
    for (SubShader* subShader : subShaders)
    {
        if (defaults != nullptr)
            for (Pass* pass : subShader->passes)
                Pass::UpdateChannels(*pass, *defaults);
        // An empty sheet shared by all calls, since CollectStateProperties needs a reference even
        // when there are no defaults.
        static const PropertySheet kNoDefaults;
        for (int i = 0; i < subShader->passCount; ++i)
            subShader->passes[static_cast<size_t>(i)]->state.CollectStateProperties(
                defaults != nullptr ? *defaults : kNoDefaults, stateProperties);
    }
}

void RuntimeShader::RemoveUnsupportedSubShaders()
{
    bool shadowPassSeen = false;
    // Walks from last to first: erasing entry i leaves the lower indexes valid, and shadowPassSeen
    // carries from fallbacks towards the shader's own subshaders.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (GetShaderBuildServices().CheckSubShaderSupport(*subShaders[i], shadowPassSeen))
            continue;
        LabelDeleteObject(subShaders[i], kMemShaderId);
        subShaders.erase(subShaders.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RuntimeShader::CreateStateObjects(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context)
{
    // Fallback passes are shared, so the state made for them here also reaches the other shaders
    // that hold them.
    for (SubShader* subShader : subShaders)
        for (int i = 0; i < subShader->passCount; ++i)
            subShader->passes[static_cast<size_t>(i)]->state.CreateStateObjects(stateKey, sheet, context);
}
}  // namespace Shadrix
