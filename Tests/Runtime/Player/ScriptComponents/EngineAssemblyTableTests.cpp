// With the engine assembly linked, the script manager's common class table
// finds the engine classes the script components rely on, and the attribute
// helper answers the component rules through the glue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptComponentFixtures.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"

using ostrac::ClassOf;

namespace
{
// Loads a script manager over the two assemblies and judges the result twice: by the messages
// logged meanwhile, and by the class and method pointers left in its common class table. The
// component rules are then asked through the glue, with the classes registered by the fixture as
// input. Those answers depend on the attributes that each class or its base was registered with.
TEST(EngineAssemblyTable, TheEngineClassesOfScriptComponentsAreNoLongerReportedMissing)
{
    // The capture must exist before the manager. The messages read below are those logged while
    // the manager was set up.
    LogCapture log;
    LoadedMonoManager manager({"MoxelEngine.dll", "Game.dll"});
    const char* const kFound[] = {
        "MonoBehaviour", "ScriptableObject", "Component",  "Object",    "Vector2",        "Vector3",
        "Vector4",       "Rect",             "Quaternion", "Matrix4x4", "Bounds",         "Color",
        "Color32",       "LayerMask",        "RectOffset", "GUIStyle",  "AnimationCurve", "Gradient",
        "SerializeField", "ISerializationCallbackReceiver", "Camera",
    };
    const std::vector<std::string> messages = log.Messages();
    for (const char* found : kFound)
    {
        // The whole line is compared, so a message about "Color32" does not count as one about
        // "Color".
        const std::string missing = std::string("Unable to find type [MoxelEngine.dll]MoxelEngine.") + found;
        EXPECT_EQ(messages.end(), std::find(messages.begin(), messages.end(), missing)) << missing;
    }
    EXPECT_FALSE(log.Contains("Unable to find method GetRequiredComponents"));
    EXPECT_FALSE(log.Contains("Unable to find method GetParentTypeDisallowingMultipleInclusion"));
    EXPECT_FALSE(log.Contains("ISerializationCallbackReceiver"));
    // A quiet log is not enough on its own, so the pointers that lookup should have filled are
    // checked too.
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    EXPECT_NE(nullptr, common.monoBehaviour);
    EXPECT_NE(nullptr, common.guiStyle);
    EXPECT_NE(nullptr, common.onAfterDeserialize);
    EXPECT_NE(nullptr, common.attributeHelperEngineGetRequiredComponents);
    EXPECT_NE(nullptr, common.attributeHelperEngineGetParentTypeDisallowingMultipleInclusion);
    EXPECT_NE(nullptr, common.serializePrivateVariables);
    // The engine fires the camera events through these.
    EXPECT_NE(nullptr, common.cameraFireOnPreCull);
    EXPECT_NE(nullptr, common.cameraFireOnPreRender);
    EXPECT_NE(nullptr, common.cameraFireOnPostRender);
    // The engine assembly holds every class the table requires.
    for (const std::string& message : messages)
        EXPECT_NE(0u, message.rfind("Unable to find type [MoxelEngine.dll]", 0)) << message;
}

TEST_F(ScriptComponentTest, GetRequiredComponentsAnswersThroughTheAttributeHelper)
{
    ScriptingClassList required;
    GetRequiredComponentClasses(ClassOf<shop::Door>(), required);
    // The expected order, Hinge and then Transform, is the order in which Door's registration adds
    // its two attributes.
    EXPECT_EQ((ScriptingClassList{ClassOf<shop::Hinge>(), ClassOf<MoxelEngine::Transform>()}), required);
    // A class without the attribute gives a null array rather than an empty one, and a null class
    // is accepted with the same answer.
    EXPECT_EQ(nullptr, GetRequiredComponents(ClassOf<shop::Hinge>()).Get());
    EXPECT_EQ(nullptr, GetRequiredComponents(nullptr).Get());
    // The answer is the ancestor that carries the attribute, not the class asked about:
    // NightKeeper has none itself and yields its base Keeper. Door has none in its chain and
    // yields null.
    EXPECT_EQ(ClassOf<shop::Keeper>(), GetParentTypeDisallowingMultipleInclusion(ClassOf<shop::NightKeeper>()));
    EXPECT_EQ(nullptr, GetParentTypeDisallowingMultipleInclusion(ClassOf<shop::Door>()));
}
}  // namespace
