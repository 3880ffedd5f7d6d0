// A script component's calls from rendering and the immediate-mode GUI:
// membership in the GUI manager's and render manager's lists, the OnGUI pass
// with its GUI utility calls, saved state and exceptions, OnRenderObject and
// the camera's image filter for OnRenderImage.
#include <gtest/gtest.h>

#include "LifecycleFixture.h"
#include "Managed/Engine/ExitGUIException.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIUtility.h"
#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::GameObject;
using Notes = std::vector<std::string>;

namespace
{
constexpr int kLayoutType = 1;
constexpr int kSkinMode = 0;
constexpr int kCameraClassID = 20;

bool Lists(List<MonoBehaviour>& list, const MonoBehaviour& behaviour)
{
    for (ListNode<MonoBehaviour>* node = list.begin(); node != list.end(); node = node->GetNext())
        if (node->GetOwner() == &behaviour)
            return true;
    return false;
}

class ScriptRendering : public LifecycleTest
{
protected:
    ScriptRendering()
    {
        RegisterIMGUIBindings();
        // The built-in skin every pass begins with is a script object too.
        ScriptFor(ostrac::ClassOf<MoxelEngine::GUISkin>());
        CreateGUIManager();
    }
    ~ScriptRendering() override
    {
        lifecycle::Hook() = nullptr;
        MoxelEngine::GUI::s_Skin = nullptr;
        MoxelEngine::GUISkin::current = nullptr;
        DestroyDefaultGUISkin();
        DestroyGUIManager();
        m_Saved.Restore();
    }

    MonoBehaviour& AddPainter()
    {
        MonoBehaviour& painter = Add<lifecycle::Painter>(MakeGameObject("Sign"));
        SetGUIEvent(m_Event);
        return painter;
    }

    void ThrowFromOnGUI(const MonoBehaviour& painter, bool exitOnPurpose)
    {
        const int32_t id = painter.GetInstanceID();
        lifecycle::Hook() = [=](int32_t noter, const std::string& noted)
        {
            if (noter != id || noted != "OnGUI")
                return;
            if (exitOnPurpose)
                ostrac::Raise<MoxelEngine::ExitGUIException>("exit");
            ostrac::Raise<ostrac::InvalidOperationException>("bad layout");
        };
    }

    GUIEventData m_Event;
    const SavedGUIState m_Saved = SavedGUIState::Save();
};

TEST_F(ScriptRendering, AnOnGUIScriptJoinsTheGUIListAndItsPassRunsStartFirst)
{
    MonoBehaviour& painter = AddPainter();
    EXPECT_TRUE(Lists(GetGUIManager().GetGUIBehaviours(), painter));

    EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
    EXPECT_EQ((Notes{"Start", "OnGUI"}), NotesOf(painter));
    EXPECT_EQ(painter.GetInstanceID(), MoxelEngine::GUIUtility::s_OriginalID) << "the pass began for the painter";
    EXPECT_EQ(kSkinMode, MoxelEngine::GUIUtility::s_SkinMode);
    EXPECT_EQ(0, GetGUIState().guiDepth) << "the pass ended";
    EXPECT_NE(nullptr, painter.GetObjectGUIState());

    painter.SetEnabled(false);
    EXPECT_FALSE(Lists(GetGUIManager().GetGUIBehaviours(), painter));
}

TEST_F(ScriptRendering, TheGUIManagerRunsOnGUIOncePerEventAfterALayoutEvent)
{
    InstallGUIPassCallbacks();
    struct Case
    {
        bool useGUILayout;
        std::vector<int32_t> typesSeen;
    };
    for (const Case& test : {Case{true, {kGUIEventLayout, kGUIEventRepaint}}, Case{false, {kGUIEventRepaint}}})
    {
        MonoBehaviour& painter = AddPainter();
        painter.SetUseGUILayout(test.useGUILayout);
        std::vector<int32_t> typesSeen;
        const int32_t id = painter.GetInstanceID();
        lifecycle::Hook() = [&](int32_t noter, const std::string& noted)
        {
            if (noter == id && noted == "OnGUI")
                typesSeen.push_back(GetGUIState().currentEvent->type);
        };
        GetGUIManager().Repaint();
        EXPECT_EQ(test.typesSeen, typesSeen) << test.useGUILayout;
        painter.SetEnabled(false);
    }
}

TEST_F(ScriptRendering, ThePassReportsAUsedEventAndRestoresTheGUIStateButTheHotControl)
{
    MonoBehaviour& painter = AddPainter();
    ObjectGUIState* seen = nullptr;
    int32_t depthInside = 0;
    lifecycle::Hook() = [&](int32_t, const std::string& noted)
    {
        if (noted != "OnGUI")
            return;
        seen = GetGUIState().objectGUIState;
        depthInside = GetGUIState().guiDepth;
        GetGUIState().hotControl = 7;
        GetGUIState().depth = 3;
        GetGUIState().currentEvent->Use();
    };
    EXPECT_TRUE(painter.DoGUI(kLayoutType, kSkinMode));
    EXPECT_EQ(painter.GetObjectGUIState(), seen);
    EXPECT_EQ(1, depthInside);
    EXPECT_EQ(0, GetGUIState().guiDepth);
    EXPECT_EQ(0, GetGUIState().depth) << "restored";
    EXPECT_EQ(7, GetGUIState().hotControl) << "a control keeps the mouse into the next event";
    EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
}

TEST_F(ScriptRendering, OnGUIExceptionsAreLoggedUnlessTheyExitTheGUI)
{
    struct Case
    {
        bool exitOnPurpose;
        size_t logged;
    };
    for (const Case& test : {Case{true, 0}, Case{false, 1}})
    {
        m_Log.Clear();
        MonoBehaviour& painter = AddPainter();
        ThrowFromOnGUI(painter, test.exitOnPurpose);
        EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
        EXPECT_EQ(0, GetGUIState().guiDepth) << "restored";
        EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
        EXPECT_EQ(test.logged, m_Log.Count("bad layout")) << test.exitOnPurpose;
        EXPECT_EQ(0u, m_Log.Count("exit")) << test.exitOnPurpose;
    }
}

TEST_F(ScriptRendering, AnOnGUIThatDestroysItsGameObjectEndsThePassCleanly)
{
    MonoBehaviour& painter = AddPainter();
    const int32_t gameObjectID = painter.GetGameObject().GetInstanceID();
    lifecycle::Hook() = [=](int32_t, const std::string& noted)
    {
        if (noted == "OnGUI")
            DestroyObjectWithChecks(Object::IDToPointer(gameObjectID), false);
    };
    EXPECT_FALSE(painter.DoGUI(kLayoutType, kSkinMode));
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
    EXPECT_EQ(0, GetGUIState().guiDepth);
    EXPECT_EQ(nullptr, GetGUIState().objectGUIState);
}

TEST_F(ScriptRendering, OnRenderObjectIsCalledFromTheRenderManagersListAfterStart)
{
    MonoBehaviour& painter = AddPainter();
    RenderManager& renderManager = GetRenderManager();
    EXPECT_TRUE(Lists(renderManager.GetOnRenderObjectList(), painter));
    renderManager.CallOnRenderObject();
    EXPECT_EQ((Notes{"Start", "OnRenderObject"}), NotesOf(painter));

    painter.SetEnabled(false);
    renderManager.CallOnRenderObject();
    EXPECT_EQ((Notes{"Start", "OnRenderObject"}), NotesOf(painter));
}

TEST_F(ScriptRendering, AnImageEffectIsTheCamerasFilterWhileEnabled)
{
    GameObject& gameObject = MakeGameObject("Camera");
    Object* camera = AddComponent(gameObject, kCameraClassID, nullptr);
    ASSERT_NE(nullptr, camera);
    MonoBehaviour& effect = Add<lifecycle::ImageEffect>(gameObject);
    const ImageFilters::FilterList filters = static_cast<Camera*>(camera)->GetImageFilters().GetFilters(false);
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(&effect, filters[0].filter);

    // Two native objects standing for the render textures, with their wrappers.
    Object* source = ProduceObject<MonoScript>();
    Object* destination = ProduceObject<MonoScript>();
    for (Object* texture : {source, destination})
        BindScriptingWrapper(ScriptingInstantiateObject(ostrac::ClassOf<MoxelEngine::RenderTexture>()).Get(), *texture);
    filters[0].callback(filters[0].filter, source, destination);
    EXPECT_EQ((Notes{"OnRenderImage"}), NotesOf(effect));
    EXPECT_EQ((Notes{"source"}), NotesOf(*source));
    EXPECT_EQ((Notes{"destination"}), NotesOf(*destination));

    effect.SetEnabled(false);
    EXPECT_TRUE(static_cast<Camera*>(camera)->GetImageFilters().GetFilters(false).empty());
    DestroySingleObject(source);
    DestroySingleObject(destination);
}
}  // namespace
