// The physics raycaster against real colliders: layers left out by the
// camera or the event mask, hits nearest first with their list positions,
// the raycaster's depth, and a raycaster whose own camera is gone (a scene
// stored by hand) falling back to the main camera or to none.
#include <gtest/gtest.h>

#include "EventSystemFixture.h"
#include "Managed/Engine/Camera.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/ObjectOperations/DestroyObject.h"

using MoxelEngine::GameObject;
using ostrac::Ref;

namespace eventsystemtest
{
namespace
{
constexpr int32_t kShelfLayer = 8;

constexpr float kPointX = 300.0f;
constexpr float kPointY = 300.0f;

class PhysicsRaycasting : public EventSystemTest
{
protected:
    // The hits under the point, appended after the given number of earlier entries.
    Ref<EventSystem::RaycastResultList> Cast(PhysicsRaycaster* raycaster, int32_t earlier = 0)
    {
        Ref<PointerEventData> data = ostrac::New<PointerEventData>(m_System.Get());
        data->position = MoxelEngine::Vector2(kPointX, kPointY);
        Ref<EventSystem::RaycastResultList> hits = EventSystem::RaycastResultList::Create();
        for (int32_t i = 0; i < earlier; ++i)
            hits->Add(RaycastResult{});
        raycaster->Raycast(data.Get(), hits.Get());
        return hits;
    }
};

TEST_F(PhysicsRaycasting, HitsComeNearestFirstNumberedFromTheListsCount)
{
    Ref<PhysicsRaycaster> raycaster = AddRaycastCamera("Camera");
    AddBox("Back", kPointX, kPointY, 5.0f);
    AddBox("Front", kPointX, kPointY, 1.0f);
    AddBox("Middle", kPointX, kPointY, 3.0f);
    struct Case
    {
        int32_t earlier;
        float firstIndex;
    };
    for (const Case c : {Case{0, 0.0f}, Case{2, 2.0f}})
    {
        Ref<EventSystem::RaycastResultList> hits = Cast(raycaster.Get(), c.earlier);
        ASSERT_EQ(c.earlier + 3, hits->Count());
        const char* expected[] = {"Front", "Middle", "Back"};
        for (int32_t i = 0; i < 3; ++i)
        {
            const RaycastResult& hit = (*hits)[c.earlier + i];
            EXPECT_EQ(expected[i], ostrac::Utf8(hit.gameObject()->name()));
            EXPECT_EQ(c.firstIndex + static_cast<float>(i), hit.index);
            EXPECT_EQ(raycaster.Get(), hit.module.Get());
        }
        EXPECT_LT((*hits)[c.earlier].distance, (*hits)[c.earlier + 1].distance);
    }
}

TEST_F(PhysicsRaycasting, LayersOutsideTheCameraOrTheEventMaskAreNotReported)
{
    AddBox("Shelf", kPointX, kPointY)->set_layer(kShelfLayer);
    Ref<PhysicsRaycaster> blindCamera = AddRaycastCamera("Blind", 0.0f, ~(1u << kShelfLayer));
    EXPECT_EQ(0, Cast(blindCamera.Get())->Count());
    Ref<PhysicsRaycaster> masked = AddRaycastCamera("Masked");
    EXPECT_EQ(1, Cast(masked.Get())->Count());
    masked->set_eventMask(~(1 << kShelfLayer));
    EXPECT_EQ(0, Cast(masked.Get())->Count());
    EXPECT_EQ(~(1 << kShelfLayer), masked->finalEventMask());
}

TEST_F(PhysicsRaycasting, TheDepthIsTheCamerasDepthTruncatedTowardZero)
{
    EXPECT_EQ(-1, AddRaycastCamera("Below", -1.5f)->depth());
    EXPECT_EQ(2, AddRaycastCamera("Above", 2.7f)->depth());
}
// The required camera removed past the dependency check, as a file without
// it loads; nothing has asked for the event camera yet, so none is cached.
TEST_F(PhysicsRaycasting, WithoutItsOwnCameraTheRaycasterUsesTheMainCameraOrReportsNothing)
{
    Ref<PhysicsRaycaster> raycaster = AddRaycastCamera("Bare");
    DestroyObjectWithChecks(NativeOf<::Camera>(raycaster->GetComponent<MoxelEngine::Camera>().Get()), true);
    ASSERT_TRUE(MoxelEngine::Object::EqualsNull(raycaster->GetComponent<MoxelEngine::Camera>().Get()));
    AddBox("Shelf", kPointX, kPointY);

    EXPECT_TRUE(MoxelEngine::Object::EqualsNull(raycaster->eventCamera().Get()));
    EXPECT_EQ(PhysicsRaycaster::kNoCameraDepth, raycaster->depth());
    EXPECT_EQ(16777215, raycaster->depth());
    EXPECT_EQ(PhysicsRaycaster::kNoEventMaskSet, raycaster->finalEventMask());
    EXPECT_EQ(0, Cast(raycaster.Get())->Count());

    Ref<GameObject> main = AddPixelCamera("Main", 3.0f, ~(1u << kShelfLayer));
    main->set_tag(ostrac::String::Create("MainCamera"));
    Ref<MoxelEngine::Camera> mainCamera = main->GetComponent<MoxelEngine::Camera>();
    EXPECT_EQ(mainCamera.Get(), raycaster->eventCamera().Get());
    EXPECT_EQ(3, raycaster->depth());
    EXPECT_EQ(~(1 << kShelfLayer), raycaster->finalEventMask());
    Ref<EventSystem::RaycastResultList> hits = Cast(raycaster.Get());
    ASSERT_EQ(1, hits->Count());
    EXPECT_EQ("Shelf", ostrac::Utf8((*hits)[0].gameObject()->name()));
}
}  // namespace
}  // namespace eventsystemtest
