// A fixture of small physics scenes: a physics manager in its context slot
// (at its defaults), game objects with colliders made the engine's way, and
// ray casts through the manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Numerics/Ray.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/GameObjectScene.h"

inline constexpr float kPhysicsTolerance = 1e-4f;
inline const Vector3f kAlongZ(0.0f, 0.0f, 1.0f);
// The fixed time step the tests step the physics by.
inline constexpr float kFixedDelta = 0.02f;

// Each axis within the tolerance, for the engine's vectors and the kit's.
template <class Vector>
void ExpectNear(const Vector3f& expected, const Vector& actual, float tolerance = kPhysicsTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class PhysicsScene : public GameObjectScene
{
protected:
    void SetUp() override
    {
        m_Manager = ProduceObject<PhysicsManager>();
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);
    }

    void TearDown() override
    {
        GameObjectScene::TearDown();
        SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, nullptr);
        DestroySingleObject(m_Manager);
    }

    template <class T> T& AddTo(Moxel::GameObject& gameObject)
    {
        auto* component = static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr));
        EXPECT_NE(nullptr, component);
        return *component;
    }

    // A game object at the position, on the layer, with a collider of T.
    template <class T>
    T& Place(const char* name, const Vector3f& position, int layer = 0, Moxel::GameObject* parent = nullptr)
    {
        Moxel::GameObject& gameObject = Make(name, parent);
        gameObject.SetLayer(static_cast<uint32_t>(layer));
        gameObject.QueryTransform()->SetPosition(position);
        return AddTo<T>(gameObject);
    }

    BoxCollider& PlaceBox(const char* name, const Vector3f& position, int layer = 0)
    {
        return Place<BoxCollider>(name, position, layer);
    }

    // The name of the game object whose collider the ray meets first.
    std::string FirstHit(const Vector3f& origin, const Vector3f& direction, float distance = 1000.0f,
                         uint32_t mask = ~0u)
    {
        RaycastHit hit{};
        if (!m_Manager->Raycast(Ray{origin, direction}, hit, mask, distance))
            return "(none)";
        return hit.collider->GetGameObject().GetName();
    }

    PhysicsManager* m_Manager = nullptr;
};
