// The player character in the built "Level1" under the player loop, through
// the scripting layer: taps at the screen points of the scene's floor and
// stations, classified by the tag of the collider under them, walked along
// the baked navigation mesh with the tap marker at their target, refused
// while the day is paused or over and at stations while a service that
// holds the character runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Renderer.h"
#include "Managed/Engine/SkinnedMeshRenderer.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Level/NpcStandPoint.h"
#include "Managed/Game/Level/StandPointControl.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Game/Player/ActiveTouchScreen.h"
#include "Managed/Game/Player/PlayerControl.h"
#include "Managed/Game/Player/PlayerEquipment.h"
#include "Managed/Game/Player/PlayerMoveController.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/HostFinger.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::PlayerControl;
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using ostrac::String;
using ostrac::Utf8;

using PlayerInLevel1 = StartupTest;

using level1::Find;
using level1::Frames;
using level1::InLevel1;
using level1::kScreenHeight;
using level1::kScreenWidth;

// Long enough for any walk across the shop at the scene's speed.
constexpr int kWalkFrames = 300;
// World units of slack, applied to x and to z separately. The frame-polled controller's arrival at
// the till is compared with plain equality instead, since it must stand on its destination to the
// bit.
constexpr float kArrivalTolerance = 0.01f;

// Looks the figure up by name on each call and gives null when it is absent, so a caller has to
// check once before it dereferences the result; WithZidi does that for the scenario bodies.
Ref<PlayerControl> Zidi()
{
    const Ref<GameObject> zidi = Find("Zidi");
    return zidi ? zidi->GetComponent<PlayerControl>() : nullptr;
}

// Dereferences both lookups unchecked, so it may be called only while a scene with a "GameManager"
// object is loaded. The reference is to the live component: setting isPause or isTimeUp through it
// changes the running day.
bookstore::GameManager& Manager() { return *Find("GameManager")->GetComponent<bookstore::GameManager>(); }

Vector3 PositionOf(const Ref<GameObject>& object) { return object->transform()->position(); }

// The screen point (pixels from the bottom left) the main camera shows the world point at.
MoxelEngine::Vector2 ScreenPointOf(Vector3 world)
{
    // The z of the result has no meaning for a tap and is dropped. The point depends on where the
    // main camera stands at the moment of the call.
    const Vector3 screen = MoxelEngine::Camera::main()->WorldToScreenPoint(world);
    return MoxelEngine::Vector2(screen.x, screen.y);
}

// Counts on through the whole test process, so that no two taps share a finger id and a new touch
// cannot be taken for the continuation of an earlier one.
uint64_t g_NextFinger = 1;

// A finger down at the world point's screen point for one frame, lifted in the next.
void TapAt(Vector3 world)
{
    const MoxelEngine::Vector2 point = ScreenPointOf(world);
    const float width = kScreenWidth;
    const float height = kScreenHeight;
    const uint64_t finger = g_NextFinger++;
    // The touch is handed over and its buffer frame closed before the loop is stepped, so that the
    // step finds the finger down. The lift then gets a frame of its own. A tap therefore costs two
    // frames, which counts in the timed scenarios: whatever a test reads after TapAt is the state
    // after the lift's step.
    HandFingerToTouchBuffer(finger, kHostTouchBegan, point.x, point.y, width, height, {finger});
    GetTouchBuffer().CloseFrame();
    Frames(1);
    HandFingerToTouchBuffer(finger, kHostTouchEnded, point.x, point.y, width, height, {finger});
    GetTouchBuffer().CloseFrame();
    Frames(1);
}

// Height is left out, so a test that cares about y checks it by itself. Because the axes are
// compared one by one, a diagonal miss of up to about 0.014 passes. The failures are not fatal:
// the scenario goes on after them.
void ExpectNear(Vector3 expected, Vector3 actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, kArrivalTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, kArrivalTolerance) << what;
}

// A point of the shop floor in open space before the counter.
const Vector3 kFloorPoint(1.0f, 0.0f, -2.0f);
// About 2.24 units from kFloorPoint (2 in x, 1 in z), far beyond the arrival tolerance, so a walk
// that ended at one point cannot pass for a walk to the other.
const Vector3 kOtherFloorPoint(-1.0f, 0.0f, -1.0f);

// The place where the character stands to serve, which is a separate object from the station
// itself. The name must be that of a scene object with a StandPointControl, as nothing is checked
// here.
Vector3 PlayerPointOf(const char* station)
{
    const Ref<bookstore::StandPointControl> places = Find(station)->GetComponent<bookstore::StandPointControl>();
    return PositionOf(places->standPlayerPoint);
}

// Customers standing in a line, their own logic off: the test takes a
// served one out of the line, as its logic would.
std::vector<Ref<bookstore::NPCControl>> MakeLine(const bookstore::GameManager::ObjectList& line, int count)
{
    // The result's order is the order of joining, so entry 0 is the front customer only if the
    // line was empty before. A second call reuses the names "Customer0" and so on; tell customers
    // apart by the returned references, not by name.
    std::vector<Ref<bookstore::NPCControl>> customers;
    for (int i = 0; i < count; ++i)
    {
        const Ref<GameObject> customer = GameObject::Create(String::Create(("Customer" + std::to_string(i)).c_str()));
        const Ref<bookstore::NPCControl> control = customer->AddComponent<bookstore::NPCControl>();
        // Switched off before any frame is stepped, so the frames that follow do not run the
        // customer's own updates and the test alone decides when it leaves the line.
        control->set_enabled(false);
        line->Add(customer);
        customers.push_back(control);
    }
    return customers;
}

// The frames until each customer got its flag, a served one leaving the
// line at once; -1 for one never served within the frames.
std::vector<int> FramesUntilServed(const bookstore::GameManager::ObjectList& line,
                                   const std::vector<Ref<bookstore::NPCControl>>& customers,
                                   bool bookstore::NPCControl::*flag, int frames)
{
    // -1 marks "not yet served" and also guards against counting twice: a customer's flag stays
    // set after its service, and without the check for a negative entry it would remove another
    // customer from the line on each later frame.
    std::vector<int> served(customers.size(), -1);
    // Frames are numbered from 1, so a result above 0 means served, and EXPECT_LT(0, ...) rules
    // out the -1. The loop does not stop early when all are served: it steps the full number of
    // frames, and the state a caller reads afterwards is that of the last one.
    for (int frame = 1; frame <= frames; ++frame)
    {
        Frames(1);
        for (size_t i = 0; i < customers.size(); ++i)
            if (served[i] < 0 && (*customers[i]).*flag)
            {
                // The front is removed without a look at who it is. This matches the customer just
                // recorded as long as the service goes front first; a served customer left in
                // place would keep the next one from becoming the front.
                served[i] = frame;
                // A served customer is the line's front.
                line->RemoveAt(0);
            }
    }
    return served;
}

// Every scenario starts with the character found.
void WithZidi(void (*body)())
{
    // The lambda given to InLevel1 captures nothing, so the body reaches it through a static. The
    // assignment is a separate statement because a static's initializer runs once, and the second
    // scenario would otherwise get the first one's body.
    static void (*s_Body)() = nullptr;
    s_Body = body;
    InLevel1([] {
        // A fatal assertion returns from the enclosing lambda, so with no character the body is
        // not run at all, and the bodies may dereference Zidi() without a check.
        ASSERT_TRUE(Zidi());
        s_Body();
    });
}

// The order of the checks follows the marker's life: it is read straight after the tap, while
// still visible, then once its fade is over, and last comes the arrival, long after both.
TEST_F(PlayerInLevel1, AFloorTapWalksThereWithTheMarkerAtTheHitPointFadingInAQuarterSecond)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        TapAt(kFloorPoint);
        EXPECT_EQ("walking", Utf8(zidi->playerState));
        const Ref<bookstore::ActiveTouchScreen> marker = zidi->activeTouchScreen;
        ASSERT_TRUE(marker);
        // The floor's top is at height 0: the hit point is the tapped point.
        ExpectNear(kFloorPoint, marker->trans->position(), "the marker sits at the hit point");
        EXPECT_NEAR(0.0f, marker->trans->position().y, kArrivalTolerance);
        // Visible now, and at or below zero eight frames later. The later check allows a value
        // below zero, as a fade stepped by frames need not land on zero exactly.
        EXPECT_GT(marker->mat->color().a, 0.0f);
        EXPECT_GT(marker->trans->localScale().x, 1.0f) << "the marker widens";
        EXPECT_FLOAT_EQ(1.0f, marker->trans->localScale().y) << "but never grows upwards";
        Frames(8);
        EXPECT_LE(marker->mat->color().a, 0.0f) << "transparent 0.25 s after the tap";
        // A fixed number of frames, not a wait for arrival. The walk ends somewhere within them,
        // so the checks also show that the character stays put and idle afterwards.
        Frames(kWalkFrames);
        ExpectNear(kFloorPoint, PositionOf(zidi->gameObject()), "Zidi stands at the tapped point");
        EXPECT_EQ("idle", Utf8(zidi->playerState));
        EXPECT_FALSE(zidi->charStatus->nowWalk);
    });
}

// The second tap comes while the first walk is under way. Had the first walk gone on beside the
// second, the two would pull the figure to different targets, and it would miss the second point
// or not come to rest as "idle".
TEST_F(PlayerInLevel1, TwoQuickTapsLeaveOneWalkToTheSecond)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        TapAt(kFloorPoint);
        Frames(3);
        TapAt(kOtherFloorPoint);
        Frames(kWalkFrames);
        ExpectNear(kOtherFloorPoint, PositionOf(zidi->gameObject()), "the second tap's walk alone arrived");
        EXPECT_EQ("idle", Utf8(zidi->playerState));
    });
}

// Stations: the marker at the station's position on the ground, the walk
// to its place for the player; a second till tap while serving at the
// till changes nothing, a desk tap abandons the till, a floor tap ends the
// service.
TEST_F(PlayerInLevel1, StationTapsWalkToThePlayersPlaceAndATillServiceIsLeftOnlyForAnotherTarget)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        const Vector3 counter = PositionOf(Find("Counter"));
        // The aim is 0.9 above the station's position, yet the marker is expected at height 0. For
        // a station the marker takes the station's own place on the ground, unlike a floor tap,
        // where it takes the hit point.
        const Vector3 tillTop(counter.x, 0.9f, counter.z);
        TapAt(tillTop);
        Vector3 marker = zidi->activeTouchScreen->trans->position();
        ExpectNear(counter, marker, "the marker sits at the till");
        EXPECT_FLOAT_EQ(0.0f, marker.y);
        Frames(kWalkFrames);
        ExpectNear(PlayerPointOf("Counter"), PositionOf(zidi->gameObject()), "Zidi stands at the till's place");

        // The service is written in by hand, with no customer behind it, so what the next taps
        // meet is the state name alone.
        zidi->clearState = String::Create("clear_buybook");
        const Vector3 before = PositionOf(zidi->gameObject());
        TapAt(tillTop);
        Frames(10);
        EXPECT_EQ("clear_buybook", Utf8(zidi->clearState)) << "a second till tap is ignored";
        ExpectNear(before, PositionOf(zidi->gameObject()), "and walks nowhere");

        const Vector3 desk = PositionOf(Find("Information Desk"));
        // The state is read right after the tap, before the walk to the desk has been given its
        // frames, which shows that the tap itself ends the till service and not the arrival.
        TapAt(Vector3(desk.x, 0.9f, desk.z));
        EXPECT_EQ("none", Utf8(zidi->clearState)) << "the desk tap abandons the till";
        Frames(kWalkFrames);
        ExpectNear(PlayerPointOf("Information Desk"), PositionOf(zidi->gameObject()),
                   "Zidi stands at the desk's place");

        zidi->clearState = String::Create("clear_askinfo");
        TapAt(kFloorPoint);
        EXPECT_EQ("none", Utf8(zidi->clearState)) << "a floor tap ends the desk service";
    });
}

// The tag table: the floor in any state; the stations only while idle or
// serving at the till or the desk.
TEST_F(PlayerInLevel1, StationTapsAreRefusedWhileAServiceHoldsTheCharacterAndFloorTapsAreTaken)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        const Vector3 counter = PositionOf(Find("Counter"));
        // The three screen points are computed once for all rows. No frame is stepped in this
        // scenario, so neither the camera nor the character moves between the calls.
        const MoxelEngine::Vector2 till = ScreenPointOf(Vector3(counter.x, 0.9f, counter.z));
        const MoxelEngine::Vector2 floor = ScreenPointOf(kFloorPoint);
        // A point high above and far behind the shop. Nothing with a collider is expected under
        // its screen point, so it must be refused in each state, even where the floor is taken.
        const MoxelEngine::Vector2 sky = ScreenPointOf(Vector3(0.0f, 40.0f, 60.0f));
        // The stations are open in three states: without a service, and while serving at the till
        // or the desk. With "delivery", for example, the till point is refused while the floor
        // point is still accepted.
        const struct
        {
            const char* state;
            bool stationTaken;
        } cases[] = {
            {"none", true},           {"clear_buybook", true},  {"clear_askinfo", true},
            {"delivery", false},      {"clear_shelf", false},   {"clear_crying", false},
            {"clear_sitting", false}, {"clear_talking", false}, {"clear_playing", false},
        };
        for (const auto& c : cases)
        {
            // isCanWalk is asked directly, without a touch, so the answer rests on this state and
            // the point alone, and no walk is begun that would change the next row.
            zidi->clearState = String::Create(c.state);
            EXPECT_EQ(c.stationTaken, zidi->isCanWalk(till)) << c.state;
            EXPECT_TRUE(zidi->isCanWalk(floor)) << c.state;
            EXPECT_FALSE(zidi->isCanWalk(sky)) << c.state << ": a tap on nothing";
        }
    });
}

// The refusals are tried one cause at a time, each switch being put back before the next is set.
// Time-up has to come last, because it removes the character from the scene.
TEST_F(PlayerInLevel1, NoTapIsTakenWhileThePlayIsPausedOrOverAndTheCharacterLeavesAtTimeUp)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        // Held from the start, because after time-up the object is asked about through this
        // reference and not looked up by name.
        const Ref<GameObject> figure = zidi->gameObject();
        const Vector3 start = PositionOf(figure);
        Manager().isPause = true;
        TapAt(kFloorPoint);
        Frames(20);
        // "none" is the state before any walk. A tap that was taken would have made it "walking"
        // and later "idle", so this shows that no walk was even begun, which an unchanged position
        // alone would not.
        EXPECT_EQ("none", Utf8(zidi->playerState)) << "paused";
        ExpectNear(start, PositionOf(zidi->gameObject()), "paused");
        Manager().isPause = false;
        zidi->playerCanControl = false;
        TapAt(kFloorPoint);
        EXPECT_EQ("none", Utf8(zidi->playerState)) << "without control";
        zidi->playerCanControl = true;

        Manager().isTimeUp = true;
        TapAt(kFloorPoint);
        EXPECT_EQ("none", Utf8(zidi->playerState)) << "time up";
        // The component's fields are still readable through the Ref although the engine object is
        // gone. Exists asks about the engine object, not about the reference, which is not null
        // here.
        EXPECT_TRUE(zidi->isGameEnd);
        EXPECT_FALSE(MoxelEngine::Object::Exists(figure.Get())) << "the character leaves the floor at time-up";
    });
}

// At the till the front customer is served, then the next, without a tap,
// each for the till's time and the moment after it.
TEST_F(PlayerInLevel1, CustomersAtTheTillAreServedFrontFirstBackToBackAndAFloorTapLeavesTheService)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        // A handle to the manager's own queue, not a copy of its contents: customers added through
        // it are the ones the till serves.
        const bookstore::GameManager::ObjectList line = Manager().queueBuying;
        const std::vector<Ref<bookstore::NPCControl>> customers = MakeLine(line, 3);
        const Vector3 counter = PositionOf(Find("Counter"));
        TapAt(Vector3(counter.x, 0.9f, counter.z));
        // The spacing of two services in frames: the till's time plus 0.1 s. With a till time of
        // 1.5 s, that is the frames of 1.6 s.
        const int perService = level1::FramesFor(zidi->timeClearCounter + 0.1);
        const std::vector<int> served =
            FramesUntilServed(line, customers, &bookstore::NPCControl::clearBuyBook, kWalkFrames + 3 * perService);
        ASSERT_EQ(3u, served.size());
        // Above 0 means that the front customer was served at all. The two comparisons after it
        // then carry this on to the others, as an unserved one would hold -1 and fail.
        EXPECT_LT(0, served[0]) << "the front customer first";
        EXPECT_LT(served[0], served[1]);
        EXPECT_LT(served[1], served[2]);
        // Two frames of slack, since the start and the end of a service fall on whole frames while
        // its time is given in seconds.
        EXPECT_NEAR(perService, served[1] - served[0], 2) << "back to back";
        EXPECT_NEAR(perService, served[2] - served[1], 2) << "back to back";
        EXPECT_EQ(0, line->Count());
        EXPECT_EQ("none", Utf8(zidi->clearState));

        // The character still stands at the till from the first three, so one frame is enough for
        // the new front customer to be picked up, with no walk in between.
        const std::vector<Ref<bookstore::NPCControl>> later = MakeLine(line, 3);
        Frames(1);
        EXPECT_TRUE(later[0]->isClearing) << "a customer joining the waiting till is served without a tap";
        EXPECT_FALSE(later[1]->isClearing) << "one at a time, front first";
        EXPECT_EQ("clear_buybook", Utf8(zidi->clearState));
        // Looking at the third customer is enough: it reaches the front only after the two before
        // it were served and removed. The frame budget holds no walking time, just three services
        // and ten frames to spare.
        EXPECT_LT(0, FramesUntilServed(line, later, &bookstore::NPCControl::clearBuyBook, 3 * perService + 10)[2])
            << "the three who joined were all served";

        const std::vector<Ref<bookstore::NPCControl>> last = MakeLine(line, 1);
        Frames(2);
        // Fatal, because the checks after the tap would hold trivially for a customer whose
        // service had never begun.
        ASSERT_TRUE(last[0]->isClearing);
        TapAt(kFloorPoint);
        EXPECT_FALSE(last[0]->isClearing) << "the floor tap leaves the customer";
        EXPECT_EQ("none", Utf8(zidi->clearState));
        // Longer than a whole service (the till's time plus 0.1 s), so one that had secretly gone
        // on would have finished by now and set the flag.
        Frames(level1::FramesFor(zidi->timeClearCounter + 0.5));
        EXPECT_FALSE(last[0]->clearBuyBook) << "and the abandoned service never completes";
    });
}

TEST_F(PlayerInLevel1, ADeliveryTapWithNoDeliveryPlaysTheIdleClipAndChangesNothingElse)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        const Vector3 point = PositionOf(Find("DeliveryPoint"));
        TapAt(Vector3(point.x, 1.0f, point.z));
        Frames(kWalkFrames);
        ExpectNear(PlayerPointOf("DeliveryPoint"), PositionOf(zidi->gameObject()), "beside the delivery's place");
        // "idle", not "none": the walk was made and has ended. The unset service and the kept
        // control show that arriving there with nothing to deliver starts no service that would
        // hold the character.
        EXPECT_EQ("idle", Utf8(zidi->playerState));
        EXPECT_EQ("none", Utf8(zidi->clearState));
        EXPECT_TRUE(zidi->playerCanControl);
    });
}

// A customer standing at the first shelf's stand point, its own logic off,
// with the place behind it the character walks to.
Ref<bookstore::NPCControl> MakeShelfCustomer(bookstore::StateBehaviour state, float mood)
{
    // The customer is placed at the shelf's stand point, not at the shelf. State and mood are set
    // before AddNPC, and no frame is stepped in here, so the controllers first meet a finished
    // customer.
    const Ref<GameObject> point = Find("Shelf 1")->transform()->Find(String::Create("StandPoint"))->gameObject();
    const Ref<GameObject> customer = GameObject::Create(String::Create("Reader"));
    customer->transform()->set_position(PositionOf(point));
    const Ref<GameObject> back = GameObject::Create(String::Create("BackPoint"));
    back->transform()->SetParent(customer->transform().Get(), false);
    // Local to the customer, which is not rotated: a reader standing at (2, 0, 3) has its back
    // point at (2, 0, 2.3). The controller looks for the child by the name "BackPoint".
    back->transform()->set_localPosition(Vector3(0.0f, 0.0f, -0.7f));
    const Ref<bookstore::NPCControl> control = customer->AddComponent<bookstore::NPCControl>();
    control->set_enabled(false);
    control->npcState = state;
    control->characterMood = mood;
    point->GetComponent<bookstore::NpcStandPoint>()->AddNPC(customer);
    return control;
}

// Aims above the stand point in front of the shelf, not at the shelf's own position. Both
// controllers are tapped to the shelf through this point.
Vector3 ShelfTapPoint()
{
    const Vector3 point = PositionOf(Find("Shelf 1")->transform()->Find(String::Create("StandPoint"))->gameObject());
    return Vector3(point.x, 0.9f, point.z);
}

// The shelf service: none for a customer whose mood ran out; a seated
// reader is poked for 0.3 s, taps ignored, before it is marked as served.
TEST_F(PlayerInLevel1, AShelfCustomerWithoutMoodIsNotServedAndASeatedOneIsPokedFirstWithTapsIgnored)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        const Ref<bookstore::NPCControl> reader = MakeShelfCustomer(bookstore::StateBehaviour::Sitting, 0.0f);
        TapAt(ShelfTapPoint());
        Frames(kWalkFrames);
        ExpectNear(PositionOf(reader->transform()->Find(String::Create("BackPoint"))->gameObject()),
                   PositionOf(zidi->gameObject()), "Zidi stands behind the reader");
        EXPECT_EQ("idle", Utf8(zidi->playerState));
        EXPECT_FALSE(reader->isClearing);
        EXPECT_FALSE(reader->clearSitting) << "no service without mood";
        EXPECT_TRUE(zidi->playerCanControl);

        // The same reader in the same state as before; mood alone differs between the refused
        // service and the one that follows.
        reader->characterMood = 50.0f;
        TapAt(ShelfTapPoint());
        int frames = 0;
        // Lost control is the sign that the service has begun. The wait has to end on that very
        // frame, because the poke lasts just 0.3 s and the next checks must fall inside it. The
        // loop also ends after kWalkFrames, so the assertion after it tells the two outcomes
        // apart.
        while (zidi->playerCanControl && frames++ < kWalkFrames)
            Frames(1);
        ASSERT_FALSE(zidi->playerCanControl) << "the service started";
        EXPECT_EQ("clearing", Utf8(zidi->playerState));
        const Vector3 poking = PositionOf(zidi->gameObject());
        // This tap uses up two frames of the poke. The full 0.3 s stepped after it therefore ends
        // past the poke, and the reader must be marked by then.
        TapAt(kFloorPoint);
        EXPECT_FALSE(reader->isClearing) << "not marked during the poke";
        ExpectNear(poking, PositionOf(zidi->gameObject()), "the tap during the poke is ignored");
        Frames(level1::FramesFor(0.3));
        EXPECT_TRUE(reader->isClearing);
        EXPECT_EQ("clear_sitting", Utf8(zidi->clearState));
        Frames(level1::FramesFor(zidi->timeClearSitting));
        EXPECT_TRUE(reader->clearSitting);
        EXPECT_FALSE(reader->isClearing);
        // Control is back as soon as the reader is served. The names of the service and of the
        // player state are given another 0.3 s before they are checked.
        EXPECT_TRUE(zidi->playerCanControl);
        Frames(level1::FramesFor(0.3));
        EXPECT_EQ("none", Utf8(zidi->clearState));
        EXPECT_EQ("idle", Utf8(zidi->playerState));
    });
}

// The scene's values the stats start from.
void SetSceneStats(PlayerControl& zidi)
{
    // The stats are worked out from what these fields hold at the time, so they must be put back
    // before each computation or the changes pile up: a crying time of 2.0 s halved by the toy is
    // 1.0 s, and halved again without a reset 0.5 s.
    zidi.charSetting->Speed = 2.5f;
    zidi.timeClearCounter = 1.5f;
    zidi.timeClearShelf = 2.0f;
    zidi.timeClearAskInfo = 1.5f;
    zidi.timeClearCrying = 2.0f;
    zidi.timeClearSitting = 1.5f;
    zidi.timeClearRunning = 1.0f;
    zidi.timeClearTalking = 1.5f;
}

void OwnAccessories(const std::vector<const char*>& ids)
{
    // The profile's live list, emptied first, so the given ids are the whole of what is owned. An
    // id may be given twice and then counts twice, as the "scanner twice" row relies on.
    const auto& owned = bookstore::DataManager::shopProfile->storeAccessories;
    owned->Clear();
    for (const char* id : ids)
    {
        const Ref<bookstore::StoreAccessories> accessory = ostrac::New<bookstore::StoreAccessories>();
        accessory->id = String::Create(id);
        accessory->HasItem = 1;
        owned->Add(accessory.Get());
    }
}

// Points beyond the first of each stat raise the speed and shorten the
// services; the groups' floors, the accessories' halvings after them, and
// the walk's floor at a quarter of the scene's speed.
TEST_F(PlayerInLevel1, TheProfilesStatsAndAccessoriesGiveTheWalkTheServiceTimesAndTheMoneyBonus)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        // Worked from the rows: speed 4 is 3 points beyond the first, 2.5 + 3 = 5.5. Solve 3 takes
        // 2 x 0.3 s off crying, 2.0 to 1.4. Money gives a bonus of 1 at 21 but none at 20. Serve 5
        // takes off 1.2 s, which would leave the counter 0.3 s and the shelf 0.8 s, yet both are
        // expected at 0.5: the group goes to its floor together. Speed -40 would be negative and
        // is held at 2.5 / 4 = 0.625.
        const struct
        {
            const char* name;
            int32_t speed, solve, serve, money;
            std::vector<const char*> accessories;
            float walk, crying, counter, shelf;
            int32_t bonus;
        } cases[] = {
            {"sums of 1", 1, 1, 1, 1, {}, 2.5f, 2.0f, 1.5f, 2.0f, 0},
            {"more points", 4, 3, 2, 21, {}, 5.5f, 1.4f, 1.2f, 1.7f, 1},
            {"money short of a bonus", 1, 1, 1, 20, {}, 2.5f, 2.0f, 1.5f, 2.0f, 0},
            {"the serve floor", 1, 1, 5, 1, {}, 2.5f, 2.0f, 0.5f, 0.5f, 0},
            {"the solve floor", 1, 9, 1, 1, {}, 2.5f, 0.5f, 1.5f, 2.0f, 0},
            {"the scanner below the floor", 1, 1, 5, 1, {"scanner"}, 2.5f, 2.0f, 0.25f, 0.5f, 0},
            {"the scanner twice", 1, 1, 1, 1, {"scanner", "scanner"}, 2.5f, 2.0f, 0.375f, 2.0f, 0},
            {"the toy and the camera", 1, 1, 1, 1, {"toy", "camera"}, 2.5f, 1.0f, 1.5f, 2.0f, 0},
            {"a slower walk", 0, 1, 1, 1, {}, 1.5f, 2.0f, 1.5f, 2.0f, 0},
            {"the walk's floor", -40, 1, 1, 1, {}, 0.625f, 2.0f, 1.5f, 2.0f, 0},
        };
        const Ref<bookstore::Profile> profile = (*bookstore::DataManager::player->profile)[0];
        ASSERT_TRUE(profile);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            SetSceneStats(*zidi);
            profile->Speed = c.speed;
            profile->Solve = c.solve;
            profile->Serve = c.serve;
            profile->Money = c.money;
            // The points gained by levels are zeroed so that the row's own numbers decide the
            // stats, whatever the profile held before.
            profile->LevelSpeed = profile->LevelSolve = profile->LevelServe = profile->LevelMoney = 0;
            OwnAccessories(c.accessories);
            // The order matters: the floor belongs to the stats and the halving comes after it.
            // With serve 5 and a scanner the counter goes to 0.5 and then to 0.25, below the
            // floor. Halving first would end at 0.5.
            zidi->GetPlayerStat();
            zidi->ApplyStoreAccessories();
            EXPECT_FLOAT_EQ(c.walk, zidi->charSetting->Speed);
            EXPECT_FLOAT_EQ(c.crying, zidi->timeClearCrying);
            EXPECT_FLOAT_EQ(c.counter, zidi->timeClearCounter);
            EXPECT_FLOAT_EQ(c.shelf, zidi->timeClearShelf);
            EXPECT_EQ(c.bonus, Manager().bonusMoneyEffect);
            EXPECT_GE(zidi->timeClearTalking, 0.0f);
        }
    });
}

TEST_F(PlayerInLevel1, TheCurrentAnimationStateNeverRestartsItsClip)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        const Ref<String> walking = String::Create("walking");
        const Ref<String> run = String::Create("RunEdit");
        zidi->PlayAnimation(walking, run);
        Frames(10);
        const Ref<MoxelEngine::AnimationState> state = zidi->anim->GetState(run);
        ASSERT_TRUE(state);
        const float played = state->time();
        // The clip must have advanced, or a restart to 0 could not be told from no restart. No
        // frame is stepped between the second call and the next reading, so a clip left alone
        // shows exactly the same time.
        EXPECT_GT(played, 0.0f);
        zidi->PlayAnimation(walking, run);
        EXPECT_FLOAT_EQ(played, state->time());
        EXPECT_TRUE(zidi->anim->IsPlaying(run));
    });
}
// A worn item in the scene to instantiate: a skinned model whose bones are
// children named as given, dressing "Zidi".
Ref<GameObject> MakeItemPrefab(const char* name, std::vector<const char*> boneNames, bool copyBones = true)
{
    const Ref<GameObject> item = GameObject::Create(String::Create(name));
    // The array's order is the order of the names, and the bone test compares index by index. With
    // no names it is an empty array, not null.
    ostrac::Array<Ref<MoxelEngine::Transform>> bones =
        ostrac::Array<Ref<MoxelEngine::Transform>>::Create(static_cast<int32_t>(boneNames.size()));
    for (size_t i = 0; i < boneNames.size(); ++i)
    {
        const Ref<GameObject> bone = GameObject::Create(String::Create(boneNames[i]));
        bone->transform()->SetParent(item->transform().Get());
        bones[static_cast<int32_t>(i)] = bone->transform();
    }
    item->AddComponent<MoxelEngine::SkinnedMeshRenderer>()->set_bones(bones);
    const Ref<bookstore::PlayerEquipment> equipment = item->AddComponent<bookstore::PlayerEquipment>();
    // Set before any frame is stepped, since the item looks for its target and binds its bones
    // once, at its start. The item made here is an ordinary object in the scene; the worn one is
    // an instance of it, told apart by "(Clone)" in its name.
    equipment->targetName = String::Create("Zidi");
    equipment->isCopyBones = copyBones;
    return item;
}

ostrac::Array<Ref<GameObject>> Prefabs(std::vector<Ref<GameObject>> items)
{
    // Item numbers count from 1 and the array from 0: "Hat2" means entry 1. No items give an array
    // of length 0.
    ostrac::Array<Ref<GameObject>> prefabs = ostrac::Array<Ref<GameObject>>::Create(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        prefabs[static_cast<int32_t>(i)] = items[i];
    return prefabs;
}

void Wear(const std::vector<std::pair<const char*, const char*>>& typesAndIds, int32_t status = 1)
{
    // Replaces the whole list and keeps the order given, which decides between two items for one
    // slot: the later one wins. All are owned; a status of 0 makes them owned but not worn.
    const auto& equipments = bookstore::DataManager::shopProfile->equipments;
    equipments->Clear();
    for (const auto& [type, id] : typesAndIds)
    {
        const Ref<bookstore::Equipment> item = ostrac::New<bookstore::Equipment>();
        item->Type = String::Create(type);
        item->id = String::Create(id);
        item->Status = status;
        item->HasItem = 1;
        equipments->Add(item.Get());
    }
}

// Empties the slots, as a fresh start of the character would find them.
void TakeOffAll(PlayerControl& zidi)
{
    for (int32_t slot = 0; slot < PlayerControl::kEquipmentSlots; ++slot)
        if (zidi.equipment[slot])
        {
            // The slot is set to null as well, because destroying the object does not empty the
            // reference to it, and the tests read a null slot as an empty one.
            MoxelEngine::Object::Destroy(zidi.equipment[slot]);
            zidi.equipment[slot] = nullptr;
        }
}

Ref<MoxelEngine::Transform> FigureBone(const char* name)
{
    // Searches the figure's own renderer and not the scene, as the item prefabs have children with
    // the same names, such as "Head", and a search by name could find one of those. Empty entries
    // are skipped; a name the figure lacks gives null.
    for (const Ref<MoxelEngine::Transform>& bone :
         Find("Zidi")->GetComponent<MoxelEngine::SkinnedMeshRenderer>()->bones())
        if (bone && Utf8(bone->name()) == name)
            return bone;
    return nullptr;
}

// Worn items by slot from the item's number, the body item's skin, and an
// item whose number names no prefab logged with its slot left empty.
TEST_F(PlayerInLevel1, WornItemsFillTheirSlotsFromTheirNumbersAndAnItemWithoutAPrefabLeavesItsSlotEmpty)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        zidi->headItems = Prefabs({MakeItemPrefab("Hat1Prefab", {"Head"}), MakeItemPrefab("Hat2Prefab", {"Head"})});
        zidi->bodyItems = Prefabs({MakeItemPrefab("Body1Prefab", {"Spine"})});
        zidi->shoesItems = Prefabs({MakeItemPrefab("Shoes1Prefab", {"Hips"})});
        zidi->accItems = Prefabs({});
        // The body item's skin is written to this material, so it has to be set before a body item
        // is worn.
        zidi->zidiMat = Find("Zidi")->GetComponent<MoxelEngine::Renderer>()->material();
        ASSERT_TRUE(zidi->zidiMat);
        zidi->zidiTex = ostrac::Array<Ref<MoxelEngine::Texture>>::Create(2);
        for (int32_t i = 0; i < 2; ++i)
            zidi->zidiTex[i] = Ref<MoxelEngine::Texture>(MoxelEngine::Texture2D::Create(4, 4).Get());
        // With two hats, "Hat3" is past the end; "Shoes0" would mean the entry before the first;
        // "BodyX1" does not count as number 1 although it ends in one. These are logged. An
        // unknown type is passed over without a log line, and so is an item that is not worn.
        const struct
        {
            const char* name;
            std::vector<std::pair<const char*, const char*>> worn;
            int32_t status;
            int slot;  // the slot filled, -1 for none
            const char* prefab;
            const char* logged;
        } cases[] = {
            {"the second hat", {{"Head", "Hat2"}}, 1, 0, "Hat2Prefab", nullptr},
            {"a later hat replaces the first", {{"Head", "Hat1"}, {"Head", "Hat2"}}, 1, 0, "Hat2Prefab", nullptr},
            {"shoes", {{"Shoes", "Shoes1"}}, 1, 2, "Shoes1Prefab", nullptr},
            {"owned but not worn", {{"Shoes", "Shoes1"}}, 0, -1, nullptr, nullptr},
            {"no number", {{"Head", "Hat"}}, 1, -1, nullptr, "Worn item Hat has no prefab"},
            {"a number past the array", {{"Head", "Hat3"}}, 1, -1, nullptr, "Worn item Hat3 has no prefab"},
            {"number zero", {{"Shoes", "Shoes0"}}, 1, -1, nullptr, "Worn item Shoes0 has no prefab"},
            {"not a number", {{"Body", "BodyX1"}}, 1, -1, nullptr, "Worn item BodyX1 has no prefab"},
            {"an empty prefab array", {{"Acc", "Acc1"}}, 1, -1, nullptr, "Worn item Acc1 has no prefab"},
            {"an unknown type", {{"Cape", "Cape1"}}, 1, -1, nullptr, nullptr},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The slots are emptied and a frame is stepped before the row's items go on, so
            // nothing of the previous row is left to fill a slot.
            TakeOffAll(*zidi);
            Frames(1);
            SetSceneStats(*zidi);
            Wear(c.worn, c.status);
            // Made anew in each row, just before the items are put on, so its counts are of this
            // row's lines alone.
            LogCapture log;
            zidi->WearEquipment();
            Frames(1);
            // All slots are looked at, so an item in the wrong slot fails twice, once for the
            // empty slot and once for the filled one. A row with slot -1 expects each of them
            // empty.
            for (int32_t slot = 0; slot < PlayerControl::kEquipmentSlots; ++slot)
                EXPECT_EQ(slot == c.slot, zidi->equipment[slot] != nullptr) << "slot " << slot;
            if (c.slot >= 0 && zidi->equipment[c.slot])
            {
                EXPECT_EQ(std::string(c.prefab) + "(Clone)", Utf8(zidi->equipment[c.slot]->name()));
            }
            // First the number of such lines of any kind, then the exact text: a second message
            // about another item would pass the latter but not the former.
            EXPECT_EQ(c.logged ? 1u : 0u, log.Count("has no prefab"));
            if (c.logged)
            {
                EXPECT_EQ(1u, log.Count(c.logged));
            }
            // The scene's values come through unchanged with each row's items, hats and shoes
            // included. In the frame-polled controller, by contrast, worn items do change speed
            // and times.
            EXPECT_FLOAT_EQ(1.5f, zidi->timeClearCounter) << "the stats are the profile's";
            EXPECT_FLOAT_EQ(2.5f, zidi->charSetting->Speed);
        }

        // The other skin is put on first, so finding the first one afterwards shows that wearing
        // "Body1" changed it.
        zidi->zidiMat->set_mainTexture(zidi->zidiTex[1].Get());
        TakeOffAll(*zidi);
        Wear({{"Body", "Body1"}});
        zidi->WearEquipment();
        ASSERT_TRUE(zidi->equipment[1]);
        EXPECT_EQ(zidi->zidiTex[0].Get(), zidi->zidiMat->mainTexture().Get()) << "the body item's skin";

        // The character's end takes its worn items with it.
        const Ref<GameObject> body = zidi->equipment[1];
        const Ref<GameObject> figure = zidi->gameObject();
        // Switching the figure off ends it for good: a frame later both it and its worn item are
        // expected to be destroyed, not merely inactive. Both references are taken before this,
        // while the slot can still be read.
        figure->SetActive(false);
        Frames(1);
        EXPECT_FALSE(MoxelEngine::Object::Exists(body.Get()));
        EXPECT_FALSE(MoxelEngine::Object::Exists(figure.Get()));
    });
}

// A worn item takes the character's bones of its own bones' names, once at
// its start; a bone the character lacks stays unbound. An item that does not
// copy bones sits under the character at its origin.
TEST_F(PlayerInLevel1, AWornItemIsBoundToTheFiguresBonesByNameOrPutUnderTheFigure)
{
    WithZidi([] {
        const Ref<PlayerControl> zidi = Zidi();
        ASSERT_TRUE(FigureBone("Hips") && FigureBone("Head"));
        // The bone the figure lacks is put in the middle on purpose: it must leave its own entry
        // empty, and "Hips" must stay at index 2 and not move up.
        zidi->headItems = Prefabs({MakeItemPrefab("Hat1Prefab", {"Head", "Tail", "Hips"})});
        zidi->accItems = Prefabs({MakeItemPrefab("Acc1Prefab", {}, false)});
        Wear({{"Head", "Hat1"}, {"Acc", "Acc1"}});
        zidi->WearEquipment();
        // The binding is done by the item at its start, so it takes a frame after WearEquipment
        // before the bones and the parent can be checked.
        Frames(1);
        const Ref<GameObject> hat = zidi->equipment[0];
        ASSERT_TRUE(hat);
        const ostrac::Array<Ref<MoxelEngine::Transform>> bound =
            hat->GetComponent<MoxelEngine::SkinnedMeshRenderer>()->bones();
        ASSERT_EQ(3, bound.Length());
        EXPECT_EQ(FigureBone("Head").Get(), bound[0].Get());
        EXPECT_FALSE(bound[1]) << "the figure has no tail";
        EXPECT_EQ(FigureBone("Hips").Get(), bound[2].Get());

        const Ref<GameObject> accessory = zidi->equipment[3];
        ASSERT_TRUE(accessory);
        const Ref<MoxelEngine::Transform> placed = accessory->transform();
        EXPECT_EQ(Find("Zidi")->transform().Get(), placed->parent().Get());
        ExpectNear(Vector3(0.0f, 0.0f, 0.0f), placed->localPosition(), "at the figure's origin");
        EXPECT_FLOAT_EQ(1.0f, placed->localScale().x);
    });
}
}  // namespace

// The frame-polled controller in the character's place: the worn items'
// fixed changes after the accessories, arrival on exactly the station's
// place, a till tap refused while the till is its service and a floor walk
// that leaves it walking, and a crying child comforted with taps refused.
TEST_F(PlayerInLevel1, TheFramePolledControllerServesByPollingAtTheStationItReachedExactly)
{
    InLevel1([] {
        using bookstore::PlayerMoveController;
        using bookstore::PState;
        // Accessories and worn items must be in the profile before the controller's first frame,
        // in which it works them into its values.
        OwnAccessories({"toy"});
        Wear({{"Shoes", "Shoes3"}, {"Acc", "Acc2"}, {"Head", "Hat1"}});
        const Ref<GameObject> zidi = Find("Zidi");
        // Read before the figure is switched off, since that destroys it.
        const Vector3 start = PositionOf(zidi);
        // Its own controller takes no taps: it leaves with its worn items.
        zidi->SetActive(false);
        const Ref<GameObject> mover = GameObject::Create(String::Create("Mover"));
        mover->transform()->set_position(start);
        const Ref<PlayerMoveController> control = mover->AddComponent<PlayerMoveController>();
        // Set between adding the component and its first frame, so these are the values the
        // changes start from: 2.5 + 3 = 5.5 for the speed, 1.5 - 0.6 = 0.9 s for the till and 2.0
        // / 2 = 1.0 s for the crying child.
        control->charSetting->Speed = 2.5f;
        control->timeClearCounter = 1.5f;
        control->timeClearCrying = 2.0f;
        Frames(1);
        EXPECT_FLOAT_EQ(5.5f, control->charSetting->Speed) << "\"Shoes3\" walks 3 faster";
        EXPECT_FLOAT_EQ(0.9f, control->timeClearCounter) << "\"Acc2\" takes 0.6 s off the till";
        EXPECT_FLOAT_EQ(1.0f, control->timeClearCrying) << "the toy halves the crying child";
        EXPECT_TRUE(control->haveToy);

        const bookstore::GameManager::ObjectList line = Manager().queueBuying;
        const std::vector<Ref<bookstore::NPCControl>> customers = MakeLine(line, 2);
        const Vector3 counter = PositionOf(Find("Counter"));
        const Vector3 counterTap(counter.x, 0.9f, counter.z);
        TapAt(counterTap);
        // The service is taken on at the tap, with the walk still ahead, so it tells where the
        // character is heading and not that someone is being served.
        EXPECT_EQ(PlayerMoveController::kTill, control->clearState);
        const int perService = level1::FramesFor(control->timeClearCounter + 0.1);
        int frames = 0;
        // Ends on the frame the front customer is served. That customer is left in the line until
        // the test removes it, unlike in FramesUntilServed.
        while (!customers[0]->clearBuyBook && frames++ < kWalkFrames + perService)
            Frames(1);
        ASSERT_TRUE(customers[0]->clearBuyBook) << "the front customer was served";
        const Vector3 at = PositionOf(mover);
        // Plain equality of floats is intended: the controller polls for standing on its
        // destination, so a stop merely close to it would not count as arrival.
        EXPECT_EQ(control->destinationPos.x, at.x) << "arrived exactly";
        EXPECT_EQ(control->destinationPos.z, at.z);
        ExpectNear(PlayerPointOf("Counter"), at, "at the till's place for the player");
        EXPECT_FALSE(customers[0]->isClearing);
        Frames(1);
        EXPECT_EQ(PState::Idle, control->playerState);
        EXPECT_EQ(PlayerMoveController::kTill, control->clearState) << "the till stays its service";

        // The second customer is now the front, yet a new till tap does not get it served, because
        // the till is still the controller's service. The other controller would have gone on to
        // it without a tap.
        line->RemoveAt(0);
        TapAt(counterTap);
        Frames(perService);
        EXPECT_EQ(PState::Idle, control->playerState) << "a till tap while the till is its service does nothing";
        EXPECT_FALSE(customers[1]->isClearing);

        TapAt(kFloorPoint);
        EXPECT_EQ(PlayerMoveController::kNoService, control->clearState) << "a floor tap clears it";
        Frames(kWalkFrames);
        ExpectNear(kFloorPoint, PositionOf(mover), "walked to the floor point");
        // The floor tap does not replace destinationPos, so at the floor point the poll for
        // arrival does not match and the state stays at Walk although the figure has stopped.
        EXPECT_EQ(PState::Walk, control->playerState) << "a floor walk leaves the station's place as destination";

        TapAt(counterTap);
        EXPECT_LT(0, FramesUntilServed(line, {customers[1]}, &bookstore::NPCControl::clearBuyBook,
                                       kWalkFrames + perService)[0])
            << "a till tap is taken again after the floor";

        const Ref<bookstore::NPCControl> child = MakeShelfCustomer(bookstore::StateBehaviour::Crying, 50.0f);
        // Marks the child as open to a service. The controller takes the mark away when it begins,
        // which is checked below.
        child->clearable = true;
        TapAt(ShelfTapPoint());
        for (frames = 0; !child->isClearing && frames < kWalkFrames; ++frames)
            Frames(1);
        ASSERT_TRUE(child->isClearing) << "the crying child is being comforted";
        EXPECT_EQ(PlayerMoveController::kCryingChild, control->clearState);
        EXPECT_FALSE(child->clearable) << "one service per call";
        EXPECT_FALSE(control->playerCanControl) << "taps are refused meanwhile";
        // One frame beyond the comforting time, so that a service which ends on a frame boundary
        // is over when the flags are read.
        Frames(level1::FramesFor(control->timeClearCrying) + 1);
        EXPECT_TRUE(child->clearCrying);
        EXPECT_FALSE(child->isClearing);
        EXPECT_TRUE(control->playerCanControl);
        EXPECT_EQ(PState::Idle, control->playerState);
    });
}
