// The graphics settings' always-included shaders are parsed when prepared,
// whatever a threaded load put off; references to nothing are passed over.
#include <gtest/gtest.h>

#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Tests/Runtime/Shaders/MaterialTestSupport.h"

namespace
{
using GraphicsSettingsShaders = MaterialTest;

TEST_F(GraphicsSettingsShaders, PreparingParsesEachAlwaysIncludedShader)
{
    Shader* shader = ProduceObject<Shader>();
    Keep(*shader);
    shader->SetText(TextAsset::ScriptString("Shader \"Always\" { SubShader { Pass { } } }"));
    // Loaded on the loading thread: the parse waits for the first lookup.
    shader->AwakeFromLoadThreaded();
    ASSERT_TRUE(shader->NeedsParse());

    GraphicsSettings* settings = ProduceObject<GraphicsSettings>();
    Keep(*settings);
    settings->m_AlwaysIncludedShaders.resize(2);
    settings->m_AlwaysIncludedShaders[0].SetInstanceID(shader->GetInstanceID());
    settings->PrepareAlwaysIncludedShaders();
    EXPECT_FALSE(shader->NeedsParse());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ("Always", shader->GetName());
}
}  // namespace
