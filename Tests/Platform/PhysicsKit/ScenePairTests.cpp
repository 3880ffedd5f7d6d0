// The scene's pair records when many shapes leave at once: the shapes that
// stay keep their filtered pairs, contact touches and trigger overlaps;
// the shapes that left are reported no more, their pairs are forgotten,
// and when they come back the shader is asked about them anew.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/Support/PhysicsTestScene.h"

namespace
{
using physx::PxPairFlag;

// Steps a private scene in which a row of dynamic boxes touches both a floor and a trigger, and
// compares whole sets of reports. ReportingShader requests touch notifications and counts its
// calls, Reports gathers what the scene hands over, and BoxesWith builds the set a step should
// have produced. Step empties the gathered sets first, so they describe one step. The counter is
// not reset between tests, so a test compares it with a value it saved earlier.
int gShaderCalls = 0;

// Adds the notifications to the flags it is given and keeps the pair. Trigger pairs get the same
// flags as contact pairs, yet the tests expect no persisting report from a trigger.
physx::PxFilterFlags ReportingShader(physx::PxFilterObjectAttributes, physx::PxFilterData,
                                     physx::PxFilterObjectAttributes, physx::PxFilterData,
                                     physx::PxPairFlags& pairFlags, const void*, physx::PxU32)
{
    ++gShaderCalls;
    pairFlags |= PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST;
    return physx::PxFilterFlag::eDEFAULT;
}

// One step's reports, each as (event, box shape).
struct Reports final : physx::PxSimulationEventCallback
{
    // A set, so the order of reports does not matter and repeats merge. The shape pointers are
    // compared and never followed, so an entry may outlast its shape.
    std::set<std::pair<physx::PxPairFlags, const physx::PxShape*>> contacts;
    std::set<std::pair<physx::PxPairFlags, const physx::PxShape*>> triggers;

    void onContact(const physx::PxContactPairHeader&, const physx::PxContactPair* pairs, physx::PxU32 count) override
    {
        for (physx::PxU32 i = 0; i < count; ++i)
            for (const physx::PxShape* shape : pairs[i].shapes)
                if (shape != floorShape)
                    contacts.emplace(pairs[i].events, shape);
        // The member is emptied before the handler runs, so the handler is called once even though
        // further reports follow in the same step. This call's own pairs are already recorded by
        // then.
        if (onFirstContact)
            std::exchange(onFirstContact, nullptr)();
    }
    void onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count) override
    {
        // otherShape is the shape that entered the trigger, here a box; the trigger's own shape is
        // not recorded.
        for (physx::PxU32 i = 0; i < count; ++i)
            triggers.emplace(pairs[i].status, pairs[i].otherShape);
        if (onFirstTrigger)
            std::exchange(onFirstTrigger, nullptr)();
    }

    // Has to be set before the first step, or the floor would be recorded as if it were a box.
    const physx::PxShape* floorShape = nullptr;
    // Called once, from the first report of the kind it is set for.
    std::function<void()> onFirstContact;
    std::function<void()> onFirstTrigger;
};

class ScenePairs : public testing::Test
{
protected:
    // An even number, so the odd and even halves hold 20 boxes each.
    static constexpr int kBoxes = 40;

    void SetUp() override
    {
        // The scene reports into m_Reports, a fixture member, which therefore lives until after
        // TearDown has released the scene.
        m_Scene = CreateTestScene(-9.81f, &ReportingShader, &m_Reports);
        ASSERT_NE(nullptr, m_Scene);
        gPhysicsSDK->getMaterials(&m_Material, 1, 0);

        // Centre at -0.5 with a half height of 0.5 puts the top of the floor at y = 0, where the
        // boxes' undersides start.
        m_Floor = gPhysicsSDK->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f), physx::PxQuat()));
        m_FloorShape = m_Floor->createShape(physx::PxBoxGeometry(physx::PxVec3(100.0f, 0.5f, 5.0f)), &m_Material, 1,
                                            physx::PxShapeFlag::eSIMULATION_SHAPE);
        m_Reports.floorShape = m_FloorShape;
        // A trigger across every box.
        m_Sensor = gPhysicsSDK->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, 0.5f, 0.0f), physx::PxQuat()));
        // Spans y from 0.25 to 0.75: inside the boxes, which reach from 0 to 1, and clear of the
        // floor's top, so the floor causes no overlap report.
        m_Sensor->createShape(physx::PxBoxGeometry(physx::PxVec3(100.0f, 0.25f, 1.0f)), &m_Material, 1,
                              physx::PxShapeFlag::eTRIGGER_SHAPE);
        m_Scene->addActor(*m_Floor);
        m_Scene->addActor(*m_Sensor);
        for (int i = 0; i < kBoxes; ++i)
        {
            // Centres run from -40 to 38 in steps of 2. The boxes are 1 wide, so a gap of 1 keeps
            // neighbours from touching and adding contacts of their own.
            const float x = static_cast<float>(i) * 2.0f - static_cast<float>(kBoxes);
            physx::PxRigidDynamic* box =
                gPhysicsSDK->createRigidDynamic(physx::PxTransform(physx::PxVec3(x, 0.5f, 0.0f), physx::PxQuat()));
            m_BoxShapes.push_back(
                box->createShape(physx::PxBoxGeometry(physx::PxVec3(0.5f, 0.5f, 0.5f)), &m_Material, 1,
                                 physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE));
            m_Scene->addActor(*box);
            m_Boxes.push_back(box);
        }
    }

    // Also called in the middle of a test to rebuild the scene, so the lists are emptied for SetUp
    // to fill again. The material was borrowed from the SDK and is not released.
    void TearDown() override
    {
        for (physx::PxRigidDynamic* box : m_Boxes)
            box->release();
        m_Boxes.clear();
        m_BoxShapes.clear();
        m_Sensor->release();
        m_Floor->release();
        if (m_Scene != nullptr)
            m_Scene->release();
    }

    // Clearing comes before the step because the reports arrive while it is carried out and
    // fetched. The blocking fetch means the sets are complete on return.
    void Step()
    {
        m_Reports.contacts.clear();
        m_Reports.triggers.clear();
        m_Scene->simulate(0.02f);
        m_Scene->fetchResults(true);
    }

    // Every box whose index passes the selection, with the event.
    template <class Selected>
    std::set<std::pair<physx::PxPairFlags, const physx::PxShape*>> BoxesWith(physx::PxPairFlags event,
                                                                             Selected selected) const
    {
        std::set<std::pair<physx::PxPairFlags, const physx::PxShape*>> expected;
        for (int i = 0; i < kBoxes; ++i)
            if (selected(i))
                expected.emplace(event, m_BoxShapes[static_cast<size_t>(i)]);
        return expected;
    }

    Reports m_Reports;
    physx::PxScene* m_Scene = nullptr;
    physx::PxMaterial* m_Material = nullptr;
    physx::PxRigidStatic* m_Floor = nullptr;
    physx::PxShape* m_FloorShape = nullptr;
    physx::PxRigidStatic* m_Sensor = nullptr;
    std::vector<physx::PxRigidDynamic*> m_Boxes;
    std::vector<physx::PxShape*> m_BoxShapes;
};

TEST_F(ScenePairs, RemovingManyShapesKeepsExactlyThePairsAndReportsOfTheRest)
{
    const auto all = [](int) {
        return true;
    };
    const auto even = [](int i) {
        return i % 2 == 0;
    };
    const auto odd = [](int i) {
        return i % 2 == 1;
    };
    Step();
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_FOUND, all), m_Reports.contacts);
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_FOUND, all), m_Reports.triggers);
    Step();
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_PERSISTS, all), m_Reports.contacts);
    // Overlaps are reported when they begin or end and not while they last, so a second step at
    // rest brings none.
    EXPECT_TRUE(m_Reports.triggers.empty());

    // Removal takes the actors out of the scene without releasing them, so their shapes can still
    // be passed to getPairFlags and the actors added back later.
    for (int i = 1; i < kBoxes; i += 2)
        m_Scene->removeActor(*m_Boxes[static_cast<size_t>(i)]);
    for (int i = 0; i < kBoxes; ++i)
    {
        const physx::PxPairFlags flags = m_Scene->getPairFlags(*m_BoxShapes[static_cast<size_t>(i)], *m_FloorShape);
        // The persist flag came from the shader, so finding it shows that the pair's record was
        // kept; a removed box's pair must no longer carry it.
        EXPECT_EQ(even(i), (flags & PxPairFlag::eNOTIFY_TOUCH_PERSISTS) != 0) << "box " << i;
    }
    Step();
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_PERSISTS, even), m_Reports.contacts)
        << "boxes that left end their touches unreported";
    EXPECT_TRUE(m_Reports.triggers.empty()) << "boxes that left end their overlaps unreported";

    // Saved before the boxes return, so shader calls made while adding them count as well as those
    // made in the step.
    const int shaderCallsBefore = gShaderCalls;
    for (int i = 1; i < kBoxes; i += 2)
        m_Scene->addActor(*m_Boxes[static_cast<size_t>(i)]);
    Step();
    // The 20 returning boxes each pair with the floor and the sensor, which makes 40 new
    // questions, the same number as kBoxes. More calls are allowed.
    EXPECT_LE(shaderCallsBefore + kBoxes, gShaderCalls) << "every pair of a box that came back is filtered anew";
    std::set<std::pair<physx::PxPairFlags, const physx::PxShape*>> expected =
        BoxesWith(PxPairFlag::eNOTIFY_TOUCH_PERSISTS, even);
    // The boxes that stayed go on persisting while those that returned start over with a found
    // event, so the two sets share no entry.
    expected.merge(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_FOUND, odd));
    EXPECT_EQ(expected, m_Reports.contacts);
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_FOUND, odd), m_Reports.triggers);
}

TEST_F(ScenePairs, ADetachedShapeEndsItsReportsWhileItsActorStays)
{
    Step();
    // The shape may be gone after this, so from here its pointer serves only as a value to
    // compare.
    m_Boxes.front()->detachShape(*m_BoxShapes.front());
    Step();
    const auto others = [](int i) {
        return i != 0;
    };
    EXPECT_EQ(BoxesWith(PxPairFlag::eNOTIFY_TOUCH_PERSISTS, others), m_Reports.contacts);
    EXPECT_TRUE(m_Reports.triggers.empty());
    // The box without a shape still counts as an actor of the scene, so all 40 remain.
    EXPECT_EQ(static_cast<physx::PxU32>(kBoxes), m_Scene->getNbActors(physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
}
}  // namespace

namespace
{
// A handler that removes shapes while the step's reports are handed over:
// the reports still to come that name them are never handed over (they
// would name freed shapes), whether the handler runs for a contact or for
// a trigger.
TEST_F(ScenePairs, AShapeAHandlerRemovesIsInNoLaterReportOfTheStep)
{
    // Runs from inside a report, while the scene is still handing over the others. It detaches the
    // reported box's shape too, not just those still to be reported.
    const auto detachEveryBox = [this] {
        for (size_t i = 0; i < m_Boxes.size(); ++i)
            m_Boxes[i]->detachShape(*m_BoxShapes[i]);
    };
    for (const bool fromContact : {true, false})
    {
        SCOPED_TRACE(fromContact ? "a contact handler" : "a trigger handler");
        // The framework has already built a scene, and the first pass strips its boxes of their
        // shapes. Rebuilding gives both passes a first step with 40 new touches, and the
        // framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        (fromContact ? m_Reports.onFirstContact : m_Reports.onFirstTrigger) = detachEveryBox;
        Step();
        if (fromContact)
        {
            // The first contact report names one box; the handler then detaches all 40, so the
            // other 39 contacts are dropped and so are the overlaps.
            EXPECT_EQ(1u, m_Reports.contacts.size());
            EXPECT_TRUE(m_Reports.triggers.empty()) << "the overlaps went with the shapes";
        }
        else
        {
            // Contacts are handed over ahead of triggers, so all 40 had arrived before the trigger
            // handler ran, and only the overlaps after the first are dropped.
            EXPECT_EQ(static_cast<size_t>(kBoxes), m_Reports.contacts.size());
            EXPECT_EQ(1u, m_Reports.triggers.size());
        }
        // Another step must not bring late lost events for the detached shapes.
        Step();
        EXPECT_TRUE(m_Reports.contacts.empty());
        EXPECT_TRUE(m_Reports.triggers.empty());
    }
}
}  // namespace
