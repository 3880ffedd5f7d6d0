// CheckSubShaderSupport and the pass-array operations it and the fallback
// copies use.
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

namespace Shadrix
{
namespace
{
// Light modes that serve no rendering path share this one.
constexpr int kNoRenderPath = 5;

// The result is used as a shift count in CheckSubShaderSupport, so a negative path has to become a
// valid bit index. All such passes share bit 5 and are therefore removed together.
int SupportPath(const Pass& pass)
{
    const int path = GetLightModeRenderPath(pass.lightMode);
    return path >= 0 ? path : kNoRenderPath;
}

// -1 without a LightMode tag.
int LightModeValue(const Pass& pass)
{
    auto found = pass.tags.find(ShaderTagRegistry::kLightMode);
    return found != pass.tags.end() ? found->second : -1;
}

// The format gets the shader name first and the pass name second, so a format with two %s needs
// passName, while one with a single %s leaves it null.
void Warn(const char* format, const char* passName = nullptr)
{
    PrintConsole("WARNING: Shader ");
    const char* shaderName = GetShaderBuildServices().GetCurrentShaderName();
    if (passName != nullptr)
        PrintConsole(format, shaderName, passName);
    else
        PrintConsole(format, shaderName);
}

// Passes behind passCount are held but not counted.
void RemovePass(SubShader& subShader, size_t index)
{
    // Release comes before the erase because the pointer is read from the slot that the erase
    // removes.
    subShader.passes[index]->Release();
    subShader.passes.erase(subShader.passes.begin() + static_cast<std::ptrdiff_t>(index));
    // Passes at or behind passCount were already subtracted when they were moved there, so
    // removing one must not lower the count again.
    if (static_cast<int>(index) < subShader.passCount)
        --subShader.passCount;
}
}  // namespace

bool IsShadowPass(const Pass& pass)
{
    const int value = LightModeValue(pass);
    return value == ShaderTagRegistry::kShadowCaster || value == ShaderTagRegistry::kShadowCollector;
}

bool CheckSubShaderSupport(SubShader& subShader, bool& shadowPassSeen)
{
    if (subShader.passes.empty())
    {
        Warn("Unsupported: '%s' - All passes removed\n");
        return false;
    }
    bool removedWithMessage = false;
    uint32_t removedPaths = 0;
    // An unsupported shadow pass moves behind the counted passes, so readers
    // of the first passCount entries never see it; the walk ends before it.
    size_t end = subShader.passes.size();
    // i advances only past a supported pass. After a removal or a move the next pass slides into
    // slot i, and end shrinks by one so that the walk still stops before the moved shadow passes.
    for (size_t i = 0; i < end;)
    {
        Pass& pass = *subShader.passes[i];
        Pass::ReadLightMode(pass);
        const bool shadow = IsShadowPass(pass);
        if (Pass::IsSupported(pass, GetDefaultPassContext()))
        {
            shadowPassSeen = shadowPassSeen || shadow;
            ++i;
            continue;
        }
        const int mode = LightModeValue(pass);
        if (shadow)
        {
            // One unsupported shadow pass is tolerated, and only while no shadow pass has been
            // seen. The flag outlives this call, so a shadow pass met in a subshader checked
            // earlier also makes this one fail.
            if (shadowPassSeen)
                return false;
            shadowPassSeen = true;
            // The pass is moved, not removed, so its reference is kept and no Release happens.
            // With passes A, S, B and S unsupported at i = 1, the array becomes A, B, S, passCount
            // and end drop from 3 to 2, and B is checked next at i = 1.
            subShader.passes.erase(subShader.passes.begin() + static_cast<std::ptrdiff_t>(i));
            subShader.passes.push_back(&pass);
            --subShader.passCount;
            --end;
            continue;
        }
        // Dropped alone and silently: it neither marks a rendering path for removal nor sets
        // removedWithMessage.
        if (mode == ShaderTagRegistry::kVertexLMRGBM)
        {
            RemovePass(subShader, i);
            --end;
            continue;
        }
        if (mode == -1 || mode == ShaderTagRegistry::kVertex || mode == ShaderTagRegistry::kVertexLM)
        {
            // With fixed function present the whole subshader is rejected; without it only this
            // pass goes. Returning here leaves the removals already made in place.
            if (GetDeviceCaps().hasFixedFunction)
                return false;
            Warn("Unsupported: '%s' - Pass '%s' removed.\n", pass.name.c_str());
            RemovePass(subShader, i);
            --end;
            removedWithMessage = true;
            continue;
        }
        // Only the path is noted here, because passes of the same path may already have been
        // accepted earlier in the walk. A pass on path 2 sets bit value 4, and the sweep below
        // then removes every pass whose path is 2.
        removedPaths |= 1u << SupportPath(pass);
        RemovePass(subShader, i);
        --end;
    }
    if (removedPaths != 0)
    {
        // This sweep covers the whole array, including the shadow passes behind passCount, which
        // the first walk skipped.
        for (size_t i = 0; i < subShader.passes.size();)
        {
            if (removedPaths & (1u << SupportPath(*subShader.passes[i])))
                RemovePass(subShader, i);
            else
                ++i;
        }
    }
    if (subShader.passes.empty())
    {
        Warn("Unsupported: '%s' - All passes removed\n");
        return false;
    }
    // Silent removals and whole-path removals leave a usable subshader. After a removal with a
    // warning it stays only if nothing but shadow passes is left, and then it is flagged as
    // needing a default pass.
    if (!removedWithMessage)
        return true;
    for (const Pass* pass : subShader.passes)
    {
        if (!IsShadowPass(*pass))
        {
            Warn("Unsupported: '%s' - Has unsupported passes\n");
            return false;
        }
    }
    subShader.needsDefaultPass = true;
    return true;
}

void InsertDefaultPass(SubShader& subShader, Pass* pass)
{
    const size_t needed = subShader.passes.size() + 1;
    // Growth at least doubles the capacity: 4 full slots become max(8, 5) = 8, and an empty array
    // gets max(0, 1) = 1.
    if (subShader.passes.capacity() < needed)
        subShader.passes.reserve(std::max(subShader.passes.capacity() * 2, needed));
    subShader.passes.insert(subShader.passes.begin(), pass);
    pass->AddRef();
    ++subShader.passCount;
}

void CopyPassArray(SubShader& target, const DynamicArray<Pass*>& source)
{
    // Only pointers are written: the old ones are overwritten without a Release, and passCount
    // keeps its value.
    target.passes.assign(source.begin(), source.end());
}
}  // namespace Shadrix
