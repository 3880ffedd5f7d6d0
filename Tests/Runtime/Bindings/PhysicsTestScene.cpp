// The physics test scene's settings and boxes.
#include "PhysicsTestScene.h"

#include "Runtime/Physics/PhysicsScene.h"
#include "Runtime/Physics2D/Physics2DScene.h"

PhysicsTestScene::PhysicsTestScene()
{
    GetPhysicsScene().SetQueriesHitTriggers(true);
    GetPhysics2DScene().SetQueriesStartInColliders(true);
}

PhysicsTestScene::~PhysicsTestScene()
{
    GetPhysicsScene().SetQueriesHitTriggers(true);
    GetPhysics2DScene().SetQueriesStartInColliders(true);
}

ostrac::Ref<MoxelEngine::BoxCollider> PhysicsTestScene::PlaceBox(const char* name, MoxelEngine::Vector3 position,
                                                                 MoxelEngine::Vector3 size, int32_t layer)
{
    ostrac::Ref<MoxelEngine::BoxCollider> box = Place<MoxelEngine::BoxCollider>(name, position, layer);
    box->set_size(size);
    return box;
}
