// Batched deletion of components that joined scene-wide managers (the 3D and
// 2D physics scenes, the animation manager) or lists of shared assets (a
// clip's animation states): they leave on the main thread, so the deletion
// thread's destructors never meet the main thread waking new ones into the
// same lists.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <set>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"
#include "Tests/Support/GameObjectScene.h"

using Moxel::GameObject;

namespace
{
constexpr int kRounds = 24;
constexpr int kObjectsPerRound = 32;
constexpr float kClipLength = 10.0f;
constexpr float kStep = 0.25f;
const char* const kClip = "Walk";

// A game object with a 3D collider and a playing animation, and one with a
// 2D collider (a game object takes colliders of one kind only).
struct SceneMember
{
    GameObject* gameObject;
    GameObject* gameObject2D;
    Collider* collider;
    Collider2D* collider2D;
    Animation* animation;
};

// The colliders of the shapes in the kit scene.
std::set<const void*> CollisionObjectOwners()
{
    std::set<const void*> owners;
    if (gPhysicsScene == nullptr)
        return owners;
    constexpr physx::PxU32 kEveryActor =
        physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC;
    std::vector<physx::PxRigidActor*> actors(gPhysicsScene->getNbActors(kEveryActor));
    gPhysicsScene->getActors(kEveryActor, actors.data(), static_cast<physx::PxU32>(actors.size()));
    for (physx::PxRigidActor* actor : actors)
    {
        std::vector<physx::PxShape*> shapes(actor->getNbShapes());
        actor->getShapes(shapes.data(), static_cast<physx::PxU32>(shapes.size()));
        for (physx::PxShape* shape : shapes)
            owners.insert(shape->userData);
    }
    return owners;
}

// The owners of the fixtures on the 2D world's ground body, where every
// collider without a rigid body sits from its awakening.
std::set<const void*> FixtureOwners()
{
    std::set<const void*> owners;
    b2Body* ground = GetGroundBody2D();
    for (b2Fixture* fixture = ground != nullptr ? ground->GetFixtureList() : nullptr; fixture != nullptr;
         fixture = fixture->GetNext())
        owners.insert(reinterpret_cast<const void*>(fixture->GetUserData().pointer));
    return owners;
}

class BatchDeleteOfSceneMembers : public GameObjectScene
{
protected:
    void SetUp() override
    {
        InitBatchDelete();
        m_Clip = &legacyclips::LoadRangeClip(kClip, 0.0f, kClipLength);
        m_OwnersBefore = CollisionObjectOwners();
        m_BodiesBefore = FixtureOwners();
    }

    void TearDown() override
    {
        GameObjectScene::TearDown();
        CleanupBatchDelete();
        DestroySingleObject(m_Clip);
    }

    SceneMember MakeMember()
    {
        GameObject& gameObject = Make("Member");
        GameObject& gameObject2D = Make("Member2D");
        SceneMember member{&gameObject, &gameObject2D,
                           static_cast<Collider*>(AddComponent(gameObject, BoxCollider::kClassID, nullptr)),
                           static_cast<Collider2D*>(AddComponent(gameObject2D, BoxCollider2D::kClassID, nullptr)),
                           static_cast<Animation*>(AddComponent(gameObject, Animation::kClassID, nullptr))};
        EXPECT_TRUE(member.collider != nullptr && member.collider2D != nullptr && member.animation != nullptr);
        member.animation->SetClips({PPtr<AnimationClip>(m_Clip->GetInstanceID())});
        member.animation->Play(kClip, Animation::kStopSameLayer);
        return member;
    }

    std::set<const void*> m_OwnersBefore;
    std::set<const void*> m_BodiesBefore;
    AnimationClip* m_Clip = nullptr;
};
}  // namespace

// Each round hands the old members to the deletion thread one by one while
// new ones wake on the main thread; once the thread has deleted them all,
// the lists hold exactly the members still alive.
TEST_F(BatchDeleteOfSceneMembers, ScenesListExactlyTheLiveMembersWhileOldOnesAreDeleted)
{
    std::vector<SceneMember> live;
    for (int i = 0; i < kObjectsPerRound; ++i)
        live.push_back(MakeMember());
    for (int round = 0; round < kRounds; ++round)
    {
        std::vector<SceneMember> next;
        for (const SceneMember& old : live)
        {
            DestroyGameObjectHierarchy(*old.gameObject);
            DestroyGameObjectHierarchy(*old.gameObject2D);
            next.push_back(MakeMember());
        }
        live.swap(next);
    }
    CleanupBatchDelete();  // joins the thread: every destructor has run
    InitBatchDelete();

    std::set<const void*> owners = m_OwnersBefore;
    std::set<const void*> bodies = m_BodiesBefore;
    for (const SceneMember& member : live)
    {
        owners.insert(member.collider);
        bodies.insert(member.collider2D);
    }
    EXPECT_EQ(owners, CollisionObjectOwners());
    EXPECT_EQ(bodies, FixtureOwners());

    UpdateAnimationManager(false, kStep);
    for (const SceneMember& member : live)
        EXPECT_FLOAT_EQ(kStep, member.animation->GetState(kClip)->GetTime());
}

// An animation prepared for destruction has taken its states out of its
// clip's list already, on the main thread: the destructor, run later on the
// deletion thread, leaves the shared clip alone.
TEST_F(BatchDeleteOfSceneMembers, AnAnimationLeavesItsClipsListBeforeTheDeletionThreadDeletesIt)
{
    const auto listedStates = [this] {
        int count = 0;
        AnimationClip::LegacyStateList& users = m_Clip->GetLegacyStateUsers();
        for (auto* node = users.begin(); node != users.end(); node = node->GetNext())
            ++count;
        return count;
    };
    Animation* animation =
        static_cast<Animation*>(ProduceObjectOfClass<Animation>(kMemBaseObjectId, kCreateAndRegister));
    ASSERT_NE(nullptr, animation);
    animation->SetClips({PPtr<AnimationClip>(m_Clip->GetInstanceID())});
    animation->BuildAnimationStates();
    ASSERT_EQ(1, listedStates());
    LockObjectCreation();
    Object::PrepareForDestroy(animation);
    UnlockObjectCreation();
    EXPECT_EQ(0, listedStates());
    Object::DeleteAfterPrepare(animation);
    EXPECT_EQ(0, listedStates());
}
