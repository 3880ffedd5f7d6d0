// The trail renderer: recording past the minimum distance, expiry strictly
// after the lifetime, the autodestruct, the bounds it grows at each update
// and shrinks at each draw, and the strip drawn from the object's position.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Runtime/Renderers/StoredStripRenderers.h"
#include "Tests/Runtime/Renderers/StripDrawingFixture.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives one trail component with explicit times and positions and checks its recorded points, its
// bounds and the vertices it draws. Load fills the renderer through the converting read and awakes
// it, MoveAndUpdate sets the transform and then runs the update, and Draw renders into the
// fixture's recording buffer. Delayed destruction is rerouted into a static list, so the
// autodestruct can be observed while the object stays alive. Colours are compared as packed 32-bit
// values.
uint32_t PackedTrailColor(ColorRGBA32 color) { return std::bit_cast<uint32_t>(color); }

struct Destructions
{
    // The hook that fills this list captures nothing, so it needs a place with static lifetime to
    // write to. The list outlives a single test, which is why the fixture clears it in its
    // constructor.
    static std::vector<std::pair<Object*, float>>& Get()
    {
        static std::vector<std::pair<Object*, float>> s_Calls;
        return s_Calls;
    }
};

class TrailRendererTest : public StripDrawingTest
{
protected:
    TrailRendererTest()
    {
        m_Trail = static_cast<TrailRenderer*>(AddComponentToGameObject(*m_Object, TrailRenderer::kClassID, nullptr));
        // The whole table is copied and one entry replaced, so the other services keep working.
        // The destructor puts the saved table back for the tests that follow.
        m_SavedServices = GetCameraServices();
        CameraServices services = m_SavedServices;
        services.destroyObjectDelayed = [](Object* object, float delay) {
            Destructions::Get().emplace_back(object, delay);
        };
        SetCameraServices(services);
        Destructions::Get().clear();
    }
    ~TrailRendererTest() override { SetCameraServices(m_SavedServices); }

    // The stored fields read into the renderer as a scene load does.
    void Load(const StoredTrail& stored)
    {
        // Transfer is a non-const member, so the const argument cannot be written out directly;
        // the copy also lets tests pass a temporary such as StoredTrail{}.
        StoredTrail copy = stored;
        Convert(copy, *m_Trail, false);
        m_Trail->AwakeFromLoad(0);
    }

    // Moves the object (which tells the trail) and runs the frame's update.
    void MoveAndUpdate(const Vector3f& position, float now)
    {
        m_Transform->SetPosition(position);
        m_Trail->UpdateTrail(now);
    }

    size_t PointCount() const { return m_Trail->GetRecordedPoints().size(); }
    void Draw() { m_Trail->Render(0, m_Channels); }

    TrailRenderer* m_Trail = nullptr;
    CameraServices m_SavedServices;
};

TEST_F(TrailRendererTest, ANewTrailFadesWhiteToClearAndRecordsAtItsFirstUpdate)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    const TrailRenderer::Colors& colors = m_Trail->GetColors();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PackedTrailColor(white), PackedTrailColor(colors.entries[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(PackedTrailColor(ColorRGBA32(255, 255, 255, 0)), PackedTrailColor(colors.entries[4]));
    EXPECT_EQ(5.0f, m_Trail->GetTime());
    EXPECT_FLOAT_EQ(0.1f, m_Trail->GetMinVertexDistance());
    // The test has not moved the object at this point: the first update records a point without
    // it.
    m_Trail->UpdateTrail(0.0f);
    EXPECT_EQ(1u, PointCount());
}

TEST_F(TrailRendererTest, RecordsOnlyMovesBeyondTheMinimumDistance)
{
    Load(StoredTrail{});
    MoveAndUpdate(Vector3f(0, 0, 0), 0.0f);
    ASSERT_EQ(1u, PointCount());
    // A move of exactly the minimum distance, 0.1, is not beyond it and records nothing.
    MoveAndUpdate(Vector3f(0.1f, 0, 0), 0.1f);
    EXPECT_EQ(1u, PointCount());
    // The distance counts from the last recorded point at x = 0, not from the previous position:
    // 0.11 exceeds 0.1, although this step alone is just 0.01.
    MoveAndUpdate(Vector3f(0.11f, 0, 0), 0.2f);
    ASSERT_EQ(2u, PointCount());
    // New points go in at the front, so front() is the newest and the oldest point is at the back.
    EXPECT_EQ(Vector3f(0.11f, 0, 0), m_Trail->GetRecordedPoints().front().position);
    EXPECT_EQ(0.2f, m_Trail->GetRecordedPoints().front().time);
    // Without a transform change the update records nothing, however far.
    m_Trail->UpdateTrail(0.3f);
    EXPECT_EQ(2u, PointCount());
}

TEST_F(TrailRendererTest, PointsExpireStrictlyAfterTheirLifetime)
{
    Load(StoredTrail{});
    MoveAndUpdate(Vector3f(0, 0, 0), 1.0f);
    MoveAndUpdate(Vector3f(1, 0, 0), 2.0f);
    // With the default lifetime of 5, the first point is exactly 5 old here and stays. At 6.5 it
    // is 5.5 old and goes while the second, 4.5 old, stays; at 7.5 the second is 5.5 old and goes
    // too.
    m_Trail->UpdateTrail(6.0f);
    EXPECT_EQ(2u, PointCount());
    m_Trail->UpdateTrail(6.5f);
    ASSERT_EQ(1u, PointCount());
    EXPECT_EQ(Vector3f(1, 0, 0), m_Trail->GetRecordedPoints().front().position);
    m_Trail->UpdateTrail(7.5f);
    EXPECT_EQ(0u, PointCount());
}

TEST_F(TrailRendererTest, ALifetimeThatIsNotFiniteExpiresPointsAtTheNextUpdateAndIsReportedOnce)
{
    LogCapture log;
    // Runs on through both lifetimes, so that time does not jump back on the renderer they share:
    // the first ends at 3 and the second at 6.
    float now = 0.0f;
    for (float lifetime : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        StoredTrail stored;
        stored.time = lifetime;
        Load(stored);
        for (float x : {0.0f, 5.0f, 10.0f})
        {
            now += 1.0f;
            MoveAndUpdate(Vector3f(x, now, 0), now);
        }
        // The three moves are far enough apart to record a point each, yet the update that records
        // one drops the one before it, so the newest alone is left.
        EXPECT_EQ(1u, PointCount()) << lifetime;
        EXPECT_EQ(Vector3f(10, now, 0), m_Trail->GetRecordedPoints().front().position) << lifetime;
    }
    // The capture spans both passes: infinity and then NaN on the same renderer give one report
    // together.
    EXPECT_EQ(1u, log.Count("lifetime is not a finite number"));
}

TEST_F(TrailRendererTest, AStationaryTrailShrinksWithItsHeadOnTheObject)
{
    Load(StoredTrail{});
    for (int i = 0; i < 4; ++i)
        MoveAndUpdate(Vector3f(static_cast<float>(i), 0, 5), static_cast<float>(i));
    ASSERT_EQ(4u, PointCount());
    m_Transform->SetPosition(Vector3f(3.05f, 0, 5));
    // The step of 0.05 is too short to record. The points from times 0 and 1 are 6.5 and 5.5 old
    // and expire, which leaves those at x = 2 and x = 3.
    m_Trail->UpdateTrail(6.5f);
    ASSERT_EQ(2u, PointCount());
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<LineVertex>& drawn = VBO().draws[0];
    // Two vertices for each of the two points, head pair first.
    ASSERT_EQ(4u, drawn.size());
    // The head pair is centred on where the object is, not on its last record.
    EXPECT_FLOAT_EQ(3.05f, (drawn[0].position.x + drawn[1].position.x) * 0.5f);
    EXPECT_FLOAT_EQ(2.0f, (drawn[2].position.x + drawn[3].position.x) * 0.5f);
}

TEST_F(TrailRendererTest, FewerThanTwoPointsDrawNothing)
{
    Load(StoredTrail{});
    Draw();
    MoveAndUpdate(Vector3f(0, 0, 5), 0.0f);
    Draw();
    EXPECT_TRUE(VBO().acquired.empty());
}

TEST_F(TrailRendererTest, TheTailColourIsEntryThreeMostOfTheWayToEntryFour)
{
    Load(StoredTrail{});
    MoveAndUpdate(Vector3f(0, 0, 5), 0.0f);
    MoveAndUpdate(Vector3f(1, 0, 5), 1.0f);
    Draw();
    ASSERT_EQ(1u, VBO().draws.size());
    const std::vector<LineVertex>& drawn = VBO().draws[0];
    EXPECT_EQ(PackedTrailColor(ColorRGBA32(255, 0, 0, 255)), PackedTrailColor(drawn[0].color));
    // The stored entries 3 and 4 are 0 and 255 in all four channels, so 254 shows that the blend
    // stops just short of entry 4.
    EXPECT_EQ(PackedTrailColor(ColorRGBA32(254, 254, 254, 254)), PackedTrailColor(drawn[3].color));
}

TEST_F(TrailRendererTest, UpdatesGrowTheBoundsByTheLargerHalfWidthAndDrawsShrinkThem)
{
    StoredTrail stored;
    stored.startWidth = 1.0f;
    stored.endWidth = 3.0f;
    Load(stored);
    // The stored box starts as the point at the origin, and updates only grow it.
    MoveAndUpdate(Vector3f(10, 0, 5), 0.0f);
    // The larger width is 3, so the margin is 1.5 on each axis. In x the point covers 8.5 to 11.5
    // and in z 3.5 to 6.5; the origin keeps the minimum of both at 0.
    EXPECT_EQ(Vector3f(0, -1.5f, 0), m_Trail->GetStoredBounds().min);
    EXPECT_EQ(Vector3f(11.5f, 1.5f, 6.5f), m_Trail->GetStoredBounds().max);
    MoveAndUpdate(Vector3f(12, 0, 5), 1.0f);
    EXPECT_EQ(Vector3f(13.5f, 1.5f, 6.5f), m_Trail->GetStoredBounds().max);
    const AABB& world = m_Trail->GetWorldAABB();
    // The stored box runs from 0 to 13.5 in x and from 0 to 6.5 in z, and half of each is both the
    // centre and the extent.
    EXPECT_EQ(Vector3f(6.75f, 0, 3.25f), world.center);
    EXPECT_EQ(Vector3f(6.75f, 1.5f, 3.25f), world.extents);
    // A draw keeps only the drawn trail: from the object back to the oldest point.
    m_Transform->SetPosition(Vector3f(11, 0, 5));
    Draw();
    // The head is drawn at the object's x = 11 instead of the recorded 12, and the oldest point is
    // at 10. With the margin of 1.5 that gives 8.5 to 12.5, so the recorded 12 no longer counts.
    EXPECT_EQ(Vector3f(8.5f, -1.5f, 3.5f), m_Trail->GetStoredBounds().min);
    EXPECT_EQ(Vector3f(12.5f, 1.5f, 6.5f), m_Trail->GetStoredBounds().max);
    EXPECT_EQ(Vector3f(10.5f, 0, 5), m_Trail->GetWorldAABB().center);
}

TEST_F(TrailRendererTest, AutodestructOnlyAfterATrailWasShownAndThenRanOut)
{
    StoredTrail stored;
    stored.autodestruct = true;
    stored.time = 1.0f;
    Load(stored);
    MoveAndUpdate(Vector3f(0, 0, 0), 0.0f);
    m_Trail->UpdateTrail(5.0f);
    EXPECT_EQ(0u, PointCount());
    // A single point does not make a trail, so its expiry destroys nothing.
    EXPECT_TRUE(Destructions::Get().empty());
    MoveAndUpdate(Vector3f(2, 0, 0), 10.0f);
    MoveAndUpdate(Vector3f(3, 0, 0), 10.5f);
    EXPECT_TRUE(m_Trail->HasShownTrail());
    EXPECT_TRUE(Destructions::Get().empty());
    // The point from 10.0 is 1.25 old and expires, while the one from 10.5 is 0.75 old and stays.
    // Falling below two points is enough to count as run out.
    m_Trail->UpdateTrail(11.25f);
    ASSERT_EQ(1u, Destructions::Get().size());
    // The game object is handed over for destruction, not the trail component.
    EXPECT_EQ(m_Object, Destructions::Get()[0].first);
    EXPECT_EQ(-100.0f, Destructions::Get()[0].second);
}

TEST_F(TrailRendererTest, WithoutAutodestructLoadingClearsTheShownFlag)
{
    Load(StoredTrail{});
    MoveAndUpdate(Vector3f(0, 0, 0), 0.0f);
    MoveAndUpdate(Vector3f(1, 0, 0), 1.0f);
    ASSERT_TRUE(m_Trail->HasShownTrail());
    Load(StoredTrail{});
    EXPECT_FALSE(m_Trail->HasShownTrail());
    // At time 100 any point recorded so far is past its lifetime of 5, and the object must still
    // be left alone.
    m_Trail->UpdateTrail(100.0f);
    EXPECT_TRUE(Destructions::Get().empty());
}

TEST_F(TrailRendererTest, EveryReadKindGivesBackTheStoredFields)
{
    StoredTrail stored;
    // A new trail starts with lifetime 5, minimum distance 0.1 and white colours, so values other
    // than these show that the read really set them.
    stored.time = 2.5f;
    stored.startWidth = 0.25f;
    stored.endWidth = 4.0f;
    stored.minVertexDistance = 0.75f;
    stored.autodestruct = true;
    Load(stored);
    ExpectEveryReadKindGivesBack(*m_Trail, [&](TrailRenderer& read) {
        EXPECT_EQ(2.5f, read.GetTime());
        EXPECT_EQ(0.25f, read.GetParameters().startWidth);
        EXPECT_EQ(4.0f, read.GetParameters().endWidth);
        EXPECT_EQ(0.75f, read.GetMinVertexDistance());
        EXPECT_TRUE(read.GetAutodestruct());
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(PackedTrailColor(stored.colors.entries[i]), PackedTrailColor(read.GetColors().entries[i])) << i;
    });
}

TEST_F(TrailRendererTest, TheFrameUpdateRunsActiveTrailsOnly)
{
    TrailRenderer::UpdateTrails();
    EXPECT_EQ(1u, PointCount());
    m_Object->Deactivate(0);
    // A move of 5 is well past the minimum distance and would add a point if the trail were still
    // being updated.
    m_Transform->SetPosition(Vector3f(5, 0, 0));
    TrailRenderer::UpdateTrails();
    EXPECT_EQ(1u, PointCount());
}
}  // namespace
