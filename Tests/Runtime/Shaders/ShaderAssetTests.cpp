// Shader assets on the shader tests' device: the error shader as the
// default runtime shader, the fall-backs of shaders that cannot run, the
// shader lookup of baked and unbaked builds, deferred parses, the draw-time
// repair lists, reloads and shutdown.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The smallest text that still builds: one subshader with one pass. The name written in it is what
// GetName() returns for the error shader later on.
constexpr char kErrorText[] = "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Name \"MAGENTA\" } } }";
// The only pass is tagged for deferred lighting, which leaves this text without a subshader that
// can run. It parses, so the shader still gets its name "Broken".
constexpr char kCannotRunText[] = "Shader \"Broken\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } } }";

Shader* s_BuiltinError = nullptr;
// Counts the loads of the error shader since SetUp, so a test can tell a cached error shader
// (count stays 1) from a second load (count 2).
int s_ErrorLoads = 0;

// Shaders are made through static helpers that record instance IDs, and TearDown destroys by ID
// whatever is left. The built-in loader uses the same helpers, so an error shader loaded in the
// middle of a test is cleaned up as well.
class ShaderAsset : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        s_ErrorLoads = 0;
        Shader::InstallBuildServices(true);
        s_Mapper = std::make_unique<ScopedScriptMapper>();
        // The lambda captures nothing. It reaches its counter and NewShader() through statics,
        // which is why the helpers and the lists of this fixture are static too.
        Shader::SetBuiltinShaderLoader([](const char* resourceName) -> Shader* {
            // Any other resource name gets null and is not counted, so s_ErrorLoads stands for
            // error shader loads alone.
            if (std::string(resourceName) != "Internal-ErrorShader.shader")
                return nullptr;
            ++s_ErrorLoads;
            s_BuiltinError = NewShader(kErrorText);
            return s_BuiltinError;
        });
    }
    void TearDown() override
    {
        // Shutdown comes first, while the shaders, the name mapper and the loader are all still in
        // place. The objects go next, then the mapper, and the base device last.
        Shader::Shutdown();
        // IDs are kept instead of pointers because a test may destroy a shader itself. Such an ID
        // resolves to null here and is skipped, where a kept pointer would dangle.
        for (int32_t instanceID : s_Made)
            if (Object* object = Object::IDToPointer(instanceID))
                DestroySingleObject(object);
        s_Made.clear();
        s_Mapper.reset();
        Shader::SetBuiltinShaderLoader(nullptr);
        ShaderDeviceTest::TearDown();
    }

    static Shader* NewShader(const std::string& text, bool baked = false)
    {
        Shader* shader = ProduceObject<Shader>();
        s_Made.push_back(shader->GetInstanceID());
        // The baked flag has to be set before the text, because SetTextAndRefresh() builds at once
        // and the flag decides where fallbacks are looked up.
        shader->SetBaked(baked);
        shader->SetTextAndRefresh(TextAsset::ScriptString(text.c_str(), text.size()));
        return shader;
    }
    static Shader* NewNamedShader(const std::string& name, const std::string& body)
    {
        Shader* shader = NewShader("Shader \"" + name + "\" { " + body + " }");
        // The name is registered only after the shader is built. A shader that refers to this one
        // by name must therefore be created after this call.
        s_Mapper->Name(*shader, name);
        return shader;
    }

    static std::vector<int32_t> s_Made;
    static std::unique_ptr<ScopedScriptMapper> s_Mapper;
};

std::vector<int32_t> ShaderAsset::s_Made;
std::unique_ptr<ScopedScriptMapper> ShaderAsset::s_Mapper;

TEST_F(ShaderAsset, ShadersThatCannotRunFallBackToTheErrorShader)
{
    // Before the error shader exists a failed build leaves no runtime shader,
    // and every operation answers its neutral value.
    {
        LogCapture log;
        Shader* early = NewShader(kCannotRunText);
        EXPECT_EQ(nullptr, early->GetRuntimeShader());
        EXPECT_EQ(0, early->GetActiveSubShaderIndex());
        EXPECT_EQ(-1, early->FindSubShaderWithTag(0, 0));
        EXPECT_FALSE(early->IsBatchingDisabled(1.0f));
        // Starts at 5 so that the 0 checked below proves the output is written even when no pass
        // is found.
        int passIndex = 5;
        EXPECT_EQ(nullptr, early->GetShadowCasterPass(0, passIndex));
        EXPECT_EQ(0, passIndex);
    }

    // The first call loads the error shader and with it the default runtime shader. The second
    // call must return the same object without another load, so the count stays at 1.
    Shader* error = Shader::GetErrorShader();
    ASSERT_NE(nullptr, error);
    EXPECT_EQ(error, Shader::GetErrorShader());
    EXPECT_EQ(1, s_ErrorLoads);
    ASSERT_NE(nullptr, Shader::GetDefaultRuntimeShader());
    EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_STREQ("Hidden/InternalErrorShader", error->GetName());

    LogCapture log;
    // The same text as `early`, but now a default runtime shader exists, so the failed build ends
    // on that one instead of null.
    Shader* broken = NewShader(kCannotRunText);
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), broken->GetRuntimeShader());
    // The name still comes from the shader's own text, although the runtime shader is the error
    // shader's.
    EXPECT_STREQ("Broken", broken->GetName());
    EXPECT_TRUE(log.Contains("WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n"));

    Shader* good = NewShader("Shader \"Good\" { SubShader { Pass { } } }");
    EXPECT_TRUE(good->IsSupported());
    EXPECT_NE(Shader::GetDefaultRuntimeShader(), good->GetRuntimeShader());
}

TEST_F(ShaderAsset, ShadowCasterPassIsTheFirstOverAllSubShaders)
{
    // Both subshaders have a ShadowCaster pass at index 1, but the second also carries
    // ForceNoShadowCasting. Asking for subshader 0 gives pass 1, asking for subshader 1 gives
    // null.
    Shader* shader =
        NewShader("Shader \"S\" { SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }"
                  " SubShader { Tags { \"ForceNoShadowCasting\" = \"True\" } Pass { }"
                  " Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    ASSERT_EQ(2u, shader->GetRuntimeShader()->subShaders.size());
    int passIndex = -1;
    Shadrix::Pass* caster = shader->GetShadowCasterPass(0, passIndex);
    ASSERT_NE(nullptr, caster);
    EXPECT_EQ(1, passIndex);
    EXPECT_EQ(shader->GetRuntimeShader()->subShaders[0]->passes[1], caster);
    // passIndex still holds 1 from the call above, so the 0 checked next shows that a failed
    // lookup resets it.
    EXPECT_EQ(nullptr, shader->GetShadowCasterPass(1, passIndex));
    EXPECT_EQ(0, passIndex);
}

TEST_F(ShaderAsset, UnbakedBuildsFindShadersByNameAndRecordThemOnce)
{
    // Base is built and named first, because the fallback of User is resolved while User is being
    // built.
    Shader* base = NewNamedShader("Base", "SubShader { Pass { } }");
    Shader* user = NewShader("Shader \"User\" { SubShader { Pass { } } Fallback \"Base\" }");
    ASSERT_NE(nullptr, user->GetRuntimeShader());
    // One subshader of its own plus the one taken over from Base.
    EXPECT_EQ(2u, user->GetRuntimeShader()->subShaders.size());
    ASSERT_EQ(1u, user->GetDependencies().size());
    EXPECT_EQ(base->GetInstanceID(), user->GetDependencies()[0].GetInstanceID());

    // Parsing the same text again finds Base a second time, but the dependency list must not grow.
    user->Parse(user->GetText().data(), user->GetText().size());
    EXPECT_EQ(1u, user->GetDependencies().size());
}

TEST_F(ShaderAsset, BakedBuildsLookOnlyAmongTheirDependencies)
{
    LogCapture log;
    NewNamedShader("Base", "SubShader { Pass { } }");
    const std::string text = "Shader \"User\" { SubShader { Pass { } } Fallback \"Base\" }";
    // Base is registered by name here as well, so the miss shows that a baked build does not ask
    // the name mapper. The shader still builds, with just its own subshader.
    Shader* baked = NewShader(text, true);
    ASSERT_NE(nullptr, baked->GetRuntimeShader());
    EXPECT_EQ(1u, baked->GetRuntimeShader()->subShaders.size());
    EXPECT_TRUE(baked->GetDependencies().empty());
    EXPECT_TRUE(log.Contains("Shader 'User': fallback shader 'Base' not found"));

    // An old name is accepted under its current one.
    Shader* legacy = NewShader("Shader \"Legacy Shaders/Diffuse\" { SubShader { Pass { } } }");
    Shader* renamed = ProduceObject<Shader>();
    s_Made.push_back(renamed->GetInstanceID());
    // Done step by step instead of through NewShader(), because the dependency must be in the list
    // before the text is set and built.
    renamed->SetBaked(true);
    PPtr<Shader> dependency;
    dependency.SetInstanceID(legacy->GetInstanceID());
    renamed->GetDependencies().push_back(dependency);
    // The text asks for "Diffuse" while the dependency calls itself "Legacy Shaders/Diffuse". The
    // match yields two subshaders, one own and one from the dependency, and adds no second
    // dependency.
    const std::string renamedText = "Shader \"Old\" { SubShader { Pass { } } Fallback \"Diffuse\" }";
    renamed->SetTextAndRefresh(TextAsset::ScriptString(renamedText.c_str(), renamedText.size()));
    ASSERT_NE(nullptr, renamed->GetRuntimeShader());
    EXPECT_EQ(2u, renamed->GetRuntimeShader()->subShaders.size());
    EXPECT_EQ(1u, renamed->GetDependencies().size());
}

TEST_F(ShaderAsset, ThreadedLoadIsParsedOnFirstLookup)
{
    // With the default runtime shader in place, a null runtime shader below can only mean that the
    // text has not been parsed yet, since a failed build would show the default.
    Shader::GetErrorShader();
    Shader* shader = ProduceObject<Shader>();
    s_Made.push_back(shader->GetInstanceID());
    const std::string text = "Shader \"Later\" { SubShader { Pass { } } }";
    // SetText() only stores the text. The threaded awake then leaves the parse pending.
    shader->SetText(TextAsset::ScriptString(text.c_str(), text.size()));
    shader->AwakeFromLoadThreaded();
    EXPECT_TRUE(shader->NeedsParse());
    EXPECT_EQ(nullptr, shader->GetRuntimeShader());
    s_Mapper->Name(*shader, "Later");

    Shader::DependencyList dependencies;
    // The lookup by name finishes the pending parse before it returns the shader, and it records
    // the shader in the list passed in.
    EXPECT_EQ(shader, Shader::FindShaderForBuild("Later", dependencies, false));
    EXPECT_FALSE(shader->NeedsParse());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(1u, dependencies.size());
    EXPECT_EQ(nullptr, Shader::FindShaderForBuild("Missing", dependencies, false));
}

TEST_F(ShaderAsset, QueuedResetsAndRechecksRepairShaders)
{
    // A reset puts the default runtime shader in place, so it has to be loaded beforehand.
    Shader::GetErrorShader();
    Shader* reset = NewShader("Shader \"Reset\" { SubShader { Pass { } } }");
    Shader* recheck = NewShader("Shader \"Recheck\" { SubShader { Pass { } Pass { Tags { \"LightMode\" ="
                                " \"ShadowCaster\" } } } }");
    ASSERT_TRUE(reset->IsSupported());
    Shader::QueueReset(reset);
    // A null shader may be queued and must not disturb the processing of the others.
    Shader::QueueReset(nullptr);
    Shader::QueueRecheck(recheck);
    Shader::ProcessQueuedErrors();
    // The text of this shader is fine and was supported above, yet after the reset it counts as
    // unsupported and shares the default runtime shader.
    EXPECT_FALSE(reset->IsSupported());
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), reset->GetRuntimeShader());
    int passIndex = -1;
    EXPECT_TRUE(recheck->IsSupported());
    // A recheck keeps a working shader on its own passes: the caster is still found at index 1 of
    // subshader 0.
    EXPECT_NE(nullptr, recheck->GetShadowCasterPass(0, passIndex));
    EXPECT_EQ(1, passIndex);
    EXPECT_EQ(0, recheck->GetActiveSubShaderIndex());
}

TEST_F(ShaderAsset, ReloadRebuildsEveryShaderButTheErrorShader)
{
    Shader* error = Shader::GetErrorShader();
    Shadrix::RuntimeShader* errorRuntime = error->GetRuntimeShader();
    Shader* shader = NewShader("Shader \"Reloaded\" { SubShader { Pass { } } }");
    Shader::ReloadAllShaders();
    // The same pointer as before the reload. Shaders that could not run share this runtime shader,
    // so rebuilding it would leave them with a stale one.
    EXPECT_EQ(errorRuntime, error->GetRuntimeShader());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->NeedsParse());
    // The runtime shader is fetched anew after the reload. A pointer taken before it must not be
    // used again.
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    EXPECT_EQ(1u, shader->GetRuntimeShader()->subShaders.size());
}

TEST_F(ShaderAsset, DestroyedErrorShaderIsLoadedAgain)
{
    Shader* error = Shader::GetErrorShader();
    Shadrix::RuntimeShader* defaults = Shader::GetDefaultRuntimeShader();
    LogCapture log;
    // Takes the default runtime shader while the first error shader is alive, so it is still using
    // it when that object is destroyed.
    Shader* broken = NewShader(kCannotRunText);
    DestroySingleObject(error);
    Shader* again = Shader::GetErrorShader();
    ASSERT_NE(nullptr, again);
    // One load for the first error shader and one for its replacement.
    EXPECT_EQ(2, s_ErrorLoads);
    // The shaders already on the default runtime shader keep it.
    EXPECT_EQ(defaults, Shader::GetDefaultRuntimeShader());
    // The replacement takes over the existing default runtime shader rather than bringing in a
    // second one.
    EXPECT_EQ(defaults, again->GetRuntimeShader());
    EXPECT_EQ(defaults, broken->GetRuntimeShader());
}
}  // namespace
