// UI elements on the real engine: game objects with rect transforms under
// canvases, made by name with the components a test names, destroyed with
// the fixture together with the white texture and the default canvas
// material that graphics draw with. On the toolkit's fixture by default; on
// its input fixture for elements that meet cameras and colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/RectTransform.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitFixture.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

template <class Base>
class UIElementTestOn : public Base
{
protected:
    // A new object with a rect transform of that size and the named native component (none: only the transform).
    ostrac::Ref<MoxelEngine::GameObject> Element(const char* name, MoxelEngine::GameObject* parent,
                                                 const char* component, MoxelEngine::Vector2 size = {100, 50})
    {
        Moxel::GameObject& native = component ? CreateGameObject(name, "RectTransform", component, nullptr)
                                              : CreateGameObject(name, "RectTransform", nullptr);
        m_Made.push_back(native.GetInstanceID());
        ostrac::Ref<MoxelEngine::GameObject> go = ostrac::CastTo<MoxelEngine::GameObject>(GetScriptingWrapper(&native));
        if (parent != nullptr)
            go->transform()->SetParent(parent->transform().Get(), false);
        RectOf(go.Get())->set_sizeDelta(size);
        return go;
    }
    ostrac::Ref<MoxelEngine::Canvas> AddCanvas(const char* name)
    {
        const ostrac::Ref<MoxelEngine::GameObject> go = Element(name, nullptr, "Canvas");
        return go->GetComponent<MoxelEngine::Canvas>();
    }
    static ostrac::Ref<MoxelEngine::RectTransform> RectOf(MoxelEngine::GameObject* go)
    {
        return ostrac::CastTo<MoxelEngine::RectTransform>(go->transform());
    }
    static void RenderCanvases() { MoxelEngine::Canvas::ForceUpdateCanvases(); }

    // Destroys the objects made so far, the last made first.
    void DestroyMade()
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(*it)))
                DestroyObjectWithChecks(gameObject, false);
        m_Made.clear();
    }

    ~UIElementTestOn() override
    {
        DestroyMade();
        // The white texture and the default material the graphics drew
        // with live for the run; the fixture ends them so that the
        // program ends with no object left behind.
        DestroyBuiltinTextures();
        if (ostrac::Ref<MoxelEngine::Material> material = MoxelEngine::Canvas::GetDefaultCanvasMaterial())
            MoxelEngine::Object::DestroyImmediate(material.Get());
    }

    std::vector<int32_t> m_Made;
};

using UIElementTest = UIElementTestOn<ToolkitTest>;
