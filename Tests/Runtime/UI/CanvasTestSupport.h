// A fixture of real canvases and canvas renderers: elements with one quad
// and a material of a shader that declares the stencil properties, and the
// canvas's records read back by the names of their game objects.
#pragma once

#include <string>
#include <vector>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Runtime/UI/UIHierarchy.h"

inline constexpr char kStencilShaderText[] =
    "Shader \"Test/Stencil\" { Properties { _Stencil (\"S\", Float) = 0 _StencilOp (\"O\", Float) = 0 "
    "_StencilReadMask (\"R\", Float) = 255 _StencilWriteMask (\"W\", Float) = 255 _ColorMask (\"C\", Float) = 15 } "
    "SubShader { Pass { } } }";

class CanvasTest : public UIHierarchyTest
{
protected:
    CanvasTest()
    {
        ScopedShaderGlobals::SetShaderText(*m_Shader, kStencilShaderText);
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    ~CanvasTest() override
    {
        DestroyObjectWithChecks(m_Material, false);
        DestroyObjectWithChecks(m_Shader, false);
    }

    UI::Canvas& CanvasOn(Transform& node) { return Get<UI::Canvas>(node); }
    Transform& CanvasNode(const char* name, Transform* parent = nullptr) { return Node(name, parent, "Canvas"); }

    // An element with one quad of the given size at its origin and the
    // fixture's material.
    Transform& Element(const char* name, Transform* parent, bool mask = false, float size = 10.0f)
    {
        Transform& node = Node(name, parent, "CanvasRenderer");
        UI::CanvasRenderer& renderer = Get<UI::CanvasRenderer>(node);
        const std::vector<UIVertex> quad = Quad(size);
        renderer.SetVertices(quad.data(), static_cast<int>(quad.size()));
        renderer.SetMaterial(m_Material, nullptr);
        renderer.SetIsMask(mask);
        return node;
    }
    static UI::CanvasRenderer& RendererOf(Transform& node) { return Get<UI::CanvasRenderer>(node); }

    static std::vector<UIVertex> Quad(float size)
    {
        std::vector<UIVertex> vertices(4, UIVertex{});
        const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(0, size, 0), Vector3f(size, size, 0),
                                     Vector3f(size, 0, 0)};
        for (int i = 0; i < 4; ++i)
        {
            vertices[static_cast<size_t>(i)].position = corners[i];
            vertices[static_cast<size_t>(i)].color = ColorRGBA32(255, 255, 255, 255);
        }
        return vertices;
    }

    // The canvas's records after an update, named by their renderers' game
    // objects: "A", "pop(A)", and "[N]" for the placeholder of child canvas N.
    static std::vector<std::string> RecordNames(UI::Canvas& canvas, const std::vector<Transform*>& nodes)
    {
        canvas.UpdateBatches();
        const UI::CanvasElementList& list = canvas.GetElementList();
        std::vector<std::string> names(list.records.size(), "?");
        for (Transform* node : nodes)
        {
            const char* name = node->GetGameObject().GetName();
            if (UI::CanvasRenderer* renderer = node->GetGameObject().QueryComponent<UI::CanvasRenderer>())
            {
                if (renderer->GetMainSlot().list == &list)
                    names[static_cast<size_t>(renderer->GetMainSlot().recordIndex)] = name;
                if (renderer->GetPopSlot().list == &list)
                    names[static_cast<size_t>(renderer->GetPopSlot().recordIndex)] = std::string("pop(") + name + ")";
            }
        }
        // Placeholders are appended in the order of their indices.
        float placeholder = 0.0f;
        for (size_t i = 0; i < list.records.size(); ++i)
        {
            if (list.records[i].nestedCanvas == 0)
                continue;
            for (UI::Canvas* child : canvas.GetChildCanvases())
            {
                if (child->GetPlaceholderIndex() == placeholder)
                    names[i] = std::string("[") + child->GetGameObject().GetName() + "]";
            }
            placeholder += 1.0f;
        }
        return names;
    }

    ScopedShaderGlobals m_Globals;
    Shader* m_Shader = ProduceObject<Shader>();
    Material* m_Material = nullptr;
};
