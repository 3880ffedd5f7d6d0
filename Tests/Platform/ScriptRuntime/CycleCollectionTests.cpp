// Cycles of script objects: reclaimed once nothing outside them reaches
// them, kept while a GC handle, a static field or a counted reference in a
// C++ local reaches them, finalized once on the main thread, and freed once
// (AddressSanitizer watches every step).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/CycleCollector.h"
#include "Platform/ScriptRuntime/GCHandle.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/WeakRef.h"

namespace cycles
{
using ostrac::Ref;

std::vector<std::string> g_Finalized;

class CycleChild;

class CycleParent : public ostrac::Object
{
public:
    void Finalize() { g_Finalized.push_back("Parent"); }

    Ref<CycleChild> child;
    static Ref<CycleParent> s_Kept;
};
Ref<CycleParent> CycleParent::s_Kept;

class CycleChild : public ostrac::Object
{
public:
    // Reads its parent, which the collection has not freed yet when finalizers run.
    void Finalize() { g_Finalized.push_back(parent ? "Child of a parent" : "Child"); }

    Ref<CycleParent> parent;
};

struct CycleLink
{
    Ref<ostrac::Object> target;
    int32_t weight = 0;
};

// Holds others through every kind of slot the collector follows.
class CycleHub : public ostrac::Object
{
public:
    Ref<ostrac::Object> next;
    Ref<ostrac::List<Ref<ostrac::Object>>> list;
    ostrac::Array<CycleLink> links;
    Ref<ostrac::Object> boxed;
};

class CycleReviver : public ostrac::Object
{
public:
    void Finalize()
    {
        g_Finalized.push_back("Reviver");
        s_Revived = this;
    }

    Ref<ostrac::Object> partner;
    static Ref<CycleReviver> s_Revived;
};
Ref<CycleReviver> CycleReviver::s_Revived;

class CycleNester : public ostrac::Object
{
public:
    // A collection asked for while the collector runs finalizers does nothing.
    void Finalize() { nestedResult = ostrac::CollectCycles(); }

    Ref<CycleNester> self;
    static int32_t nestedResult;
};
int32_t CycleNester::nestedResult = -1;
}  // namespace cycles

OSTRAC_GAME_CLASS(cycles::CycleParent, ostrac::Object)
{
    klass.Finalizer(&cycles::CycleParent::Finalize);
    OSTRAC_FIELDS(child);
    OSTRAC_STATIC_FIELD(s_Kept);
}
OSTRAC_GAME_CLASS(cycles::CycleChild, ostrac::Object)
{
    klass.Finalizer(&cycles::CycleChild::Finalize);
    OSTRAC_FIELDS(parent);
}
OSTRAC_GAME_STRUCT(cycles::CycleLink) { OSTRAC_FIELDS(target, weight); }
OSTRAC_GAME_CLASS(cycles::CycleHub, ostrac::Object) { OSTRAC_FIELDS(next, list, links, boxed); }
OSTRAC_GAME_CLASS(cycles::CycleReviver, ostrac::Object)
{
    klass.Finalizer(&cycles::CycleReviver::Finalize);
    OSTRAC_FIELDS(partner);
    OSTRAC_STATIC_FIELD(s_Revived);
}
OSTRAC_GAME_CLASS(cycles::CycleNester, ostrac::Object)
{
    klass.Finalizer(&cycles::CycleNester::Finalize);
    OSTRAC_FIELDS(self);
}

namespace
{
using cycles::g_Finalized;
using ostrac::ClassOf;
using ostrac::Ref;

int32_t Alive(ostrac::Class* klass) { return klass->GetLiveObjectCount(); }

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class CycleCollection : public testing::Test
{
protected:
    void SetUp() override
    {
        // Earlier tests may leave collectable objects; start from none.
        ostrac::CollectGarbage();
        g_Finalized.clear();
        m_ParentsBefore = Alive(ClassOf<cycles::CycleParent>());
        m_ChildrenBefore = Alive(ClassOf<cycles::CycleChild>());
        m_HubsBefore = Alive(ClassOf<cycles::CycleHub>());
    }

    // A parent and child that refer to each other; the caller gets the parent.
    static Ref<cycles::CycleParent> MakeFamily()
    {
        Ref<cycles::CycleParent> parent = ostrac::New<cycles::CycleParent>();
        parent->child = ostrac::New<cycles::CycleChild>();
        parent->child->parent = parent;
        return parent;
    }

    bool FamiliesAreGone() const
    {
        return Alive(ClassOf<cycles::CycleParent>()) == m_ParentsBefore &&
               Alive(ClassOf<cycles::CycleChild>()) == m_ChildrenBefore;
    }

    int32_t m_ParentsBefore = 0;
    int32_t m_ChildrenBefore = 0;
    int32_t m_HubsBefore = 0;
};

TEST_F(CycleCollection, AParentAndChildNothingElseReachesAreFinalizedAndFreed)
{
    ostrac::WeakRef<cycles::CycleParent> weak;
    {
        Ref<cycles::CycleParent> parent = MakeFamily();
        weak = parent;
    }
    // Counting alone never frees them.
    EXPECT_FALSE(FamiliesAreGone());
    EXPECT_TRUE(weak.Lock());

    EXPECT_EQ(2, ostrac::CollectCycles());
    EXPECT_EQ((std::vector<std::string>{"Child of a parent", "Parent"}), Sorted(g_Finalized));
    EXPECT_TRUE(FamiliesAreGone());
    EXPECT_FALSE(weak.Lock());
    EXPECT_EQ(0, ostrac::CollectCycles());
}

// Each root keeps the whole cycle, and the cycle goes at the first
// collection after the root lets go.
TEST_F(CycleCollection, ACycleReachedFromARootSurvivesUntilTheRootLetsGo)
{
    struct Case
    {
        const char* root;
        void (*hold)(Ref<cycles::CycleParent>& parent, ostrac::GCHandle& handle, Ref<cycles::CycleChild>& local);
        void (*letGo)(ostrac::GCHandle& handle, Ref<cycles::CycleChild>& local);
    };
    const Case cases[] = {
        {"static field",
         [](Ref<cycles::CycleParent>& parent, ostrac::GCHandle&, Ref<cycles::CycleChild>&) {
             cycles::CycleParent::s_Kept = parent;
         },
         [](ostrac::GCHandle&, Ref<cycles::CycleChild>&) {
             cycles::CycleParent::s_Kept = nullptr;
         }},
        {"GC handle",
         [](Ref<cycles::CycleParent>& parent, ostrac::GCHandle& handle, Ref<cycles::CycleChild>&) {
             handle = ostrac::GCHandleNew(parent.Get());
         },
         [](ostrac::GCHandle& handle, Ref<cycles::CycleChild>&) {
             ostrac::GCHandleFree(handle);
         }},
        {"local reference to the child",
         [](Ref<cycles::CycleParent>& parent, ostrac::GCHandle&, Ref<cycles::CycleChild>& local) {
             local = parent->child;
         },
         [](ostrac::GCHandle&, Ref<cycles::CycleChild>& local) {
             local = nullptr;
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.root);
        g_Finalized.clear();
        ostrac::GCHandle handle = ostrac::kInvalidGCHandle;
        Ref<cycles::CycleChild> local;
        {
            Ref<cycles::CycleParent> parent = MakeFamily();
            test.hold(parent, handle, local);
        }
        EXPECT_EQ(0, ostrac::CollectGarbage());
        EXPECT_TRUE(g_Finalized.empty());
        EXPECT_FALSE(FamiliesAreGone());

        test.letGo(handle, local);
        EXPECT_EQ(2, ostrac::CollectCycles());
        EXPECT_EQ(2u, g_Finalized.size());
        EXPECT_TRUE(FamiliesAreGone());
    }
}

// A cycle through a list's items, a value in an array element and a boxed
// value, with an object only the cycle holds hanging off it.
TEST_F(CycleCollection, CyclesThroughListsArraysAndBoxesGoWithWhatOnlyTheyHold)
{
    {
        Ref<cycles::CycleHub> first = ostrac::New<cycles::CycleHub>();
        Ref<cycles::CycleHub> second = ostrac::New<cycles::CycleHub>();
        Ref<cycles::CycleHub> third = ostrac::New<cycles::CycleHub>();
        first->list = ostrac::List<Ref<ostrac::Object>>::Create();
        first->list->Add(second);
        second->links = ostrac::Array<cycles::CycleLink>::Create(2);
        second->links[1].target = third;
        cycles::CycleLink link{first, 3};
        third->boxed = ostrac::BoxValue(ClassOf<cycles::CycleLink>(), &link);
        third->next = MakeFamily();
        // An object that refers to itself is a cycle too.
        Ref<cycles::CycleHub> lone = ostrac::New<cycles::CycleHub>();
        lone->next = lone;
    }
    // Four hubs, the list, its items array, the links array, the box and the family.
    EXPECT_EQ(10, ostrac::CollectCycles());
    EXPECT_EQ(m_HubsBefore, Alive(ClassOf<cycles::CycleHub>()));
    EXPECT_TRUE(FamiliesAreGone());
    EXPECT_EQ(2u, g_Finalized.size());
}

TEST_F(CycleCollection, ACycleHeldByAnObjectOutsideItStaysWhileThatObjectLives)
{
    Ref<cycles::CycleHub> holder = ostrac::New<cycles::CycleHub>();
    holder->next = MakeFamily();
    EXPECT_EQ(0, ostrac::CollectCycles());
    EXPECT_FALSE(FamiliesAreGone());

    holder = nullptr;
    EXPECT_EQ(2, ostrac::CollectCycles());
    EXPECT_TRUE(FamiliesAreGone());
}

// A finalizer that stores its object keeps the whole cycle; the objects are
// not finalized again, and go at a collection after the store is dropped.
TEST_F(CycleCollection, AFinalizerThatKeepsItsObjectKeepsTheCycleAndRunsOnce)
{
    ostrac::Class* reviverClass = ClassOf<cycles::CycleReviver>();
    int32_t revivers = Alive(reviverClass);
    {
        Ref<cycles::CycleReviver> reviver = ostrac::New<cycles::CycleReviver>();
        Ref<cycles::CycleHub> hub = ostrac::New<cycles::CycleHub>();
        reviver->partner = hub;
        hub->next = reviver;
    }
    EXPECT_EQ(0, ostrac::CollectCycles());
    EXPECT_EQ((std::vector<std::string>{"Reviver"}), g_Finalized);
    ASSERT_TRUE(cycles::CycleReviver::s_Revived);
    EXPECT_EQ(revivers + 1, Alive(reviverClass));
    ASSERT_TRUE(cycles::CycleReviver::s_Revived->partner);

    cycles::CycleReviver::s_Revived = nullptr;
    EXPECT_EQ(2, ostrac::CollectCycles());
    EXPECT_EQ(revivers, Alive(reviverClass));
    EXPECT_EQ(m_HubsBefore, Alive(ClassOf<cycles::CycleHub>()));
    EXPECT_EQ(1u, g_Finalized.size());
}

TEST_F(CycleCollection, ACollectionAskedForByAFinalizerItRunsDoesNothing)
{
    ostrac::Class* collectorClass = ClassOf<cycles::CycleNester>();
    int32_t before = Alive(collectorClass);
    {
        Ref<cycles::CycleNester> collector = ostrac::New<cycles::CycleNester>();
        collector->self = collector;
    }
    cycles::CycleNester::nestedResult = -1;
    EXPECT_EQ(1, ostrac::CollectCycles());
    EXPECT_EQ(0, cycles::CycleNester::nestedResult);
    EXPECT_EQ(before, Alive(collectorClass));
}

TEST_F(CycleCollection, OnlyTheMainThreadCollects)
{
    MakeFamily();
    int32_t collectedOnWorker = -1;
    testing::internal::CaptureStdout();
    std::thread worker([&] { collectedOnWorker = ostrac::CollectCycles(); });
    worker.join();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("main thread"));
    EXPECT_EQ(0, collectedOnWorker);
    EXPECT_FALSE(FamiliesAreGone());
    EXPECT_EQ(2, ostrac::CollectCycles());
}

// A ring longer than any call stack could follow object by object.
TEST_F(CycleCollection, ALongRingIsReclaimedWithoutDeepRecursion)
{
    constexpr int32_t kRing = 100000;
    {
        Ref<cycles::CycleHub> first = ostrac::New<cycles::CycleHub>();
        Ref<cycles::CycleHub> last = first;
        for (int32_t i = 1; i < kRing; ++i)
        {
            Ref<cycles::CycleHub> next = ostrac::New<cycles::CycleHub>();
            last->next = next;
            last = next;
        }
        last->next = first;
    }
    EXPECT_EQ(kRing, ostrac::CollectCycles());
    EXPECT_EQ(m_HubsBefore, Alive(ClassOf<cycles::CycleHub>()));
}

TEST_F(CycleCollection, TheFrameSafePointCollectsOnceEnoughObjectsWereMade)
{
    ostrac::CollectCycles();
    MakeFamily();
    ostrac::RunSafePoint();
    EXPECT_FALSE(FamiliesAreGone());

    for (uint64_t i = 0; i < ostrac::kObjectsBetweenFrameCollections; ++i)
        ostrac::New<cycles::CycleHub>();
    ostrac::RunSafePoint();
    EXPECT_TRUE(FamiliesAreGone());
    EXPECT_EQ(2u, g_Finalized.size());
}
}  // namespace
