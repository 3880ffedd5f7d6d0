// Building blocks for the runtime model's tests: passes, subshaders and
// programs made by hand as the build would make them, and build services
// that tests fill.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuildServices.h"

// Allocates the runtime model's objects under the kMemShaderId label and returns them as raw
// pointers, so a test composes a shader from small pieces. NewSubShader fills itself with passes
// from NewPass, while NewVariant parses its keyword text after construction. TestBuildServices
// registers itself globally for its lifetime, answers lookups from its public table and counts the
// notifications it gets. A test therefore creates the services before running code that asks for
// them.
inline Shadrix::Pass* NewPass(int kind = Shadrix::kPassNormal)
{
    return LabelNewObject<Shadrix::Pass>(kMemShaderId, kind);
}

// NewSubShader(2) gives two kPassNormal passes with path mask 0 and LOD 0.
inline Shadrix::SubShader* NewSubShader(int passes, uint32_t pathMask = 0, int lod = 0)
{
    auto* subShader = LabelNewObject<Shadrix::SubShader>(kMemShaderId);
    for (int i = 0; i < passes; ++i)
        subShader->AddPass(NewPass());
    subShader->pathMask = pathMask;
    subShader->lod = lod;
    return subShader;
}

// A variant of the keywords named in `keywords` from the text.
inline Shadrix::SubProgram* NewVariant(const char* source, const char* keywords)
{
    auto* variant = LabelNewObject<Shadrix::SubProgram>(kMemShaderId, source, nullptr);
    variant->keywords = ShaderKeywordSet::FromString(keywords);
    return variant;
}

// Services whose shaders are a table the test fills; queue calls counted.
class TestBuildServices : public Shadrix::ShaderBuildServices
{
public:
    TestBuildServices() { Shadrix::SetShaderBuildServices(this); }
    // Clears the registration to null instead of restoring an earlier one, so two instances must
    // not overlap in life.
    ~TestBuildServices() override { Shadrix::SetShaderBuildServices(nullptr); }

    // A miss returns false and leaves both outputs untouched. A hit appends the name to the
    // dependencies, keeping entries already there.
    bool FindShader(const std::string& name, std::vector<std::string>& dependencies, bool,
                    Shadrix::RuntimeShader*& runtime) override
    {
        auto found = shaders.find(name);
        if (found == shaders.end())
            return false;
        dependencies.push_back(name);
        runtime = found->second;
        return true;
    }
    void UpdateSubShaderInfo(Shadrix::SubShader&) override { ++infoUpdates; }
    bool CheckSubShaderSupport(Shadrix::SubShader& subShader, bool&) override
    {
        // Matches by address, so a subshader with equal contents is still supported. The bool
        // output is left unwritten.
        for (const Shadrix::SubShader* refused : unsupported)
            if (refused == &subShader)
                return false;
        return true;
    }
    const char* GetCurrentShaderName() override { return "Test/Shader"; }
    Shadrix::RuntimeShader* GetErrorShader() override { return errorShader; }
    void QueueRecheck(const Shader*) override { ++rechecks; }
    void QueueReset(const Shader*) override { ++resets; }

    std::map<std::string, Shadrix::RuntimeShader*> shaders;
    std::vector<const Shadrix::SubShader*> unsupported;
    // Stays null until a test sets it, and GetErrorShader then returns null.
    Shadrix::RuntimeShader* errorShader = nullptr;
    int infoUpdates = 0;
    int rechecks = 0;
    int resets = 0;
};
