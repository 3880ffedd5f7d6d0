// The initialise-on-load run against script classes of a test assembly: call
// order, repeats, exceptions, unknown classes, changes made during the run,
// and the checks on stored indices and on what may be called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace initload
{
// Runs the manager's two lists of method indices and checks which static hooks were called, in
// what order, and what was logged. An index leads to a method record, from there to a class
// record, and from there to an assembly and a namespace name; SetUp fills these tables with good
// and bad entries. Each hook appends its name to this list, which SetUp empties and some tests
// empty again between runs. The engine list runs before the game list, and an entry that cannot be
// called does not stop the ones after it.
std::vector<std::string> g_Calls;
// Rearrange takes no parameters, so it reaches the manager under test through this pointer, which
// is set only between SetUp and TearDown.
RuntimeInitializeOnLoadManager* g_Running = nullptr;

class Hooks : public ostrac::Object
{
public:
    static void Open() { g_Calls.push_back("Open"); }
    static void Stock() { g_Calls.push_back("Stock"); }
    static void Fail()
    {
        // Recorded before the exception is raised, so the call shows up in the list although it
        // fails.
        g_Calls.push_back("Fail");
        RaiseArgumentException("shelf missing");
    }
    // Empties both lists and adds to them while the run goes on.
    static void Rearrange()
    {
        g_Calls.push_back("Rearrange");
        // Index 0 is Open, so a run that read the live list would call Open instead of the entries
        // that were there.
        g_Running->m_MoxelMethodExecutionOrders.assign(5, 0);
        g_Running->m_MethodExecutionOrders.clear();
    }
    // Static but with a parameter, and Serve below has none but is not static: each breaks one
    // half of the rule for callable methods.
    static void Count(int) { g_Calls.push_back("Count"); }
    void Serve() { g_Calls.push_back("Serve"); }
};

class EngineHooks : public ostrac::Object
{
public:
    static void Boot() { g_Calls.push_back("Boot"); }
};
}  // namespace initload

// The assembly, namespace and class name given here are what the name tables in SetUp must spell
// out to find the class.
OSTRAC_CLASS(initload::Hooks, ostrac::Object, "Game.dll", "Shop", "Hooks")
{
    OSTRAC_METHOD(Open);
    OSTRAC_METHOD(Stock);
    OSTRAC_METHOD(Fail);
    OSTRAC_METHOD(Rearrange);
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Serve);
}
OSTRAC_CLASS(initload::EngineHooks, ostrac::Object, "Game.dll", "", "EngineHooks") { OSTRAC_METHOD(Boot); }

namespace
{
using Manager = RuntimeInitializeOnLoadManager;

// Method indices of the tables below.
enum Method : int32_t
{
    // The order must match m_ClassMethodInfos in SetUp, since each value is a position in that
    // table: kOpen is 0, kBoot is 4 and kBadNamespaceIndex is 11, which makes 12 the first index
    // past the end.
    kOpen,
    kStock,
    kFail,
    kRearrange,
    kBoot,
    kUnknownClass,
    kCount,
    kServe,
    kMissing,
    kBadClassIndex,
    kBadAssemblyIndex,
    kBadNamespaceIndex,
};

class RuntimeInitializeOnLoadRun : public testing::Test
{
protected:
    void SetUp() override
    {
        initload::g_Calls.clear();
        initload::g_Running = &manager;
        manager.m_AssemblyNames = {"Game.dll"};
        manager.m_NamespaceNames = {"Shop", ""};
        // Classes: Shop.Hooks, EngineHooks, a class no assembly holds, and
        // records with a bad assembly and a bad namespace index.
        manager.m_ClassInfos = {Class(0, 0, "Hooks"), Class(0, 1, "EngineHooks"), Class(0, 0, "Gone"),
                                Class(3, 0, "Hooks"), Class(0, -1, "Hooks")};
        // The first number is a position among the five classes above. 2 leads to Gone, which no
        // assembly holds; 9 is past the end; 3 leads to the record with assembly index 3, where
        // only one assembly is named; 4 leads to the record with namespace index -1.
        manager.m_ClassMethodInfos = {Method(0, "Open"),    Method(0, "Stock"),  Method(0, "Fail"),
                                      Method(0, "Rearrange"), Method(1, "Boot"), Method(2, "Open"),
                                      Method(0, "Count"),   Method(0, "Serve"),  Method(0, "Missing"),
                                      Method(9, "Open"),    Method(3, "Open"),   Method(4, "Open")};
    }

    void TearDown() override { initload::g_Running = nullptr; }

    // The indices are stored unchecked, so SetUp can build records that point nowhere.
    static Manager::ClassInfo Class(int32_t assembly, int32_t nameSpace, const char* name)
    {
        Manager::ClassInfo info;
        info.m_AssemblyNameIndex = assembly;
        info.m_NamespaceIndex = nameSpace;
        info.m_ClassName = name;
        return info;
    }

    static Manager::ClassMethodInfo Method(int32_t classIndex, const char* name)
    {
        Manager::ClassMethodInfo method;
        method.m_ClassIndex = classIndex;
        method.m_MethodName = name;
        return method;
    }

    // Declared before the manager, so the script classes are loaded before it is made and outlive
    // it.
    LoadedMonoManager scripts{{"Game.dll"}};
    Manager manager{kMemManagerId, kCreateAndRegister};
};

using Calls = std::vector<std::string>;

TEST_F(RuntimeInitializeOnLoadRun, TheEngineListRunsCompletelyBeforeTheGameListWithRepeats)
{
    // Stock is listed twice here and Boot stands in both lists. Nothing is merged, so three
    // entries and three entries give six calls.
    manager.m_MoxelMethodExecutionOrders = {kStock, kBoot, kStock};
    manager.m_MethodExecutionOrders = {kOpen, kOpen, kBoot};
    manager.ExecuteInitializeOnLoad();
    EXPECT_EQ((Calls{"Stock", "Boot", "Stock", "Open", "Open", "Boot"}), initload::g_Calls);
}

TEST_F(RuntimeInitializeOnLoadRun, AThrowingMethodIsLoggedAndTheRestStillRun)
{
    LogCapture log{LogCaptureHooks::kConsole};
    manager.m_MoxelMethodExecutionOrders = {kFail, kBoot};
    manager.m_MethodExecutionOrders = {kFail, kOpen};
    manager.ExecuteInitializeOnLoad();
    EXPECT_EQ((Calls{"Fail", "Boot", "Fail", "Open"}), initload::g_Calls);
    // One message for each list: the failure in the engine list stops neither its own next entry
    // nor the game list.
    EXPECT_EQ(2u, log.Count("shelf missing"));
}

TEST_F(RuntimeInitializeOnLoadRun, AClassNoAssemblyHoldsIsPassedOverSilently)
{
    LogCapture log{LogCaptureHooks::kConsole};
    manager.m_MethodExecutionOrders = {kUnknownClass, kOpen, kUnknownClass, kStock};
    manager.ExecuteInitializeOnLoad();
    EXPECT_EQ((Calls{"Open", "Stock"}), initload::g_Calls);
    // A class that is merely absent leaves no message, unlike an index that points outside a
    // table.
    EXPECT_EQ("", log.Text());
}

// Each list runs from a copy taken when it starts: the game list's copy is
// taken after the engine list has run.
TEST_F(RuntimeInitializeOnLoadRun, ChangesToARunningListDoNotAffectIt)
{
    // Rearrange replaces this list while it runs, yet Boot still follows from the copy. It also
    // clears the game list before that list's copy is taken, so Stock and Open never run.
    manager.m_MoxelMethodExecutionOrders = {kRearrange, kBoot};
    manager.m_MethodExecutionOrders = {kStock, kOpen};
    manager.ExecuteInitializeOnLoad();
    EXPECT_EQ((Calls{"Rearrange", "Boot"}), initload::g_Calls);
    // The five new entries are still there: the change itself holds, and a run does not empty its
    // lists.
    EXPECT_EQ(5u, manager.m_MoxelMethodExecutionOrders.size());

    initload::g_Calls.clear();
    manager.m_MoxelMethodExecutionOrders.clear();
    // Now the game list clears itself while it runs, and its copy still delivers Stock and Open.
    // The engine list is refilled too, but its turn has passed.
    manager.m_MethodExecutionOrders = {kRearrange, kStock, kOpen};
    manager.ExecuteInitializeOnLoad();
    EXPECT_EQ((Calls{"Rearrange", "Stock", "Open"}), initload::g_Calls);
    EXPECT_TRUE(manager.m_MethodExecutionOrders.empty());
}

// Stored data names what is called (a method the class did not register is
// as missing as one it does not have): only static methods without parameters
// that the class registered run; every index is checked.
TEST_F(RuntimeInitializeOnLoadRun, OnlyCallableMethodsAndValidIndicesRunTheRestIsLoggedAndSkipped)
{
    struct Case
    {
        int32_t methodIndex;
        const char* logged;
    };
    // The first three rows resolve to a class but to no callable method, the next three fail at a
    // different table each, and -1 and 12 lie just outside the method table on either side.
    const Case cases[] = {
        {kCount, "Count of class Hooks is not a static method without parameters"},
        {kServe, "Serve of class Hooks is not a static method without parameters"},
        {kMissing, "Missing of class Hooks is not a static method without parameters"},
        {kBadClassIndex, "Initialize-on-load method 9 refers to an entry that does not exist"},
        {kBadAssemblyIndex, "Initialize-on-load method 10 refers to an entry that does not exist"},
        {kBadNamespaceIndex, "Initialize-on-load method 11 refers to an entry that does not exist"},
        {-1, "Initialize-on-load method -1 refers to an entry that does not exist"},
        {12, "Initialize-on-load method 12 refers to an entry that does not exist"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.methodIndex);
        // A new capture for each row, so the count of one below covers that row alone.
        LogCapture log{LogCaptureHooks::kConsole};
        initload::g_Calls.clear();
        // Open follows the bad entry, so its call shows that the entry was skipped and the run
        // went on.
        manager.ExecuteMethods({test.methodIndex, kOpen});
        EXPECT_EQ((Calls{"Open"}), initload::g_Calls);
        EXPECT_EQ(1u, log.Count(test.logged)) << log.Text();
    }
}

TEST_F(RuntimeInitializeOnLoadRun, EmptyListsRunNothing)
{
    LogCapture log{LogCaptureHooks::kConsole};
    manager.ExecuteInitializeOnLoad();
    // This manager has no tables at all, so even index 0 refers to nothing.
    Manager empty{kMemManagerId, kCreateAndRegister};
    empty.m_MethodExecutionOrders = {0};
    empty.ExecuteInitializeOnLoad();
    EXPECT_TRUE(initload::g_Calls.empty());
    // The capture spans both runs. The first, with empty lists, adds no message, and the second
    // adds exactly one.
    EXPECT_EQ(1u, log.Count("refers to an entry that does not exist"));
}
}  // namespace
