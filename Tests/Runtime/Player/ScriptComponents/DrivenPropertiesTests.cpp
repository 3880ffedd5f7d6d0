// A rect transform asks scripts to re-apply driven values when it wakes and
// when it is deactivated: the engine assembly's static method is called with
// the transform's managed object, which the call makes.
#include <gtest/gtest.h>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RectTransform.h"
#include "ScriptComponentFixtures.h"

namespace
{
TEST_F(ScriptComponentTest, ARectTransformCallsTheScriptsWithItsManagedObject)
{
    Moxel::GameObject& panel = MakeGameObject("Panel");
    Moxel::Component* rect = AddComponentByName(panel, "RectTransform", nullptr);
    ASSERT_NE(nullptr, rect);
    ASSERT_NE(nullptr, rect->GetCachedScriptingObject()) << "the call's argument was made";
    EXPECT_EQ(ostrac::ClassOf<MoxelEngine::RectTransform>(),
              FromEngineWrapper(rect->GetCachedScriptingObject())->GetClass());
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(ScriptComponentTest, WithoutAScriptManagerARectTransformCallsNothing)
{
    Moxel::GameObject& panel = MakeGameObject("Panel");
    Object* manager = GetManagerFromContext(5);
    SetManagerPtrInContext(5, nullptr);
    Moxel::Component* rect = AddComponentByName(panel, "RectTransform", nullptr);
    SetManagerPtrInContext(5, manager);
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(nullptr, rect->GetCachedScriptingObject());
}
}  // namespace
