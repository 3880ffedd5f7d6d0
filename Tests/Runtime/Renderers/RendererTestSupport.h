// A component added to a game object, a game object with a transform and a
// mesh renderer, made and destroyed through the object model as scenes make
// them, a listener that records the renderer's visibility events, the check
// of one shader vector and the channels of a position-only pass.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshRenderer.h"

// A new component of class T on the game object.
template <class T>
T& AddComponentOf(Moxel::GameObject& gameObject)
{
    return *static_cast<T*>(AddComponentToGameObject(gameObject, T::kClassID, nullptr));
}

// Each component equal, the message naming the vector.
inline void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* name)
{
    EXPECT_EQ(expected.x, actual.x) << name;
    EXPECT_EQ(expected.y, actual.y) << name;
    EXPECT_EQ(expected.z, actual.z) << name;
    EXPECT_EQ(expected.w, actual.w) << name;
}

// The channels of a pass that reads positions only.
inline VertexChannelMap PositionChannels()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    return channels;
}

class RendererObject
{
public:
    explicit RendererObject(bool active = true)
    {
        m_GameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        m_GameObject->Reset();
        m_GameObject->AwakeFromLoad(4);
        m_Transform = static_cast<Transform*>(AddComponentToGameObject(*m_GameObject, Transform::kClassID, nullptr));
        if (active)
            m_GameObject->Activate();
        m_Renderer =
            static_cast<MeshRenderer*>(AddComponentToGameObject(*m_GameObject, MeshRenderer::kClassID, nullptr));
    }
    ~RendererObject()
    {
        if (m_GameObject != nullptr)
            DestroyObjectWithChecks(m_GameObject, false);
    }
    RendererObject(const RendererObject&) = delete;
    RendererObject& operator=(const RendererObject&) = delete;

    Moxel::GameObject& GameObject() { return *m_GameObject; }
    Transform& GetTransform() { return *m_Transform; }
    MeshRenderer& Renderer() { return *m_Renderer; }

private:
    Moxel::GameObject* m_GameObject = nullptr;
    Transform* m_Transform = nullptr;
    MeshRenderer* m_Renderer = nullptr;
};

// The event codes a renderer raised, in order, while listened to.
class VisibilityListener
{
public:
    explicit VisibilityListener(Object& object) : m_Object(object) { m_Object.AddEvent(&Record, this); }
    ~VisibilityListener() { m_Object.RemoveEvent(&Record, this); }
    VisibilityListener(const VisibilityListener&) = delete;
    VisibilityListener& operator=(const VisibilityListener&) = delete;

    const std::vector<int>& Codes() const { return m_Codes; }

private:
    static void Record(void* userData, Object*, int code)
    {
        static_cast<VisibilityListener*>(userData)->m_Codes.push_back(code);
    }

    Object& m_Object;
    std::vector<int> m_Codes;
};
