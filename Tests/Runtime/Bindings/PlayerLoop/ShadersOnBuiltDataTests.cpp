// Shaders of the built data found by name as scripts find them: through
// the script mapper that "mainData" stores, which names every shader the
// builder wrote, built-in and the game's; a shader's stored dependencies
// are the shaders its fallback names.
#include <gtest/gtest.h>

#include "Managed/Engine/Shader.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using ShadersOnBuiltData = StartupTest;

TEST_F(ShadersOnBuiltData, ShaderFindFindsTheBuildsShadersThroughTheStoredScriptMapper)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        const ScriptMapper* mapper = GetScriptMapper();
        ASSERT_NE(nullptr, mapper);
        // Read from the file: the map holds what the builder named.
        EXPECT_FALSE(mapper->GetShaders().GetObjectToName().empty());
        for (const char* name : {"Hidden/InternalErrorShader", "Hidden/InternalClear", "Hidden/Internal-Colored",
                                 "Sprites/Default", "Standard", "Pellmora/Room"})
        {
            ostrac::Ref<MoxelEngine::Shader> found = MoxelEngine::Shader::Find(ostrac::String::Create(name).Get());
            ASSERT_TRUE(found) << name;
            const ::Shader* shader = FindShaderThroughScriptMapper(name);
            ASSERT_NE(nullptr, shader) << name;
            EXPECT_EQ(shader->GetInstanceID(), found->GetInstanceID()) << name;
            // Parsed: named by its description, not by its asset name.
            EXPECT_STREQ(name, shader->GetName());
        }
        EXPECT_FALSE(MoxelEngine::Shader::Find(ostrac::String::Create("Pellmora/Missing").Get()));

        const ::Shader& room = *FindShaderThroughScriptMapper("Pellmora/Room");
        ASSERT_EQ(1u, room.GetDependencies().size());
        EXPECT_EQ(FindShaderThroughScriptMapper("Standard")->GetInstanceID(),
                  room.GetDependencies()[0].GetInstanceID());
        EXPECT_FALSE(room.IsBaked());
        StopEngine();
    });
}
}  // namespace
