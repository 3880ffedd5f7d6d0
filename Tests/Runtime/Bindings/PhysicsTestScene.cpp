// The physics test scene's settings and boxes.
#include "PhysicsTestScene.h"

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

PhysicsTestScene::PhysicsTestScene() : m_Manager(ProduceObject<PhysicsManager>())
{
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, m_Manager);
    m_Manager->AwakeFromLoad(0);
    // There may be no 2D world, hence the check. The flag is set here and again in the destructor,
    // so a test that turns it off does not affect the next one.
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->SetQueriesStartInColliders(true);
}

PhysicsTestScene::~PhysicsTestScene()
{
    if (Physics2DWorld* world = GetPhysics2DWorldPtr())
        world->SetQueriesStartInColliders(true);
    // The slot is cleared before the manager is destroyed, so the context never holds a pointer to
    // a dead object.
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, nullptr);
    DestroySingleObject(m_Manager);
}

ostrac::Ref<MoxelEngine::BoxCollider> PhysicsTestScene::PlaceBox(const char* name, MoxelEngine::Vector3 position,
                                                                 MoxelEngine::Vector3 size, int32_t layer)
{
    ostrac::Ref<MoxelEngine::BoxCollider> box = Place<MoxelEngine::BoxCollider>(name, position, layer);
    // Place knows nothing of dimensions, so the size is set once the component exists.
    box->set_size(size);
    return box;
}
