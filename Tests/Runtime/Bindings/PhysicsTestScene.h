// A small physics scene built the way scripts build one: game objects with
// colliders placed through their transforms, removed with the fixture, and
// the physics settings at their defaults for each test.
#pragma once

#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Engine/Vector3.h"

// Positions and distances after a physics step agree to a millimetre.
inline constexpr float kPhysicsTolerance = 1e-3f;

inline void ExpectNear(const MoxelEngine::Vector3& expected, const MoxelEngine::Vector3& actual,
                       float tolerance = kPhysicsTolerance)
{
    EXPECT_TRUE((expected - actual).sqrMagnitude() <= tolerance * tolerance) << "expected " << expected.x << ", "
                                                                             << expected.y << ", " << expected.z;
}

class PhysicsManager;

class PhysicsTestScene : public BindingTest
{
protected:
    PhysicsTestScene();
    ~PhysicsTestScene() override;

    // A game object on the layer, at the position, with a component of T.
    template <class T>
    ostrac::Ref<T> Place(const char* name, MoxelEngine::Vector3 position, int32_t layer = 0)
    {
        ostrac::Ref<MoxelEngine::GameObject> gameObject = Create(name);
        gameObject->set_layer(layer);
        gameObject->transform()->set_position(position);
        return gameObject->AddComponent<T>();
    }

    // A box collider of the size at the position.
    ostrac::Ref<MoxelEngine::BoxCollider> PlaceBox(const char* name, MoxelEngine::Vector3 position,
                                                   MoxelEngine::Vector3 size, int32_t layer = 0);

    // The scene's settings, in the manager-context slot for the test.
    PhysicsManager* m_Manager;
};
