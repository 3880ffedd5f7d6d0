// The subshader support check: which unsupported passes go alone, with
// their rendering path or with the subshader, the shared shadow-pass flag,
// the unsupported shadow pass kept behind the counted passes, the messages,
// and the default pass put in front.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"

using namespace Shadrix;

namespace
{
// The console hook is a plain function and cannot carry the fixture, so it reaches the running
// test's text through this pointer.
std::string* s_Console = nullptr;

int CaptureConsole(int, const char* format, va_list arguments)
{
    char text[512];
    // Text beyond 511 characters is cut off, and the result is still terminated.
    vsnprintf(text, sizeof(text), format, arguments);
    *s_Console += text;
    return 0;
}

// Tests build subshaders with Make and AddPass, let the check change them in place, then compare
// the passes left, passCount and the captured console text.
class SubShaderSupportTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // Set before the hook goes in, because the hook writes through it without a null check.
        // TearDown undoes the two in reverse order.
        s_Console = &console;
        SetConsoleOutputHook(CaptureConsole);
        // A full copy, because a test may change the caps, which are shared by the whole process.
        m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        s_Console = nullptr;
        GetDeviceCaps() = m_SavedCaps;
        // The subshaders go before the base class takes down what its SetUp made.
        for (SubShader* subShader : m_Made)
            LabelDeleteObject(subShader, kMemShaderId);
        ShaderDeviceTest::TearDown();
    }

    // A pass with the light mode (none for nullptr), supported or not.
    Pass* AddPass(SubShader& subShader, const char* lightMode, bool supported, const char* name = "")
    {
        Pass* pass = NewPass(supported ? kPassNormal : kPassUnsupported);
        // With nullptr the tag is left out altogether, which is the case of a pass without a light
        // mode.
        if (lightMode != nullptr)
            pass->tags[ShaderTagRegistry::kLightMode] = ShaderTagRegistry::GetID(lightMode);
        pass->name = name;
        // Supported passes carry programs, so they stay so on a device
        // without fixed-function passes.
        for (int stage : {kShaderStageVertex, kShaderStageFragment})
        {
            // Leaves the loop at the first stage, so an unsupported pass has no programs at all.
            if (!supported)
                break;
            auto* program = LabelNewObject<Program>(kMemShaderId, 1, stage);
            program->AddSubProgram(NewVariant("program", ""));
            AttachProgram(pass->state, stage, program);
            // Gives up this function's own reference, which must wait until the program is
            // attached to the pass state.
            program->Release();
        }
        subShader.AddPass(pass);
        // Meant for identity checks: once the support check has removed a pass, its pointer must
        // not be read through.
        return pass;
    }
    SubShader& Make()
    {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        m_Made.push_back(LabelNewObject<SubShader>(kMemShaderId));
        return *m_Made.back();
    }

    TestBuildServices services;
    std::string console;
    std::vector<SubShader*> m_Made;
    DeviceCaps m_SavedCaps;
};
}  // namespace

TEST_F(SubShaderSupportTest, EmptyAndLightModeRules)
{
    bool shadowSeen = false;
    // A subshader without passes fails, with the same message as one that has lost them all.
    EXPECT_FALSE(CheckSubShaderSupport(Make(), shadowSeen));
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Shader' - All passes removed\n", console);

    SubShader& rgbm = Make();
    // This unsupported pass goes alone and silently; the Vertex pass next to it stays.
    AddPass(rgbm, "VertexLMRGBM", false);
    Pass* kept = AddPass(rgbm, "Vertex", true);
    console.clear();
    EXPECT_TRUE(CheckSubShaderSupport(rgbm, shadowSeen));
    ASSERT_EQ(1u, rgbm.passes.size());
    EXPECT_EQ(kept, rgbm.passes[0]);
    EXPECT_EQ(1, rgbm.passCount);
    EXPECT_EQ("", console);

    SubShader& forward = Make();
    AddPass(forward, "ForwardBase", true);
    // One unsupported forward pass takes the supported ForwardBase with it. The shadow caster
    // stays and is enough for the subshader to pass.
    AddPass(forward, "ForwardAdd", false);
    Pass* caster = AddPass(forward, "ShadowCaster", true);
    EXPECT_TRUE(CheckSubShaderSupport(forward, shadowSeen));
    ASSERT_EQ(1u, forward.passes.size());
    EXPECT_EQ(caster, forward.passes[0]);
    EXPECT_TRUE(shadowSeen);
    EXPECT_EQ("", console);

    SubShader& always = Make();
    // An unsupported Always pass also costs the subshader its supported ShadowCollector and Meta
    // passes; only Vertex is left.
    AddPass(always, "Always", false);
    AddPass(always, "ShadowCollector", true);
    AddPass(always, "Meta", true);
    Pass* vertex = AddPass(always, "Vertex", true);
    EXPECT_TRUE(CheckSubShaderSupport(always, shadowSeen));
    ASSERT_EQ(1u, always.passes.size());
    EXPECT_EQ(vertex, always.passes[0]);

    SubShader& fixed = Make();
    // An unsupported pass without a light mode fails the whole subshader despite the supported
    // ForwardBase. Nothing is logged here, whereas the same two passes give two messages once
    // hasFixedFunction is false.
    AddPass(fixed, nullptr, false, "PLAIN");
    AddPass(fixed, "ForwardBase", true);
    EXPECT_FALSE(CheckSubShaderSupport(fixed, shadowSeen));
    EXPECT_EQ("", console);
}

TEST_F(SubShaderSupportTest, PassesRemovedWithAMessageWithoutFixedFunction)
{
    // GetDeviceCaps returns a reference, so this changes the real caps until TearDown puts the
    // copy back.
    GetDeviceCaps().hasFixedFunction = false;
    bool shadowSeen = false;
    SubShader& mixed = Make();
    AddPass(mixed, nullptr, false, "PLAIN");
    AddPass(mixed, "ForwardBase", true);
    EXPECT_FALSE(CheckSubShaderSupport(mixed, shadowSeen));
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Shader' - Pass 'PLAIN' removed.\n"
              "WARNING: Shader Unsupported: 'Test/Shader' - Has unsupported passes\n",
              console);

    SubShader& shadowsOnly = Make();
    AddPass(shadowsOnly, "Vertex", false, "V");
    AddPass(shadowsOnly, "ShadowCaster", true);
    console.clear();
    EXPECT_TRUE(CheckSubShaderSupport(shadowsOnly, shadowSeen));
    // With only a shadow pass left the subshader still passes, but it is marked as needing a
    // default pass.
    EXPECT_TRUE(shadowsOnly.needsDefaultPass);
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Shader' - Pass 'V' removed.\n", console);

    Pass* defaultPass = NewPass();
    ASSERT_EQ(1, shadowsOnly.passCount);
    InsertDefaultPass(shadowsOnly, defaultPass);
    ASSERT_EQ(2u, shadowsOnly.passes.size());
    EXPECT_EQ(defaultPass, shadowsOnly.passes[0]);
    EXPECT_EQ(2, shadowsOnly.passCount);
    // One reference belongs to the test and one to the subshader. The Release below drops the
    // test's, so the pass then lives as long as the subshader keeps it.
    EXPECT_EQ(2, defaultPass->refCount);
    defaultPass->Release();

    SubShader& none = Make();
    AddPass(none, "VertexLM", false, "LM");
    console.clear();
    EXPECT_FALSE(CheckSubShaderSupport(none, shadowSeen));
    // The second message depends on what remains: here nothing does, while the first subshader of
    // this test still had ForwardBase and got "Has unsupported passes".
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Shader' - Pass 'LM' removed.\n"
              "WARNING: Shader Unsupported: 'Test/Shader' - All passes removed\n",
              console);
}

TEST_F(SubShaderSupportTest, UnsupportedShadowPassMovesBehindTheCountedPasses)
{
    bool shadowSeen = false;
    SubShader& subShader = Make();
    Pass* caster = AddPass(subShader, "ShadowCaster", false);
    Pass* base = AddPass(subShader, "ForwardBase", true);
    Pass* add = AddPass(subShader, "ForwardAdd", true);
    EXPECT_TRUE(CheckSubShaderSupport(subShader, shadowSeen));
    EXPECT_TRUE(shadowSeen);
    ASSERT_EQ(3u, subShader.passes.size());
    // passes holds three entries but only the first two count. Code that must skip the unsupported
    // caster at index 2 has to stop at passCount, not at the size of the vector.
    EXPECT_EQ(2, subShader.passCount);
    EXPECT_EQ(base, subShader.passes[0]);
    EXPECT_EQ(add, subShader.passes[1]);
    EXPECT_EQ(caster, subShader.passes[2]);
    // The shadow-caster search reads the counted passes only.
    UpdateSubShaderInfo(subShader);
    EXPECT_EQ(-1, subShader.shadowCasterPassIndex);

    // A second unsupported shadow pass in the same run drops its subshader.
    SubShader& earlier = Make();
    AddPass(earlier, "ShadowCollector", false);
    AddPass(earlier, "ForwardBase", true);
    // shadowSeen is still true from the subshader above. The flag covers both shadow light modes:
    // a caster set it and a collector fails on it.
    EXPECT_FALSE(CheckSubShaderSupport(earlier, shadowSeen));
    EXPECT_EQ("", console);
}

TEST_F(SubShaderSupportTest, RuntimeShaderRunSharesTheShadowFlag)
{
    struct Services : TestBuildServices
    {
        bool CheckSubShaderSupport(SubShader& subShader, bool& shadowPassSeen) override
        {
            // The qualified name is needed: without it the call would find this member function
            // and recurse without end.
            return Shadrix::CheckSubShaderSupport(subShader, shadowPassSeen);
        }
    } realCheck;
    RuntimeShader shader;
    // Not entered in m_Made, so TearDown does not delete the two subshaders handed to the shader.
    SubShader* first = LabelNewObject<SubShader>(kMemShaderId);
    AddPass(*first, "ShadowCaster", false);
    AddPass(*first, "ForwardBase", true);
    SubShader* last = LabelNewObject<SubShader>(kMemShaderId);
    AddPass(*last, "ShadowCaster", true);
    shader.subShaders = {first, last};
    shader.RemoveUnsupportedSubShaders();
    ASSERT_EQ(1u, shader.subShaders.size());
    // With a clear flag the first subshader would pass, as the test above shows for an unsupported
    // caster beside ForwardBase. It is dropped because the last one is checked before it and has
    // already set the flag.
    EXPECT_EQ(last, shader.subShaders[0]);
}
