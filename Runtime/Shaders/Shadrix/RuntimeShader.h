// A built shader in memory: subshaders of passes, with the description's
// property defaults, tags, queue, LOD, fallback and dependencies. After a
// build the active subshader and the subshader of each rendering path are
// chosen, and the fallback's subshaders are appended, sharing their passes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"

namespace Shadrix
{
class PropertySheet;

constexpr int kRenderPathCount = 5;
constexpr int kDefaultRenderQueue = 2000;

class SubShader
{
public:
    SubShader() = default;
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    // Shares the source's passes (all of them count as present).
    static SubShader* CopyForFallback(const SubShader& source);
    // Appends a pass the subshader takes over (its reference) and counts it.
    void AddPass(Pass* pass);

    DynamicArray<Pass*> passes{kMemShaderId};
    int32_t passCount = 0;
    TagMap tags;
    int32_t lod = 0;
    uint32_t pathMask = 0;
    bool hasForwardAddPass = false;
    bool forwardAddShadows = false;
    bool needsDefaultPass = false;
    bool hasBasicLitPaths = false;
    bool castsShadows = true;
    int32_t shadowCasterPassIndex = -1;
    int32_t renderQueue = -1;
};

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    void PostLoad();
    // The tag's value ID on the active subshader (or the first that has
    // it); -1 when absent.
    int GetTag(int tagNameID, bool activeOnly) const;
    int GetRenderQueue(int subShaderIndex) const;
    // A copy of the defaults; the caller owns the reference.
    PropertySheet* CreatePropertySheet() const;
    void LinkFallback(std::vector<std::string>& dependencies, bool baked);
    void LinkDependencies(std::vector<std::string>& dependencies, bool baked);
    void RemoveUnsupportedSubShaders();
    void CreateStateObjects(int stateKey, const PropertySheet* sheet, const ShaderPassContext& context);

    // The name of the shader being built, for the link messages.
    std::string name;
    std::vector<SubShader*> subShaders;
    int32_t pathSubShader[kRenderPathCount] = {-1, -1, -1, -1, -1};
    int32_t activeSubShader = 0;
    int32_t renderQueue = kDefaultRenderQueue;
    int32_t maximumLOD = -1;
    bool ignoreProjector = false;
    int32_t disableBatching = 0;
    bool hasBasicLitPaths = false;
    DynamicArray<int32_t> stateProperties{kMemShaderId};
    PropertySheet* defaults = nullptr;
    std::string customEditor;
    std::string fallbackName;
    ShaderDependencyList dependencies;
};

// The maximum LOD of shaders without their own; initially 2147483647.
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);

// "Geometry+1" 2001, "Transparent-100" 2900; false for a text that names
// no queue.
bool ParseRenderQueue(const char* text, int& queue);
}  // namespace Shadrix
