// UI elements as scripts see them: game objects with a rect transform (and
// the components asked for) in a started engine assembly, the script
// handles on their rect transforms and components, and the log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../Mono/Glue/LoadedMonoManager.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Tests/Support/LogCapture.h"

class UICanvasTest : public testing::Test
{
protected:
    static constexpr float kTolerance = 1e-4f;

    ~UICanvasTest() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
                DestroyObjectWithChecks(gameObject, false);
        }
    }

    // A new active game object with a rect transform and the named
    // components (the list ends with nullptr), under the parent when given.
    template <class... Names>
    ostrac::Ref<MoxelEngine::RectTransform> Element(const char* name, MoxelEngine::Transform* parent, Names... names)
    {
        Moxel::GameObject& gameObject = CreateGameObject(name, "RectTransform", names..., nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        ostrac::Ref<MoxelEngine::RectTransform> rect = Script<MoxelEngine::RectTransform>(gameObject.QueryTransform());
        if (parent != nullptr)
            rect->SetParent(parent, false);
        return rect;
    }

    // The script object of an engine object.
    template <class T>
    static ostrac::Ref<T> Script(::Object* native)
    {
        return ostrac::CastTo<T>(GetScriptingWrapper(native));
    }

    // The engine object behind a script object.
    template <class T>
    static T& Native(const MoxelEngine::Object* object)
    {
        return *DynamicObjectCast<T>(static_cast<::Object*>(object->GetCachedPtr()));
    }

    // The component of that class on the rect transform's game object.
    template <class ScriptType, class NativeType>
    static ostrac::Ref<ScriptType> ComponentOf(MoxelEngine::RectTransform* rect)
    {
        return Script<ScriptType>(Native<UI::RectTransform>(rect).GetGameObject().template QueryComponent<NativeType>());
    }

    static void ExpectNear(MoxelEngine::Vector3 expected, MoxelEngine::Vector3 actual)
    {
        EXPECT_NEAR(expected.x, actual.x, kTolerance);
        EXPECT_NEAR(expected.y, actual.y, kTolerance);
        EXPECT_NEAR(expected.z, actual.z, kTolerance);
    }
    static void ExpectNear(MoxelEngine::Vector2 expected, MoxelEngine::Vector2 actual)
    {
        EXPECT_NEAR(expected.x, actual.x, kTolerance);
        EXPECT_NEAR(expected.y, actual.y, kTolerance);
    }

    LoadedMonoManager m_Manager{{"MoxelEngine.dll"}};
    LogCapture m_Log{LogCaptureHooks::kConsole};
    std::vector<int32_t> m_GameObjects;
};
