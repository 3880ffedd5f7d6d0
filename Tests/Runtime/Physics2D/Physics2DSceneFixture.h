// A fixture of small 2D scenes: the 2D settings in their context slot (at
// their defaults), game objects with 2D components made the engine's way,
// and fixed steps through the installed manager.
#pragma once

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/GameObjectScene.h"

inline constexpr float kStep2D = 0.02f;
inline constexpr float kTolerance2D = 1e-4f;

class Physics2DScene : public GameObjectScene
{
protected:
    void SetUp() override
    {
        m_Settings = ProduceObject<Physics2DSettings>();
        m_Settings->Reset();
        SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, m_Settings);
        m_Settings->AwakeFromLoad(0);
        ASSERT_NE(nullptr, GetPhysics2DWorldPtr());
        ASSERT_NE(nullptr, GetPhysics2DManager());
    }

    void TearDown() override
    {
        GameObjectScene::TearDown();
        SetManagerPtrInContext(Physics2DSettings::kManagerContextSlot, nullptr);
        DestroySingleObject(m_Settings);
    }

    template <class T>
    T& AddTo(Moxel::GameObject& gameObject)
    {
        auto* component = static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
        EXPECT_NE(nullptr, component);
        return *component;
    }

    // Attached by hand: adding the component the usual way brings the
    // rigid body it asks for.
    template <class T>
    T& AttachWithoutRequirements(Moxel::GameObject& gameObject)
    {
        T& component = *ProduceObject<T>();
        component.Reset();
        gameObject.AddComponentInternal(&component);
        component.AwakeFromLoad(0);
        return component;
    }

    // A game object at the position, under the parent when given.
    Moxel::GameObject& MakeAt(const char* name, const Vector3f& position, Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = Make(name, parent);
        gameObject.QueryTransform()->SetPosition(position);
        return gameObject;
    }

    // A body of the kind with a unit box.
    Rigidbody2D& BoxBody(const char* name, const Vector3f& position, bool kinematic = false)
    {
        Moxel::GameObject& gameObject = MakeAt(name, position);
        Rigidbody2D& body = AddTo<Rigidbody2D>(gameObject);
        body.SetIsKinematic(kinematic);
        AddTo<BoxCollider2D>(gameObject);
        return body;
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Manager().FixedUpdate(kStep2D);
    }

    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    static Physics2DWorld& World() { return *GetPhysics2DWorldPtr(); }
    static b2Body& Ground() { return *GetGroundBody2D(); }

    static Vector3f PositionOf(const Moxel::Component& component)
    {
        return component.GetGameObject().QueryTransform()->GetPosition();
    }

    Physics2DSettings* m_Settings = nullptr;
};
