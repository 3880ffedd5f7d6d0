// LOD selection: distance bands, the maximum level, fade bands, animated
// cross-fades, culling, renderer fades, entry removal, camera records and
// their clock, the safe step and height rules, and the quality settings.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/CameraLODSelection.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/AssertionDeath.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// 2 * tan(30 degrees): the relative distance per unit of camera distance at a 60 degree field of view.
constexpr float kRelativePerUnit = 1.1547005f;

// Stands in for a LOD group: it hands out a description the tests fill in and records the index
// the manager reports. The tests register such groups with a LODGroupManager, run a selection for
// a camera, and read one mask and one fade per entry. Entry 0 is a placeholder, so the first group
// has index 1. Selections build on the masks and fades of the previous call, which is how
// cross-fades progress. Tests that use the global manager put back what they changed.
class FakeGroup : public LODGroupEntryOwner
{
public:
    explicit FakeGroup(std::vector<float> heights, int fadeMode = 0, bool animated = false)
    {
        description.fadeMode = fadeMode;
        description.animateCrossFading = animated;
        description.levelCount = static_cast<int32_t>(heights.size());
        // The description holds a fixed number of heights, and nothing here checks the vector
        // against it; the longest list in use has eight.
        for (size_t i = 0; i < heights.size(); ++i)
            description.screenRelativeHeights[i] = heights[i];
    }
    void SetLODGroupIndex(int index) override { toldIndex = index; }
    void DescribeLODLevels(LODGroupDescription& out) const override { out = description; }

    // Open to the tests, but changes must be made before AddLODGroup, which computes the entry's
    // distances and fade parameters from it.
    LODGroupDescription description;
    // Stays -1 until the manager moves the group's entry. Adding a group does not report through
    // here; AddLODGroup returns that index.
    int toldIndex = -1;
};

// The selection of one group by a perspective camera on the z axis.
struct Selection
{
    // Bit i stands for level i, and the bit after the last level for a culled group. Two
    // neighbouring bits mean a cross-fade between them.
    uint8_t mask = 0;
    // With two bits set, the weight of the finer level; with one bit, the progress of a fade
    // within that level.
    float fade = 0;
};

class LODSelectionTest : public ::testing::Test
{
protected:
    // Selects for a 60 degree camera at the given distance from the group at the origin.
    Selection SelectAt(float distance, float deltaTime = 0.0f)
    {
        CameraLODParameters parameters;
        parameters.fieldOfView = 60.0f;
        parameters.cameraPosition = Vector3f(0, 0, distance);
        // Resizing fills new elements only, so the previous selection survives from call to call.
        // Clearing the arrays here would restart every animated cross-fade.
        masks.resize(manager.GetEntryCount(), 0);
        fades.resize(manager.GetEntryCount(), 0.0f);
        manager.CalculateLODMasks(parameters, masks.data(), fades.data(), deltaTime);
        // The fixture's tests read the first group, which sits behind the placeholder.
        return Selection{masks[1], fades[1]};
    }

    LODGroupManager manager;
    std::vector<uint8_t> masks;
    std::vector<float> fades;
};

TEST_F(LODSelectionTest, DistancesPickLevelsAndCullBeyondTheLast)
{
    FakeGroup group({0.6f, 0.3f, 0.1f});
    ASSERT_EQ(1, manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f));
    const LODGroupData& entry = manager.GetEntry(1);
    // A level reaches as far as world size divided by screen height, in relative distance.
    EXPECT_FLOAT_EQ(1.0f / 0.6f, entry.distances[0]);
    EXPECT_FLOAT_EQ(1.0f / 0.3f, entry.distances[1]);
    EXPECT_FLOAT_EQ(10.0f, entry.distances[2]);

    const struct
    {
        float distance;
        // Camera distances are multiplied by 1.1547 before they meet the limits 1.67, 3.33 and 10.
        // So 1 gives 1.15 and level 0, 2 gives 2.31 and level 1, 5 gives 5.77 and level 2, and 10
        // gives 11.5, which is past the end and sets the culled bit.
        uint8_t mask;
    } cases[] = {{1.0f, 0b0001}, {2.0f, 0b0010}, {5.0f, 0b0100}, {10.0f, 0b1000}};
    for (const auto& c : cases)
    {
        const Selection selection = SelectAt(c.distance);
        EXPECT_EQ(c.mask, selection.mask) << c.distance;
        EXPECT_EQ(0.0f, selection.fade) << c.distance;
    }

    // Level 0 is never considered with maximum level 1.
    manager.SetMaximumLODLevel(1);
    EXPECT_EQ(0b0010, SelectAt(1.0f).mask);
}

TEST_F(LODSelectionTest, FadeBandCrossFadesIntoTheNextLevel)
{
    FakeGroup group({0.6f, 0.3f, 0.1f}, 1);
    group.description.fadeTransitionWidths[0] = 0.5f;
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    // The parameter is the width of the band in relative distance. It ends at level 0's limit of
    // 1.6667 and so starts at 1.25.
    EXPECT_NEAR(0.4167f, manager.GetEntry(1).fadeParameters[0], 1e-4f);

    // Dividing by the factor cancels the camera's scaling, so the relative distance is 1.5. Level
    // 0's weight is then (1.6667 - 1.5) / 0.4167 = 0.4.
    const Selection band = SelectAt(1.5f / kRelativePerUnit);
    EXPECT_EQ(0b0011, band.mask);
    EXPECT_NEAR(0.4f, band.fade, 1e-4f);
    // Before the band only level 0.
    const Selection before = SelectAt(1.0f / kRelativePerUnit);
    EXPECT_EQ(0b0001, before.mask);
    EXPECT_EQ(0.0f, before.fade);
}

TEST_F(LODSelectionTest, AnimatedCrossFadeStepsByDeltaOverDuration)
{
    FakeGroup group({0.6f, 0.3f, 0.1f}, 1, true);
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    const LODGroupData& entry = manager.GetEntry(1);
    // Compared as bits because, read as floats, these patterns are negative numbers too close to 0
    // to be told apart in a message.
    EXPECT_EQ(0x80000001u, std::bit_cast<uint32_t>(entry.fadeParameters[0]));
    EXPECT_EQ(0x80000003u, std::bit_cast<uint32_t>(entry.fadeParameters[1]));
    EXPECT_EQ(0x80000003u, std::bit_cast<uint32_t>(entry.fadeParameters[2]));

    // deltaTime 0.125 over the default 0.5 seconds: steps of a quarter.
    constexpr float kDelta = 0.125f;
    // There is no earlier selection to fade from, so level 0 appears alone at once.
    EXPECT_EQ(0b0001, SelectAt(1.0f, kDelta).mask);
    // Into level 1's range: both levels, the finer one at full weight.
    Selection selection = SelectAt(2.0f, kDelta);
    EXPECT_EQ(0b0011, selection.mask);
    EXPECT_EQ(1.0f, selection.fade);
    // The steps are exact in binary, which allows exact comparisons. The call after 0.25 would
    // reach 0 and therefore ends the fade with level 1 alone.
    for (float fade : {0.75f, 0.5f, 0.25f})
    {
        selection = SelectAt(2.0f, kDelta);
        EXPECT_EQ(0b0011, selection.mask);
        EXPECT_EQ(fade, selection.fade);
    }
    selection = SelectAt(2.0f, kDelta);
    EXPECT_EQ(0b0010, selection.mask);
    EXPECT_EQ(0.0f, selection.fade);

    // Back towards level 0: it fades in from 0.
    selection = SelectAt(1.0f, kDelta);
    EXPECT_EQ(0b0011, selection.mask);
    // The fade always belongs to the finer level, so going back starts at 0 and rises, where going
    // away started at 1 and fell.
    EXPECT_EQ(0.0f, selection.fade);
    selection = SelectAt(1.0f, kDelta);
    EXPECT_EQ(0.25f, selection.fade);

    // Without time nothing animates.
    EXPECT_EQ(0b0001, SelectAt(1.0f, 0.0f).mask);
}

TEST_F(LODSelectionTest, TheLastLevelFadesOutUnlessItIsTheEighth)
{
    FakeGroup three({0.6f, 0.3f, 0.1f}, 1, true);
    manager.AddLODGroup(&three, Vector3f(0, 0, 0), 1.0f);
    // Without a time step this sets level 2 as the previous selection directly, with no fade left
    // over to disturb the next call.
    SelectAt(5.0f);
    ASSERT_EQ(0b0100, masks[1]);
    Selection selection = SelectAt(20.0f, 0.1f);
    // The level fades against the culled bit, as if that were a coarser level with nothing to
    // draw.
    EXPECT_EQ(0b1100, selection.mask);
    EXPECT_EQ(1.0f, selection.fade);

    LODGroupManager eightManager;
    FakeGroup eight({0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f}, 1, true);
    eightManager.AddLODGroup(&eight, Vector3f(0, 0, 0), 1.0f);
    CameraLODParameters parameters;
    // Starts as if level 7 was shown before. Its culled bit would be bit 8, which does not fit in
    // the 8-bit mask, so the group disappears at once instead of fading out.
    uint8_t eightMasks[2] = {0, 0x80};
    float eightFades[2] = {0, 0};
    parameters.cameraPosition = Vector3f(0, 0, 100);
    eightManager.CalculateLODMasks(parameters, eightMasks, eightFades, 0.1f);
    EXPECT_EQ(0, eightMasks[1]);
    EXPECT_EQ(0.0f, eightFades[1]);
}

TEST_F(LODSelectionTest, WithinLevelFadeRunsAcrossEachRange)
{
    FakeGroup group({0.6f, 0.3f, 0.1f}, 2);
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    const LODGroupData& entry = manager.GetEntry(1);
    // Negative zero equals zero as a float, so only the bits show the difference between the first
    // two levels and the last.
    EXPECT_EQ(0x80000000u, std::bit_cast<uint32_t>(entry.fadeParameters[0]));
    EXPECT_EQ(0x80000000u, std::bit_cast<uint32_t>(entry.fadeParameters[1]));
    EXPECT_EQ(0u, std::bit_cast<uint32_t>(entry.fadeParameters[2]));

    // Perspective: level 0's range starts at the world size.
    Selection selection = SelectAt(1.25f / kRelativePerUnit);
    EXPECT_EQ(0b0001, selection.mask);
    // Level 0 runs from 1 to 1.6667, so 1.25 gives 0.25 / 0.6667 = 0.375.
    EXPECT_NEAR((1.25f - 1.0f) / (1.0f / 0.6f - 1.0f), selection.fade, 1e-4f);
    selection = SelectAt(2.5f / kRelativePerUnit);
    EXPECT_EQ(0b0010, selection.mask);
    // Level 1 runs from 1.6667 to 3.3333, so 2.5 is halfway and gives 0.5.
    EXPECT_NEAR((2.5f - 1.0f / 0.6f) / (1.0f / 0.3f - 1.0f / 0.6f), selection.fade, 1e-4f);

    // Orthographic: it starts at 0, and k is the same for every group.
    CameraLODParameters ortho;
    ortho.orthographic = true;
    ortho.orthographicSize = 0.5f;
    // Unlike the resize in SelectAt, this also forgets the earlier selection.
    masks.assign(2, 0);
    fades.assign(2, 0.0f);
    manager.CalculateLODMasks(ortho, masks.data(), fades.data(), 0.0f);
    EXPECT_EQ(0b0001, masks[1]);
    // Size 0.5 gives a relative distance of 1, and 1 / 1.6667 = 0.6. Starting the range at the
    // world size, as perspective does, would give 0 here.
    EXPECT_NEAR(1.0f / (1.0f / 0.6f), fades[1], 1e-4f);
}

TEST_F(LODSelectionTest, OrthographicMarksTheBitAfterTheLastTestedLevel)
{
    FakeGroup group({0.6f, 0.3f, 0.1f});
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    CameraLODParameters ortho;
    ortho.orthographic = true;
    masks.assign(2, 0);
    fades.assign(2, 0.0f);
    const struct
    {
        float size;
        // The relative distance is twice the size for a group of world size 1: 1, 2, 8 and 12
        // against the limits 1.67, 3.33 and 10.
        uint8_t mask;
    } cases[] = {{0.5f, 0b0001}, {1.0f, 0b0010}, {4.0f, 0b0100}, {6.0f, 0b1000}};
    for (const auto& c : cases)
    {
        ortho.orthographicSize = c.size;
        manager.CalculateLODMasks(ortho, masks.data(), fades.data(), 0.0f);
        EXPECT_EQ(c.mask, masks[1]) << c.size;
    }
    // Perspective gives 0 where no level from the maximum on applies; orthographic the next bit.
    manager.SetMaximumLODLevel(4);
    ortho.orthographicSize = 0.5f;
    manager.CalculateLODMasks(ortho, masks.data(), fades.data(), 0.0f);
    EXPECT_EQ(0b10000, masks[1]);
    EXPECT_EQ(0, SelectAt(1.0f).mask);
}

TEST_F(LODSelectionTest, UnusableHeightsCoverEveryDistance)
{
    // Plain division would give -2 for the second height and NaN for the third, and comparisons
    // with those could never select the level.
    FakeGroup group({0.0f, -0.5f, kNaN});
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    const LODGroupData& entry = manager.GetEntry(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kInfinity, entry.distances[i]) << i;
    EXPECT_EQ(0b0001, SelectAt(1e6f).mask);
}

TEST(LODCrossFadeStep, DurationsThatAreNotPositiveAndFiniteStepWholly)
{
    const struct
    {
        float duration;
        float deltaTime;
        // The step is time over duration, 0.1 / 0.5 = 0.2. With an unusable duration any elapsed
        // time completes the fade and no elapsed time leaves it alone, so 0 / 0 never yields NaN.
        float step;
    } cases[] = {
        {0.5f, 0.1f, 0.2f},  {0.0f, 0.1f, 1.0f}, {kNaN, 0.1f, 1.0f}, {kInfinity, 0.1f, 1.0f},
        {-1.0f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}, {kNaN, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.step, CalculateCrossFadeStep(c.deltaTime, c.duration)) << c.duration << " " << c.deltaTime;
}

TEST(LODRendererFade, FinerAndCoarserLevelsStayOnTheirSidesOfHalf)
{
    const struct
    {
        uint8_t selected;
        float fade;
        uint32_t rendererMask;
        // The finer level gets the fade and the coarser one the rest, as 0.4 and 0.6. Results stay
        // 0.0001 away from 0, 1 and 0.5, so the two sides can be told apart even at the ends and
        // in the middle. A renderer in both selected levels, or in neither, gets 0. With a single
        // level selected, a positive fade is returned negated, so 0.25 becomes -0.25.
        float expected;
    } cases[] = {
        {0b011, 0.4f, 0b001, 0.4f},    {0b011, 0.4f, 0b010, 0.6f},    {0b011, 1.0f, 0b001, 0.9999f},
        {0b011, 1.0f, 0b010, 0.0001f}, {0b011, 0.5f, 0b001, 0.4999f}, {0b011, 0.5f, 0b010, 0.5001f},
        {0b011, 0.0f, 0b001, 0.0001f}, {0b011, 0.0f, 0b010, 0.9999f}, {0b110, 0.3f, 0b010, 0.3f},
        {0b011, 0.4f, 0b011, 0.0f},    {0b011, 0.4f, 0, 0.0f},        {0b001, 0.25f, 0b001, -0.25f},
        {0b001, -0.0f, 0b001, 0.0f},   {0b001, -0.5f, 0b001, 0.0f},   {0, 0.0f, 0b001, 0.0f},
    };
    for (const auto& c : cases)
    {
        const uint8_t masks[2] = {0, c.selected};
        const float fades[2] = {0, c.fade};
        EXPECT_NEAR(c.expected, ComputeRendererLODFade(1, c.rendererMask, masks, fades), 1e-6f)
            << int(c.selected) << " " << c.fade << " " << c.rendererMask;
    }
}

TEST(LODGroupManager, RemovalMovesTheLastEntryAndTellsItsGroup)
{
    LODGroupManager manager;
    FakeGroup a({0.5f}), b({0.5f}), c({0.5f});
    manager.AddLODGroup(&a, Vector3f(1, 0, 0), 1.0f);
    manager.AddLODGroup(&b, Vector3f(2, 0, 0), 1.0f);
    manager.AddLODGroup(&c, Vector3f(3, 0, 0), 1.0f);
    ASSERT_EQ(4u, manager.GetEntryCount());

    CameraLODParameters parameters;
    // A null camera is accepted as a key and gets a record of its own.
    CameraLODData::Arrays arrays = manager.UpdateCameraLODs(parameters, nullptr, 0.0f);
    arrays.lodStates[3] = 7;
    // The last entry, c at index 3, fills the gap so that the indices stay contiguous. Its group
    // must be told, or it would go on using an index that no longer exists.
    manager.RemoveLODGroup(2);
    EXPECT_EQ(2, c.toldIndex);
    EXPECT_EQ(-1, a.toldIndex);
    ASSERT_EQ(3u, manager.GetEntryCount());
    EXPECT_EQ(Vector3f(3, 0, 0), manager.GetEntry(2).worldReferencePoint);
    EXPECT_EQ(&c, manager.GetEntry(2).group);

    // The camera record moved the same way.
    arrays = manager.UpdateCameraLODs(parameters, nullptr, 0.0f);
    ASSERT_EQ(3u, arrays.size);

    // Removing the last entry only shortens.
    manager.RemoveLODGroup(2);
    // Nothing moved this time, so the value is the one from the removal before.
    EXPECT_EQ(2, c.toldIndex);
    EXPECT_EQ(2u, manager.GetEntryCount());

    manager.Clear();
    // Clear keeps the placeholder, so the next group added gets index 1 again.
    EXPECT_EQ(1u, manager.GetEntryCount());
}

TEST(LODGroupManagerDeathTest, RemovingThePlaceholderOrPastTheEndIsRefused)
{
    LODGroupManager manager;
    FakeGroup a({0.5f});
    manager.AddLODGroup(&a, Vector3f(0, 0, 0), 1.0f);
    // With assertions the call must stop the process; without them it must return and change
    // nothing. Index 2 is one past the end, since the entries are the placeholder and a.
    if (kAssertionsEnabled)
    {
        EXPECT_ASSERTION_DEATH(manager.RemoveLODGroup(0), "Assertion failed");
        EXPECT_ASSERTION_DEATH(manager.RemoveLODGroup(2), "Assertion failed");
    }
    else
    {
        manager.RemoveLODGroup(0);
        manager.RemoveLODGroup(2);
    }
    EXPECT_EQ(2u, manager.GetEntryCount());
}

// The records' clock, set by hand.
double gManualNow = 10.0;
// A plain function over a global, because the time source is set as a function pointer and cannot
// carry a captured variable.
double ManualClock() { return gManualNow; }

class LODCameraRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gManualNow = 10.0;
        // The time source is shared by all camera records, so TearDown has to take this clock out
        // again before other tests run.
        CameraLODData::SetTimeSource(&ManualClock);
    }
    void TearDown() override { CameraLODData::SetTimeSource(nullptr); }
};

TEST_F(LODCameraRecordTest, UpdatesWithinAMillisecondReuseTheSelection)
{
    LODGroupManager manager;
    FakeGroup group({0.6f, 0.3f, 0.1f});
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    // Not a real camera: the address is a key for the record and must never be dereferenced.
    Camera* camera = reinterpret_cast<Camera*>(0x10);
    CameraLODParameters near;
    near.cameraPosition = Vector3f(0, 0, 1);
    CameraLODParameters far;
    far.cameraPosition = Vector3f(0, 0, 5);

    EXPECT_EQ(0b001, manager.UpdateCameraLODs(near, camera, 0.0f).lodStates[1]);
    gManualNow += 0.0005;
    // Half a millisecond after the first update the new parameters are ignored and the near
    // selection comes back. At 1.5 milliseconds the far one is computed.
    EXPECT_EQ(0b001, manager.UpdateCameraLODs(far, camera, 0.0f).lodStates[1]);
    gManualNow += 0.001;
    EXPECT_EQ(0b100, manager.UpdateCameraLODs(far, camera, 0.0f).lodStates[1]);
    EXPECT_EQ(1u, manager.GetCameraRecordCount());
}

TEST_F(LODCameraRecordTest, IdleCamerasLoseTheirRecord)
{
    LODGroupManager manager;
    FakeGroup group({0.6f, 0.3f, 0.1f}, 1, true);
    manager.AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    Camera* idle = reinterpret_cast<Camera*>(0x10);
    Camera* busy = reinterpret_cast<Camera*>(0x20);
    CameraLODParameters parameters;
    parameters.cameraPosition = Vector3f(0, 0, 1);
    manager.UpdateCameraLODs(parameters, idle, 0.1f);
    manager.UpdateCameraLODs(parameters, busy, 0.1f);
    gManualNow += 0.3;
    manager.UpdateCameraLODs(parameters, busy, 0.1f);
    manager.GarbageCollectCameraLODData();
    // The idle record is 0.3 seconds old, within the default cross-fade duration of 0.5, and is
    // kept. At the next collection it is 0.6 seconds old and goes, while the busy one was just
    // updated.
    EXPECT_EQ(2u, manager.GetCameraRecordCount());

    gManualNow += 0.3;
    manager.UpdateCameraLODs(parameters, busy, 0.1f);
    manager.GarbageCollectCameraLODData();
    ASSERT_EQ(1u, manager.GetCameraRecordCount());

    // A new record starts without fades in progress: level 1 shows alone, not as a cross-fade.
    parameters.cameraPosition = Vector3f(0, 0, 2);
    gManualNow += 0.01;
    // Had the old record survived, its level 0 would still be fading and the mask would be 0b011.
    EXPECT_EQ(0b010, manager.UpdateCameraLODs(parameters, idle, 0.1f).lodStates[1]);
    manager.RemoveCamera(idle);
    EXPECT_EQ(1u, manager.GetCameraRecordCount());

    // A duration that is not a number expires records as a duration of 0.
    manager.SetCrossFadeDuration(kNaN);
    // The clock has to advance so that the busy record is older than the duration of 0.
    gManualNow += 0.01;
    manager.GarbageCollectCameraLODData();
    EXPECT_EQ(0u, manager.GetCameraRecordCount());
}

TEST(LODGroupManager, TheGlobalManagerTakesTheQualityLevelsLODValues)
{
    LODGroupManager* global = GetLODGroupManager();
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(0, global->GetManagerID());
    // The manager is shared by the whole process, so its values are kept here and set again at the
    // end.
    const float bias = global->GetLODBias();
    const int maximum = global->GetMaximumLODLevel();

    LocalManager<QualitySettings> settings;
    settings->SetCurrentIndex(QualitySettings::kGood);
    settings->GetLevels()[QualitySettings::kGood].maximumLODLevel = 1;
    settings->SetStrippedMaximumLODLevel(2);
    settings->ApplySettings();
    EXPECT_EQ(1.0f, global->GetLODBias());
    // The larger of the two limits wins: 2 over the level's own 1, and later 1 over a stripped
    // limit of 0.
    EXPECT_EQ(2, global->GetMaximumLODLevel());
    settings->SetStrippedMaximumLODLevel(0);
    settings->ApplySettings();
    EXPECT_EQ(1, global->GetMaximumLODLevel());

    global->SetLODBias(bias);
    global->SetMaximumLODLevel(maximum);
}

TEST(CameraLODSelection, NodesPassWhenTheirLevelsMeetTheSelection)
{
    LODGroupManager* global = GetLODGroupManager();
    ASSERT_NE(nullptr, global);
    FakeGroup group({0.6f, 0.3f, 0.1f});
    // Other entries may already exist in the global manager, so the index is taken from the call
    // and not assumed to be 1.
    const int index = global->AddLODGroup(&group, Vector3f(0, 0, 0), 1.0f);
    const float bias = global->GetLODBias();
    const int maximum = global->GetMaximumLODLevel();
    global->SetLODBias(1.0f);
    global->SetMaximumLODLevel(0);

    CameraLODSelection selection;
    CameraLODParameters parameters;
    parameters.cameraPosition = Vector3f(0, 0, 2);
    Camera* camera = reinterpret_cast<Camera*>(0x30);
    // Captures the selection for this camera, in which level 1 is chosen. The node checks below
    // compare against this state and do not compute it again.
    selection.Update(*camera, parameters, 0.0f);

    // A node left at its defaults belongs to no group and passes whatever is selected.
    RendererSceneNode outside;
    RendererSceneNode levelZero;
    levelZero.lodGroupIndex = static_cast<uint16_t>(index);
    levelZero.lodMask = 0b001;
    RendererSceneNode levelOne = levelZero;
    levelOne.lodMask = 0b010;
    RendererSceneNode otherManager = levelOne;
    // The mask would match, but the global manager has ID 0, so a node of another manager is
    // refused.
    otherManager.lodGroupManager = 5;
    EXPECT_TRUE(selection.IsNodeInLOD(outside));
    EXPECT_FALSE(selection.IsNodeInLOD(levelZero));
    EXPECT_TRUE(selection.IsNodeInLOD(levelOne));
    EXPECT_FALSE(selection.IsNodeInLOD(otherManager));
    RendererSceneNode addedLater = levelZero;
    // An index beyond the captured selection stands for a group added after the update. Such a
    // node is shown, not looked up past the end of the arrays.
    addedLater.lodGroupIndex = static_cast<uint16_t>(index + 1000);
    EXPECT_TRUE(selection.IsNodeInLOD(addedLater));
    EXPECT_EQ(0.0f, selection.GetNodeLODFade(levelOne));

    global->RemoveCamera(camera);
    // The group lives on this function's stack, so the global manager must let go of it before the
    // test returns.
    global->RemoveLODGroup(index);
    global->SetLODBias(bias);
    global->SetMaximumLODLevel(maximum);
}
}  // namespace
