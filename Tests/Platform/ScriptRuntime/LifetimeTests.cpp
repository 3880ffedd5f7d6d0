// Object lifetime: reference counts, GC handles, weak references for
// back-pointers, and finalizers run at the main thread's safe point.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/GCHandle.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/WeakRef.h"

namespace lifetime
{
using ostrac::Ref;

// Finalizers append their class name here, so its order is the order in which they ran. It has no
// lock, because finalizers run on the main thread alone and the worker threads below never append
// to it.
std::vector<std::string> g_FinalizedInLifetime;

class Node : public ostrac::Object
{
public:
    // Strong, so dropping the last reference to a node also lets go of its child.
    Ref<Node> child;
    // The back-pointer is weak, so parent and child do not keep each other alive.
    ostrac::WeakRef<Node> parent;
};

class Resource : public ostrac::Object
{
public:
    void Finalize() { g_FinalizedInLifetime.push_back("Resource"); }
};

// Finalize here hides the base method instead of overriding it. Both are registered, each on its
// own class, and the runtime calls the two in turn, so one texture leaves two entries in the log.
class Texture : public Resource
{
public:
    void Finalize() { g_FinalizedInLifetime.push_back("Texture"); }
};

class Reviver : public ostrac::Object
{
public:
    void Finalize()
    {
        g_FinalizedInLifetime.push_back("Reviver");
        // Storing the object in a counted static during its own finalizer raises the count above
        // zero again, so the runtime must check the count after the finalizer before it destroys
        // anything.
        s_Revived = this;
    }
    static Ref<Reviver> s_Revived;
};
Ref<Reviver> Reviver::s_Revived;

// Lets go of what it holds when finalized.
class Keeper : public ostrac::Object
{
public:
    void Finalize()
    {
        g_FinalizedInLifetime.push_back("Keeper");
        // Drops the last reference to a finalizable object while a finalizer run is in progress.
        // The released Resource has to be queued for a later run, not finalized inside this one.
        held = nullptr;
    }
    Ref<Resource> held;
};

class Failing : public ostrac::Object
{
public:
    void Finalize() { ostrac::Raise<ostrac::InvalidOperationException>("finalizer failed"); }
};
} // namespace lifetime

// Registers the strong link only; the weak parent is left out of the field list.
OSTRAC_GAME_CLASS(lifetime::Node, ostrac::Object) { OSTRAC_FIELDS(child); }
OSTRAC_GAME_CLASS(lifetime::Resource, ostrac::Object)
{
    klass.Finalizer(&lifetime::Resource::Finalize);
}
OSTRAC_GAME_CLASS(lifetime::Texture, lifetime::Resource)
{
    klass.Finalizer(&lifetime::Texture::Finalize);
}
OSTRAC_GAME_CLASS(lifetime::Reviver, ostrac::Object)
{
    klass.Finalizer(&lifetime::Reviver::Finalize);
    OSTRAC_STATIC_FIELD(s_Revived);
}
OSTRAC_GAME_CLASS(lifetime::Keeper, ostrac::Object)
{
    klass.Finalizer(&lifetime::Keeper::Finalize);
    OSTRAC_FIELDS(held);
}
OSTRAC_GAME_CLASS(lifetime::Failing, ostrac::Object)
{
    klass.Finalizer(&lifetime::Failing::Finalize);
}

namespace
{
using lifetime::g_FinalizedInLifetime;
using ostrac::ClassOf;
using ostrac::Ref;

// The tests take this count first and compare against it later, so objects of the class left by
// other tests in the process do not disturb the result.
int32_t AliveInLifetime(ostrac::Class* klass) { return klass->GetLiveObjectCount(); }

class Lifetime : public testing::Test
{
protected:
    // The log is a global shared by the whole process, so names from an earlier test would
    // otherwise show up in the next one's expectations.
    void SetUp() override { g_FinalizedInLifetime.clear(); }
};

TEST_F(Lifetime, TheLastReferenceDestroysTheObject)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    int32_t before = AliveInLifetime(nodeClass);
    Ref<lifetime::Node> node = ostrac::New<lifetime::Node>();
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(node.Get()));
    {
        // Scoped so that the end of the block takes the count from 2 back to 1 without touching
        // node.
        Ref<lifetime::Node> copy = node;
        EXPECT_EQ(2, ostrac::GetObjectReferenceCount(node.Get()));
        node->child = ostrac::New<lifetime::Node>();
        EXPECT_EQ(before + 2, AliveInLifetime(nodeClass));
    }
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(node.Get()));
    // Destroying the parent releases its child as well, so the count falls by two in one step.
    // Node has no finalizer, so neither waits for RunPendingFinalizers.
    node = nullptr;
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
}

// A cast of a held reference counts one more; a cast of a reference given
// up hands that one on; a failed cast raises and leaves nothing held.
TEST_F(Lifetime, CastsCountOnlyTheReferencesTheyAdd)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    const int32_t before = AliveInLifetime(nodeClass);
    Ref<ostrac::Object> held = ostrac::New<lifetime::Node>();
    Ref<lifetime::Node> copied = ostrac::CastTo<lifetime::Node>(held);
    EXPECT_EQ(held.Get(), copied.Get());
    EXPECT_EQ(2, ostrac::GetObjectReferenceCount(held.Get()));

    // Copying held raises the count from 2 to 3. The cast below takes over that third reference,
    // so the count is still 3 afterwards and given is left null.
    Ref<ostrac::Object> given = held;
    Ref<lifetime::Node> moved = ostrac::CastTo<lifetime::Node>(std::move(given));
    EXPECT_EQ(nullptr, given.Get());
    EXPECT_EQ(held.Get(), moved.Get());
    EXPECT_EQ(3, ostrac::GetObjectReferenceCount(held.Get()));
    // An empty reference casts to null instead of raising.
    EXPECT_EQ(nullptr, ostrac::CastTo<lifetime::Node>(Ref<ostrac::Object>()).Get());

    Ref<ostrac::Exception> exception;
    // The cast is given a temporary copy of held, a fourth reference for the length of the call.
    // The count of 3 checked below shows that the raised exception did not leave that copy behind.
    ostrac::CallScript([&] { ostrac::CastTo<lifetime::Resource>(Ref<ostrac::Object>(held)); }, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::InvalidCastException>(), exception->GetClass());
    EXPECT_EQ(3, ostrac::GetObjectReferenceCount(held.Get()));

    // The three references still counted are dropped one by one. Had one of the casts added a
    // reference too many, the node would survive and the live count would stay one above before.
    held = nullptr;
    copied = nullptr;
    moved = nullptr;
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
}

TEST_F(Lifetime, GCHandlesHoldTheirTargetUntilFreed)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    int32_t before = AliveInLifetime(nodeClass);
    // Declared outside the block so that it outlives the node's only Ref and becomes the sole
    // holder.
    ostrac::GCHandle handle;
    {
        Ref<lifetime::Node> node = ostrac::New<lifetime::Node>();
        handle = ostrac::GCHandleNew(node.Get());
        EXPECT_NE(ostrac::kInvalidGCHandle, handle);
        EXPECT_EQ(node, ostrac::GCHandleGetTarget(handle));
    }
    // The Ref is gone, so the handle alone accounts for the one extra live object.
    EXPECT_EQ(before + 1, AliveInLifetime(nodeClass));
    // Freeing the handle drops the last reference, and a Node is destroyed at once because it has
    // no finalizer to wait for.
    ostrac::GCHandleFree(handle);
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
    EXPECT_FALSE(ostrac::GCHandleGetTarget(handle));

    // The freed handle's slot is reused, yet the old handle stays dead.
    Ref<lifetime::Node> other = ostrac::New<lifetime::Node>();
    // The two handles must differ although they share a slot; otherwise the stale one would
    // resolve to the new target.
    ostrac::GCHandle reused = ostrac::GCHandleNew(other.Get());
    EXPECT_NE(handle, reused);
    EXPECT_FALSE(ostrac::GCHandleGetTarget(handle));
    // A second free of the stale handle must do nothing. If it went by slot alone it would release
    // the handle now living there, which the next line rules out.
    ostrac::GCHandleFree(handle);
    EXPECT_EQ(other, ostrac::GCHandleGetTarget(reused));
    ostrac::GCHandleFree(reused);

    // Null gets the invalid handle and takes no slot. Looking up the invalid handle, or a number
    // that was not handed out here, gives null instead of reading out of range.
    EXPECT_EQ(ostrac::kInvalidGCHandle, ostrac::GCHandleNew(nullptr));
    EXPECT_FALSE(ostrac::GCHandleGetTarget(ostrac::kInvalidGCHandle));
    EXPECT_FALSE(ostrac::GCHandleGetTarget(0xFFFFFFFFu));
}

TEST_F(Lifetime, WeakReferencesSeeNullOnceTheObjectIsGone)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    int32_t before = AliveInLifetime(nodeClass);
    Ref<lifetime::Node> parent = ostrac::New<lifetime::Node>();
    parent->child = ostrac::New<lifetime::Node>();
    parent->child->parent = parent;
    // A separate copy is needed because the child's own weak reference is destroyed together with
    // the child.
    ostrac::WeakRef<lifetime::Node> weakParent = parent->child->parent;

    EXPECT_EQ(parent, parent->child->parent.Lock());
    // The reference made by Lock above was a temporary that ended with its statement. The count of
    // 1 therefore shows that the child's back-pointer adds nothing.
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(parent.Get()));
    // With a strong back-pointer the count would only fall from 2 to 1 here, and both nodes would
    // stay alive.
    parent = nullptr;
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
    EXPECT_FALSE(weakParent.Lock());
}

TEST_F(Lifetime, FinalizersWaitForTheSafePointAndRunDerivedFirst)
{
    ostrac::Class* textureClass = ClassOf<lifetime::Texture>();
    int32_t before = AliveInLifetime(textureClass);
    ostrac::WeakRef<lifetime::Texture> weak;
    {
        Ref<lifetime::Texture> texture = ostrac::New<lifetime::Texture>();
        weak = texture;
    }
    // Reaching a count of zero only queues the object. It still counts as live, because its memory
    // waits for the finalizer, yet weak references already see null.
    EXPECT_TRUE(g_FinalizedInLifetime.empty());
    EXPECT_EQ(before + 1, AliveInLifetime(textureClass));
    EXPECT_FALSE(weak.Lock());

    // The result counts objects, not finalizer methods: one texture gives 1 although two names are
    // logged.
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    EXPECT_EQ((std::vector<std::string>{"Texture", "Resource"}), g_FinalizedInLifetime);
    EXPECT_EQ(before, AliveInLifetime(textureClass));
    // A second run finds nothing, so the object left the queue when it was finalized.
    EXPECT_EQ(0, ostrac::RunPendingFinalizers());
}

TEST_F(Lifetime, AFinalizerMayKeepItsObjectWhichIsThenNotFinalizedAgain)
{
    ostrac::Class* reviverClass = ClassOf<lifetime::Reviver>();
    int32_t before = AliveInLifetime(reviverClass);
    // The returned reference is a temporary, so the object is released and queued by the end of
    // this statement.
    ostrac::New<lifetime::Reviver>();
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    // Fatal on failure, because the steps below only mean something if the object was kept.
    ASSERT_TRUE(lifetime::Reviver::s_Revived);
    EXPECT_EQ(before + 1, AliveInLifetime(reviverClass));

    // The second drop to zero destroys the object directly. It is not queued again, so the next
    // run returns 0 and the log still holds the single entry from the first.
    lifetime::Reviver::s_Revived = nullptr;
    EXPECT_EQ(before, AliveInLifetime(reviverClass));
    EXPECT_EQ(0, ostrac::RunPendingFinalizers());
    EXPECT_EQ(1u, g_FinalizedInLifetime.size());
}

TEST_F(Lifetime, AThrowingFinalizerIsLoggedAndItsObjectStillFreed)
{
    ostrac::Class* failingClass = ClassOf<lifetime::Failing>();
    int32_t before = AliveInLifetime(failingClass);
    ostrac::New<lifetime::Failing>();
    testing::internal::CaptureStdout();
    // A finalizer that raises still counts as run, and the exception goes to the log instead of
    // reaching this caller.
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("InvalidOperationException"));
    EXPECT_NE(std::string::npos, log.find("finalizer failed"));
    EXPECT_EQ(before, AliveInLifetime(failingClass));
}

TEST_F(Lifetime, ObjectsReleasedOnOtherThreadsAreFinalizedOnTheMainThread)
{
    Ref<lifetime::Resource> resource = ostrac::New<lifetime::Resource>();
    // Starts at -1, a value the worker does not expect to store, so a 0 below shows that the call
    // really returned 0.
    int32_t finalizedOnWorker = -1;
    testing::internal::CaptureStdout();
    std::thread worker(
        [&]
        {
            // The last release happens on the worker, which queues the object without finalizing
            // it. The call that follows is turned down with a logged message because it is not on
            // the main thread.
            resource = nullptr;
            finalizedOnWorker = ostrac::RunPendingFinalizers();
        });
    // The join must come before the reads below, since finalizedOnWorker is a plain int written by
    // the other thread.
    worker.join();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("main thread"));
    EXPECT_EQ(0, finalizedOnWorker);
    EXPECT_TRUE(g_FinalizedInLifetime.empty());
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    EXPECT_EQ((std::vector<std::string>{"Resource"}), g_FinalizedInLifetime);
}

// Last references dropped on the main thread and on workers at the same
// time all reach the next run, each finalized once; what a finalizer lets go
// of waits for the run after.
TEST_F(Lifetime, ObjectsReleasedOnAnyThreadReachOneRunOnce)
{
    ostrac::Class* resourceClass = ClassOf<lifetime::Resource>();
    const int32_t before = AliveInLifetime(resourceClass);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // One list for each worker and one more for the main thread: 4 + 1 lists of 200 make 1000
    // objects. They are filled before a worker starts, so the threads compete over releases and
    // not over creation.
    std::vector<std::vector<Ref<lifetime::Resource>>> held(kThreads + 1);
    for (std::vector<Ref<lifetime::Resource>>& resources : held)
    {
        for (int i = 0; i < kPerThread; ++i)
            resources.push_back(ostrac::New<lifetime::Resource>());
    }
    std::vector<std::thread> workers;
    // Each worker clears only its own list, so the lists need no lock; what is shared is the
    // runtime's queue. The index is captured by value because the loop variable changes before the
    // thread may read it.
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&held, t] { held[static_cast<size_t>(t)].clear(); });
    // The main thread releases its own 200 while the workers may still be running.
    held[kThreads].clear();
    // Joining first makes sure that every release has reached the queue; a late one would miss the
    // run and the total would fall short of 1000.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ((kThreads + 1) * kPerThread, ostrac::RunPendingFinalizers());
    EXPECT_EQ(static_cast<size_t>((kThreads + 1) * kPerThread), g_FinalizedInLifetime.size());
    EXPECT_EQ(before, AliveInLifetime(resourceClass));
    EXPECT_EQ(0, ostrac::RunPendingFinalizers());

    // Removes the 1000 entries above so that the exact comparisons below see just this second
    // part.
    g_FinalizedInLifetime.clear();
    Ref<lifetime::Keeper> keeper = ostrac::New<lifetime::Keeper>();
    keeper->held = ostrac::New<lifetime::Resource>();
    keeper = nullptr;
    // Returns 1, not 2: the Resource joins the queue while this run is under way and is left for
    // the next call.
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    EXPECT_EQ((std::vector<std::string>{"Keeper"}), g_FinalizedInLifetime);
    EXPECT_EQ(1, ostrac::RunPendingFinalizers());
    EXPECT_EQ((std::vector<std::string>{"Keeper", "Resource"}), g_FinalizedInLifetime);
    EXPECT_EQ(before, AliveInLifetime(resourceClass));
}

// Weak locks race the last release on other threads: every lock either gets
// a living object or null, and the object is destroyed exactly once.
TEST_F(Lifetime, WeakLocksRacingTheLastReleaseNeverReviveAGoneObject)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    int32_t before = AliveInLifetime(nodeClass);
    // Repeating with a fresh object gives the race many chances to fall in a different order; each
    // round makes up to 3 × 50 = 150 lock attempts.
    for (int round = 0; round < 200; ++round)
    {
        Ref<lifetime::Node> node = ostrac::New<lifetime::Node>();
        ostrac::WeakRef<lifetime::Node> weak = node;
        // Holds the lockers in a spin until all three exist, so their locks overlap the release
        // instead of finishing before it.
        std::atomic<bool> go{false};
        std::atomic<int> wrongClass{0};
        std::vector<std::thread> lockers;
        for (int t = 0; t < 3; ++t)
        {
            lockers.emplace_back(
                [&weak, &go, &wrongClass, nodeClass]
                {
                    while (!go.load())
                    {
                    }
                    for (int i = 0; i < 50; ++i)
                    {
                        // A successful lock keeps the object alive while its class is read. If the
                        // main thread lets go meanwhile, the locker's own reference is the last
                        // one and the node is destroyed on that thread.
                        if (Ref<lifetime::Node> locked = weak.Lock(); locked && locked->GetClass() != nodeClass)
                            ++wrongClass;
                    }
                });
        }
        go.store(true);
        node = nullptr;
        for (std::thread& locker : lockers)
            locker.join();
        // Checked after the joins, when no locker can still hold a temporary reference. From here
        // the weak reference must give null.
        EXPECT_EQ(0, wrongClass.load());
        EXPECT_FALSE(weak.Lock());
    }
    // An object destroyed twice or not at all in some round would leave this count off.
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
}

TEST_F(Lifetime, GCHandlesFromManyThreadsStayDistinct)
{
    ostrac::Class* nodeClass = ClassOf<lifetime::Node>();
    int32_t before = AliveInLifetime(nodeClass);
    // Workers only count failures; the expectation is made on the main thread after the joins.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
    {
        workers.emplace_back(
            [&mismatches]
            {
                for (int i = 0; i < 200; ++i)
                {
                    Ref<lifetime::Node> node = ostrac::New<lifetime::Node>();
                    ostrac::GCHandle handle = ostrac::GCHandleNew(node.Get());
                    // Handles of the four threads are live at the same time, so two threads given
                    // the same handle would show up here as a foreign target.
                    if (ostrac::GCHandleGetTarget(handle) != node)
                        ++mismatches;
                    ostrac::GCHandleFree(handle);
                    // The local Ref still keeps the node alive, so a null result must come from
                    // the handle being dead. That has to hold even when another thread has already
                    // taken the freed slot.
                    if (ostrac::GCHandleGetTarget(handle))
                        ++mismatches;
                }
            });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(before, AliveInLifetime(nodeClass));
}
} // namespace
