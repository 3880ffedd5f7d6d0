// Script class caches: the kind of a class, its message table with the
// signature checks and their reports, sharing through the registry, keys
// compared in full, and one published cache when two threads build it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/MonoScriptCacheRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Tests/Support/LogCapture.h"

namespace cachescripts
{
// Tests the caches that hold what the engine needs to know about a script class. Each small script
// class stands for one case, such as an inherited, static, coroutine or wrongly typed message. The
// tests get a cache from AcquireMonoScriptCache and read its kind, its message slots and its
// lookups by name; later ones check reference counts and the registry that shares caches. The
// fixture releases what it holds after each test and then expects the registry to be empty.
class Mover : public standins::MonoBehaviour
{
public:
    void Update() {}
    void LateUpdate() {}
};
// Declares only Update again, so its LateUpdate has to come from Mover.
class FasterMover : public Mover
{
public:
    void Update() {}
};
class StaticUpdater : public standins::MonoBehaviour
{
public:
    static void Update() {}
};
class AbstractScript : public standins::MonoBehaviour
{
};
class Settings : public standins::ScriptableObject
{
};
class Plain : public ostrac::Object
{
};
// The co_return makes Start a real coroutine that returns an enumerator, although it does no work.
class CoroutineStarter : public standins::MonoBehaviour
{
public:
    ostrac::Enumerator Start() { co_return; }
};
class CoroutineUpdater : public standins::MonoBehaviour
{
public:
    ostrac::Enumerator Update() { co_return; }
};
class ParameterUpdater : public standins::MonoBehaviour
{
public:
    void Update(int32_t) {}
};
// Takes the short form of the message with the stream alone; StreamWriterWithInfo takes the long
// form with the message info.
class StreamWriter : public standins::MonoBehaviour
{
public:
    void OnSerializeNetworkView(standins::BitStream*) {}
};
class StreamWriterWithInfo : public standins::MonoBehaviour
{
public:
    void OnSerializeNetworkView(standins::BitStream*, standins::NetworkMessageInfo) {}
};
// Accepts any object. Collision derives from ostrac::Object, so a collision can be passed to it
// and the signature counts as valid.
class AnyCollider : public standins::MonoBehaviour
{
public:
    void OnCollisionEnter(ostrac::Object*) {}
};
class IntCollider : public standins::MonoBehaviour
{
public:
    void OnCollisionEnter(int32_t) {}
};
// Has no OnStateEnter of its own and only inherits the empty one of StateMachineBehaviour, in
// contrast to OwnState.
class InheritedState : public standins::StateMachineBehaviour
{
};
class OwnState : public standins::StateMachineBehaviour
{
public:
    void OnStateEnter(standins::Animator*, standins::AnimatorStateInfo, int32_t) {}
};
}  // namespace cachescripts

OSTRAC_GAME_CLASS(cachescripts::Mover, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::FasterMover, cachescripts::Mover) {}
OSTRAC_GAME_CLASS(cachescripts::StaticUpdater, standins::MonoBehaviour) {}
// The C++ class has no pure virtual method; this call alone marks the script class as abstract.
OSTRAC_GAME_CLASS(cachescripts::AbstractScript, standins::MonoBehaviour) { klass.Abstract(); }
OSTRAC_GAME_CLASS(cachescripts::Settings, standins::ScriptableObject) {}
OSTRAC_GAME_CLASS(cachescripts::Plain, ostrac::Object) {}
OSTRAC_GAME_CLASS(cachescripts::CoroutineStarter, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::CoroutineUpdater, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::ParameterUpdater, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::StreamWriter, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::StreamWriterWithInfo, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::AnyCollider, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::IntCollider, standins::MonoBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::InheritedState, standins::StateMachineBehaviour) {}
OSTRAC_GAME_CLASS(cachescripts::OwnState, standins::StateMachineBehaviour) {}

namespace
{
using namespace cachescripts;

class MonoScriptCacheTest : public testing::Test
{
protected:
    // A cache held as a component holds it, released with the fixture.
    MonoScriptCache& Acquire(ostrac::Class* klass)
    {
        // Every call takes one more reference, even for a class that is already held, so each
        // returned pointer gets its own entry in m_Held and its own release.
        MonoScriptCache* cache = AcquireMonoScriptCache(klass, nullptr);
        m_Held.push_back(cache);
        return *cache;
    }

    // Runs before the fixture's members are destroyed, so the caches are released while the
    // manager still exists. A count other than zero afterwards means that a reference was left
    // over.
    void TearDown() override
    {
        for (MonoScriptCache* cache : m_Held)
            cache->Release();
        EXPECT_EQ(0u, GetScriptCacheCount());
    }

    int EngineMessageSlot(const char* name) const
    {
        // The table starts with the fixed slots, and the engine's messages follow them, so a
        // message with ID 2 sits two places after the first engine slot.
        return kScriptMessageSlotCount + Moxel::GameObject::GetMessageHandler()->FindMessageID(name);
    }

    LogCapture m_Console{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "Game.dll"}};
    std::vector<MonoScriptCache*> m_Held;
};

TEST_F(MonoScriptCacheTest, ClassesAreClassifiedInOrderWithTheirTexts)
{
    struct Case
    {
        ostrac::Class* klass;
        int expected;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, kScriptTypeClassNotFound, "The referenced script on this Behaviour is missing!"},
        {ostrac::ClassOf<AbstractScript>(), kScriptTypeAbstract,
         "The class named 'AbstractScript' is abstract. The script class can't be abstract!"},
        {ostrac::ClassOf<ostrac::List<int32_t>>(), kScriptTypeGeneric,
         "The class named 'List`1' is generic. Generic MonoBehaviours are not supported!"},
        {ostrac::ClassOf<Mover>(), kScriptTypeMonoBehaviour, ""},
        {ostrac::ClassOf<Settings>(), kScriptTypeScriptableObject, ""},
        {ostrac::ClassOf<Plain>(), kScriptTypeNotDerived,
         "The class named 'Plain' is not derived from MonoBehaviour or ScriptableObject!"},
    };
    for (const Case& c : cases)
    {
        const MonoScriptCache& cache = Acquire(c.klass);
        // The first case has no class to ask for a name, so it uses an empty one.
        const char* name = c.klass != nullptr ? ScriptingClassGetName(c.klass) : "";
        SCOPED_TRACE(name);
        EXPECT_EQ(c.expected, cache.scriptType);
        EXPECT_EQ(c.text, FormatScriptTypeError(cache.scriptType, name));
        // Only the valid kinds get a method table; for the others it stays empty, so the slots
        // must not be assumed to exist.
        EXPECT_EQ(IsValidScriptType(c.expected), !cache.methods.empty());
    }
    // An abstract class without a name is called 'Unknown', while a missing class with a name gets
    // an extra sentence that says which class the script wanted.
    EXPECT_EQ("The class named 'Unknown' is abstract. The script class can't be abstract!",
              FormatScriptTypeError(kScriptTypeAbstract, ""));
    EXPECT_EQ("The referenced script on this Behaviour is missing! The script names the class 'Shop.Till'.",
              FormatScriptTypeError(kScriptTypeClassNotFound, "Shop.Till"));
}

TEST_F(MonoScriptCacheTest, FixedSlotsHoldTheMessagesTheClassImplements)
{
    const MonoScriptCache& mover = Acquire(ostrac::ClassOf<Mover>());
    // Mover does not implement this message, yet its slot is inside the table. The cast turns a
    // negative slot into a huge number, which would fail the comparison too.
    EXPECT_LT(static_cast<size_t>(EngineMessageSlot("OnCollisionEnter")), mover.methods.size());
    EXPECT_STREQ("Update", ScriptingMethodGetName(mover.GetMethod(kSlotUpdate)));
    EXPECT_NE(nullptr, mover.GetMethod(kSlotLateUpdate));
    EXPECT_EQ(nullptr, mover.GetMethod(kSlotFixedUpdate));

    // A derived Update replaces its base's; a static one is no message.
    const MonoScriptCache& faster = Acquire(ostrac::ClassOf<FasterMover>());
    EXPECT_EQ(ostrac::ClassOf<FasterMover>(), faster.GetMethod(kSlotUpdate)->GetClass());
    // The very same method pointer as in the base's cache, as nothing overrides it.
    EXPECT_EQ(mover.GetMethod(kSlotLateUpdate), faster.GetMethod(kSlotLateUpdate));
    EXPECT_EQ(nullptr, Acquire(ostrac::ClassOf<StaticUpdater>()).GetMethod(kSlotUpdate));
    EXPECT_TRUE(m_Console.Messages().empty());
}

TEST_F(MonoScriptCacheTest, MethodsFoundByNameAreTheClassLookupsEveryTimeTheyAreAsked)
{
    struct Case
    {
        ostrac::Class* klass;
        const char* name;
        bool found;
    };
    // The coroutine Update is found here although its message slot stays empty, because a lookup
    // by name does not apply the message signature checks. Names are case-sensitive, and an empty
    // name finds nothing.
    const Case cases[] = {
        {ostrac::ClassOf<Mover>(), "Update", true},
        // The derived method, then one only the base declares.
        {ostrac::ClassOf<FasterMover>(), "Update", true},
        {ostrac::ClassOf<FasterMover>(), "LateUpdate", true},
        // Static methods are not called by name on a component.
        {ostrac::ClassOf<StaticUpdater>(), "Update", false},
        {ostrac::ClassOf<CoroutineUpdater>(), "Update", true},
        {ostrac::ClassOf<Mover>(), "update", false},
        {ostrac::ClassOf<Mover>(), "", false},
    };
    // The second pass answers from what the first one found, the third
    // after a hundred more names have grown the table several times.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << ScriptingClassGetName(c.klass) << "." << c.name << ", pass " << pass);
            ScriptingMethodPtr method = Acquire(c.klass).FindInstanceMethod(c.name);
            // The direct class lookup is repeated each time as the reference, so an entry that was
            // stored wrongly or mixed up while the table grew would differ from it.
            EXPECT_EQ(FindScriptingMethod(c.klass, c.name, -1, kScriptingMethodInstanceOnly), method);
            EXPECT_EQ(c.found, method != nullptr);
        }
        // The condition lets this loop run in the second pass only. All the names are misses and
        // go into Mover's table, and the third pass then repeats the cases against the larger
        // table.
        for (int i = 0; pass == 1 && i < 100; ++i)
        {
            const std::string name = "Update" + std::to_string(i);
            EXPECT_EQ(nullptr, Acquire(ostrac::ClassOf<Mover>()).FindInstanceMethod(name.c_str())) << name;
        }
    }

    // The name is copied: the caller's text may change afterwards.
    MonoScriptCache& faster = Acquire(ostrac::ClassOf<FasterMover>());
    std::string name = "Fixed";
    EXPECT_EQ(nullptr, faster.FindInstanceMethod(name.c_str()));
    // Overwrites the text that was just looked up. A table that kept the caller's pointer could
    // now see "LateUpdate" where it had stored the miss for "Fixed".
    name = "LateUpdate";
    EXPECT_EQ(faster.GetMethod(kSlotLateUpdate), faster.FindInstanceMethod(name.c_str()));
}

TEST_F(MonoScriptCacheTest, ANameTableKeepsEveryNameThroughItsGrowthAndTellsNamesApart)
{
    // Any real method will do here; the table only has to return the pointer it was given.
    ScriptingMethodPtr update = Acquire(ostrac::ClassOf<Mover>()).GetMethod(kSlotUpdate);
    ASSERT_NE(nullptr, update);
    ScriptMethodNameCache names;
    // Find returns a pointer to the stored entry. Null means that the name was never stored, while
    // an entry that holds null is a remembered miss.
    EXPECT_EQ(nullptr, names.Find("Update"));
    // Names of one length that differ in one character, hits and misses.
    auto nameOf = [](int i) {
        // Gives "Update1000" to "Update1199" for the stored names, all ten characters long, so the
        // length alone cannot tell them apart.
        return "Update" + std::to_string(1000 + i);
    };
    // Every third name gets the method: 67 hits and 133 misses among the 200 entries.
    for (int i = 0; i < 200; ++i)
        names.Store(nameOf(i).c_str(), i % 3 == 0 ? update : nullptr);
    EXPECT_EQ(200u, names.GetCount());
    for (int i = 0; i < 200; ++i)
    {
        const ScriptingMethodPtr* found = names.Find(nameOf(i).c_str());
        ASSERT_NE(nullptr, found) << nameOf(i);
        EXPECT_EQ(i % 3 == 0 ? update : nullptr, *found) << nameOf(i);
    }
    // "Update1200" was never stored, and "Update1" is only the beginning of stored names. Neither
    // may match.
    EXPECT_EQ(nullptr, names.Find(nameOf(200).c_str()));
    EXPECT_EQ(nullptr, names.Find("Update1"));
    EXPECT_EQ(nullptr, names.Find(""));

    // Stored again, a name keeps its one entry and takes the new method.
    names.Store(nameOf(1).c_str(), update);
    names.Store("", nullptr);
    EXPECT_EQ(201u, names.GetCount());
    EXPECT_EQ(update, *names.Find(nameOf(1).c_str()));
    // The entry exists, and this must hold before the next line reads the null method inside it.
    ASSERT_NE(nullptr, names.Find(""));
    EXPECT_EQ(nullptr, *names.Find(""));
}

TEST_F(MonoScriptCacheTest, AStartReturningAnEnumeratorIsOnlyACoroutineStart)
{
    const MonoScriptCache& cache = Acquire(ostrac::ClassOf<CoroutineStarter>());
    // The plain start slot stays empty, so code that uses it cannot call a coroutine as an
    // ordinary method. The coroutine has a slot of its own, and no error is reported.
    EXPECT_EQ(nullptr, cache.GetMethod(kSlotStart));
    EXPECT_NE(nullptr, cache.GetMethod(kSlotCoroutineStart));
    EXPECT_FALSE(m_Console.Contains("Script error"));
}

TEST_F(MonoScriptCacheTest, WrongPerFrameMessagesAreReportedAndLeftOut)
{
    struct Case
    {
        ostrac::Class* klass;
        const char* report;
    };
    const Case cases[] = {
        {ostrac::ClassOf<CoroutineUpdater>(), "Script error (CoroutineUpdater): Update() can not be a coroutine."},
        {ostrac::ClassOf<ParameterUpdater>(), "Script error (ParameterUpdater): Update() can not take parameters."},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count of one belongs to this class alone.
        m_Console.Clear();
        const MonoScriptCache& cache = Acquire(c.klass);
        // A message with a wrong signature is left out of the table as well as reported, so the
        // engine has nothing to call.
        EXPECT_EQ(nullptr, cache.GetMethod(kSlotUpdate));
        EXPECT_EQ(1u, m_Console.Count(c.report)) << c.report;
    }
}

TEST_F(MonoScriptCacheTest, SignatureChecksAcceptTheFormsAMessageAllows)
{
    EXPECT_NE(nullptr, Acquire(ostrac::ClassOf<StreamWriter>()).GetMethod(kSlotSerializeNetView));
    EXPECT_NE(nullptr, Acquire(ostrac::ClassOf<StreamWriterWithInfo>()).GetMethod(kSlotSerializeNetView));
    EXPECT_NE(nullptr, Acquire(ostrac::ClassOf<AnyCollider>()).GetMethod(EngineMessageSlot("OnCollisionEnter")));
    EXPECT_FALSE(m_Console.Contains("Script error"));

    const MonoScriptCache& wrong = Acquire(ostrac::ClassOf<IntCollider>());
    EXPECT_EQ(nullptr, wrong.GetMethod(EngineMessageSlot("OnCollisionEnter")));
    // The report names the type that the message expects, not the one the script used, and appears
    // once for the class.
    EXPECT_EQ(1u, m_Console.Count("Script error: OnCollisionEnter\nThis message parameter has to be of type: "
                                  "Collision\nThe message will be ignored."));
}

TEST_F(MonoScriptCacheTest, StateMessagesCountOnlyBelowTheStateMachineBase)
{
    const MonoScriptCache& inherited = Acquire(ostrac::ClassOf<InheritedState>());
    // The method can be found by inheritance, but it is declared by the base and does nothing, so
    // it does not fill the slot. The class still counts as a state machine behaviour.
    EXPECT_EQ(nullptr, inherited.GetMethod(kSlotStateEnter));
    EXPECT_TRUE(inherited.isStateMachineBehaviour);
    EXPECT_NE(nullptr, Acquire(ostrac::ClassOf<OwnState>()).GetMethod(kSlotStateEnter));
}

TEST_F(MonoScriptCacheTest, HoldersShareOneCacheAndTheLastReleaseRemovesIt)
{
    MonoScriptCache* first = AcquireMonoScriptCache(ostrac::ClassOf<Mover>(), nullptr);
    MonoScriptCache* second = AcquireMonoScriptCache(ostrac::ClassOf<Mover>(), nullptr);
    ASSERT_EQ(first, second);
    // Two holders give a count of three, so one reference does not belong to a holder. The release
    // by the last holder still has to take the cache out of the registry, as the end of the test
    // checks.
    EXPECT_EQ(3, first->refCount.load());
    // Copied while the cache is alive, because nothing may be read through first or second after
    // the last release.
    const ScriptCacheKey key = first->key;
    const uint32_t hash = first->hash;

    first->Release();
    EXPECT_EQ(second, FindScriptCache(hash, key));
    second->Release();
    EXPECT_EQ(nullptr, FindScriptCache(hash, key));
}

TEST_F(MonoScriptCacheTest, CollidingHashesKeepOneCachePerKey)
{
    MonoScriptCache& mover = *AcquireMonoScriptCache(ostrac::ClassOf<Mover>(), nullptr);
    m_Held.push_back(&mover);
    // A second class whose key hashes like the first one's.
    MonoScriptCache* settings = LabelNewObject<MonoScriptCache>(kMemScriptManagerId);
    settings->klass = ostrac::ClassOf<Settings>();
    settings->key = MakeScriptCacheKey(settings->klass);
    // Gives both caches the same hash, so only a comparison of the keys can tell Mover from
    // Settings.
    settings->hash = mover.hash;
    settings->Retain();
    // Handed to the fixture like an acquired cache, so TearDown drops the reference taken by
    // Retain.
    m_Held.push_back(settings);

    EXPECT_EQ(&mover, FindScriptCache(mover.hash, mover.key));
    EXPECT_EQ(settings, FindScriptCache(mover.hash, settings->key));
    EXPECT_EQ(2u, GetScriptCacheCount());
}

TEST_F(MonoScriptCacheTest, TwoThreadsBuildingOneClassPublishOneCache)
{
    // Whether the two threads really overlap depends on timing, so the race is repeated 20 times.
    for (int round = 0; round < 20; ++round)
    {
        MonoScriptCache* built[2] = {};
        std::thread loading([&] { built[0] = AcquireMonoScriptCache(ostrac::ClassOf<FasterMover>(), nullptr); });
        built[1] = AcquireMonoScriptCache(ostrac::ClassOf<FasterMover>(), nullptr);
        // After the join, the pointer written by the other thread can be read.
        loading.join();
        ASSERT_EQ(built[0], built[1]);
        // The same count as for two holders on one thread, so a cache that was built twice leaves
        // no extra reference behind.
        EXPECT_EQ(3, built[0]->refCount.load());
        built[0]->Release();
        built[1]->Release();
        // Each round has to start with an empty registry; otherwise the next one would find a
        // finished cache and build nothing.
        ASSERT_EQ(0u, GetScriptCacheCount());
    }
}
}  // namespace
