// The script manager: its stored form, opening assemblies, class lookups by
// namespace and name, the common class table, and the script stack-trace
// log hook it installs.
#include <gtest/gtest.h>

#include <thread>

#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Support/LogCapture.h"

namespace assemblies
{
class FirstShared : public ostrac::Object
{
};
class SecondShared : public ostrac::Object
{
};
// Takes the name of the core library's own System.Object, to show that the core library wins even
// when Second.dll is asked for.
class SecondObject : public ostrac::Object
{
};
}  // namespace assemblies

OSTRAC_CLASS(assemblies::FirstShared, ostrac::Object, "First.dll", "Game", "Shared") {}
OSTRAC_CLASS(assemblies::SecondShared, ostrac::Object, "Second.dll", "Game", "Shared") {}
OSTRAC_CLASS(assemblies::SecondObject, ostrac::Object, "Second.dll", "System", "Object") {}

namespace
{
class MonoManagerTest : public testing::Test
{
protected:
    // Built before the manager that each test creates in its body, so the reports made while the
    // manager wakes are captured too.
    LogCapture m_Console{LogCaptureHooks::kConsole};
};

TEST_F(MonoManagerTest, TheStoredFormKeepsScriptsOrderedAndUniqueAndNamesAligned)
{
    LoadedMonoManager manager({});
    // The IDs 9, 4, 9 come back as 4, 9: sorted, with the duplicate dropped. The names keep their
    // order, and "MoxelEngine.dll" with 15 characters needs one padding byte while "Game" needs
    // none.
    ReadMonoManager(*manager, StoreMonoManager({9, 4, 9}, {"MoxelEngine.dll", "Game"}));
    EXPECT_EQ(StoreMonoManager({4, 9}, {"MoxelEngine.dll", "Game"}), WriteMonoManager(*manager));
    // A second read into the same manager replaces both lists; nothing from the first read may
    // remain.
    ReadMonoManager(*manager, StoreMonoManager({}, {"A.dll"}));
    EXPECT_EQ(StoreMonoManager({}, {"A.dll"}), WriteMonoManager(*manager));
}

TEST_F(MonoManagerTest, AssembliesOpenByNameAndEmptyOrUnknownNamesStayNull)
{
    // Each name keeps its position even when nothing opens for it, so First.dll has index 3
    // although entries 0 and 2 are null. The folder in front of a name does not matter for opening
    // it.
    LoadedMonoManager manager({"", "Second.dll", "Missing.dll", "folder/First.dll"});
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(0));
    EXPECT_EQ(ostrac::OpenAssembly("Second.dll"), manager->GetAssemblyImage(1));
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(2));
    EXPECT_EQ(ostrac::OpenAssembly("First.dll"), manager->GetAssemblyImage(3));
    // One past the last entry gives null rather than an access outside the list.
    EXPECT_EQ(nullptr, manager->GetAssemblyImage(4));
    EXPECT_EQ(3, manager->GetAssemblyIndex(ostrac::OpenAssembly("First.dll")));
    // The assembly can be opened, but this manager does not list it, so it has no index.
    EXPECT_EQ(-1, manager->GetAssemblyIndex(ostrac::OpenAssembly("MoxelEngine.dll")));

    // The silent lookup has to come first. After the reporting one the message would already be in
    // the console, and the check for its absence could not pass.
    EXPECT_EQ(nullptr, GetBuiltinScriptingClass("StackTraceUtility", true));
    EXPECT_FALSE(m_Console.Contains("Mono Class StackTraceUtility couldn't be found!"));
    EXPECT_EQ(nullptr, GetBuiltinScriptingClass("StackTraceUtility", false));
    EXPECT_TRUE(m_Console.Contains(
        "Mono Class StackTraceUtility couldn't be found! This might lead to random crashes later on!"));
}

TEST_F(MonoManagerTest, ClassesAreFoundInTheCoreLibraryFirstThenByAssemblyIndex)
{
    {
        // The inner scope destroys the first manager before the second one is loaded, as both use
        // the same manager slot. Swapping the two names then swaps which Game.Shared is found.
        LoadedMonoManager manager({"Second.dll", "First.dll"});
        // The assembly name is given, yet the core library's class is returned and not
        // SecondObject.
        EXPECT_EQ(ostrac::ClassOf<ostrac::Object>(), GetScriptingClassByName("Second.dll", "System", "Object"));
        EXPECT_EQ(ostrac::ClassOf<assemblies::SecondShared>(), GetScriptingClassByName("", "Game", "Shared"));
        EXPECT_EQ(nullptr, GetScriptingClassByName("", "Game", "Absent"));
    }
    LoadedMonoManager manager({"First.dll", "Second.dll"});
    EXPECT_EQ(ostrac::ClassOf<assemblies::FirstShared>(), GetScriptingClassByName("", "Game", "Shared"));
}

TEST_F(MonoManagerTest, BeforeItWakesOnlyTheCoreLibraryAnswers)
{
    // Produced directly because LoadedMonoManager would wake it. Its assembly names are read but
    // not opened yet, so First.dll cannot answer.
    MonoManager* manager = ProduceObject<MonoManager>();
    ReadMonoManager(*manager, StoreMonoManager({}, {"First.dll"}));
    EXPECT_EQ(nullptr, manager->GetScriptingClass("", "Game", "Shared"));
    EXPECT_EQ(ostrac::ClassOf<ostrac::String>(), manager->GetScriptingClass("", "System", "String"));
    DestroySingleObject(manager);
    // The global lookup goes through the current manager, so without one even a core library class
    // gives null.
    EXPECT_EQ(nullptr, GetScriptingClassByName("", "System", "String"));
}

TEST_F(MonoManagerTest, TheCommonClassTableFindsWhatExistsAndReportsWhatIsMissing)
{
    LoadedMonoManager manager({"MoxelEngine.dll"});
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    EXPECT_EQ(ostrac::ClassOf<standins::EngineObject>(), common.engineObject);
    EXPECT_EQ(ostrac::ClassOf<ostrac::Object>(), common.systemObject);
    EXPECT_EQ(ostrac::ClassOf<ostrac::MulticastDelegate>(), common.multicastDelegate);
    EXPECT_EQ(ostrac::ClassOf<ostrac::DateTime>(), common.dateTime);
    EXPECT_EQ(ostrac::ClassOf<ostrac::Hashtable>(), common.hashtable);
    EXPECT_TRUE(ScriptingClassIsSubclassOf(common.arrayList, common.iList));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(common.hashtable, common.iDictionary));
    EXPECT_NE(nullptr, common.postprocessStacktrace);
    EXPECT_EQ(nullptr, common.vector2);
    // The class that would declare this method is absent as well. The entry stays null, and the
    // report names both the method and that class.
    EXPECT_EQ(nullptr, common.onBeforeSerialize);
    EXPECT_TRUE(m_Console.Contains("Unable to find type [MoxelEngine.dll]MoxelEngine.Vector2"));
    EXPECT_TRUE(m_Console.Contains(
        "Unable to find method OnBeforeSerialize in [MoxelEngine.dll]MoxelEngine.ISerializationCallbackReceiver"));
    EXPECT_TRUE(m_Console.Contains("Mono Class SerializePrivateVariables couldn't be found!"));
    EXPECT_FALSE(m_Console.Contains("Unable to find type [mscorlib.dll]"));
    EXPECT_FALSE(m_Console.Contains("Unable to find method ExtractStackTrace"));
}

TEST_F(MonoManagerTest, MissingRequiredEntriesAreReportedOnceInTableOrderAndOptionalOnesNot)
{
    LoadedMonoManager manager({"MoxelEngine.dll"});
    // Copied once, so that all positions compared below refer to the same text.
    const std::string text = m_Console.Text();
    const char* const required[] = {
        "Unable to find type [MoxelEngine.dll]MoxelEngine.Vector2",
        "Unable to find type [MoxelEngine.dll]MoxelEngine.Display",
        "Unable to find type [MoxelEngine.dll]MoxelEngine.Rendering.SphericalHarmonicsL2",
        "Unable to find type [MoxelEngine.dll]MoxelEngine.SocialPlatforms.GameCenter.GcUserProfileData",
        "Unable to find method InvokeTextureRebuilt_Internal in [MoxelEngine.dll]MoxelEngine.Font",
        "Unable to find method FireOnPostRender in [MoxelEngine.dll]MoxelEngine.Camera",
        "Mono Class SerializePrivateVariables couldn't be found!",
    };
    // Walks through the expected lines in table order. Each must start no earlier than the one
    // before it, and the first is compared with zero.
    size_t previous = 0;
    for (const char* line : required)
    {
        // The exact count covers duplicates and also missing lines. A missing line would give npos
        // as its position, which passes the order check that follows.
        EXPECT_EQ(1u, m_Console.Count(line)) << line;
        const size_t at = text.find(line);
        EXPECT_LE(previous, at) << line;
        previous = at;
    }
    // These are searched as fragments, so one entry such as "MoxelEngine.iOS" rules out a report
    // for any type in that namespace.
    for (const char* optional : {"RaycastHit", "Collision2D", "MoxelEngine.iOS", "NetworkIdentity", "CommandBuffer",
                                 "FormerlySerializedAsAttribute"})
        EXPECT_FALSE(m_Console.Contains(optional)) << optional;
    // Classes that exist are found, and nothing is reported for them.
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    EXPECT_EQ(ostrac::ClassOf<standins::MonoBehaviour>(), common.monoBehaviour);
    EXPECT_EQ(ostrac::ClassOf<standins::Collision>(), common.collision);
    // An optional class that is absent still leaves a null entry, so users of the table must test
    // it even though nothing was reported.
    EXPECT_EQ(nullptr, common.collision2D);
    EXPECT_NE(nullptr, common.floatSingleArray);
    EXPECT_FALSE(m_Console.Contains("MoxelEngine.MonoBehaviour"));
}

TEST_F(MonoManagerTest, ADestroyedScriptLeavesTheRegistryAtTheNextSearch)
{
    LoadedMonoManager manager({"MoxelEngine.dll"});
    MonoScript* gone = ProduceObject<MonoScript>();
    MonoScript* kept = ProduceObject<MonoScript>();
    gone->Init(TextAsset::ScriptString(), "Spinner", "", "Game.dll", false);
    kept->Init(TextAsset::ScriptString(), "Spinner", "", "Game.dll", false);
    // Initialising the same script a second time must not list it twice; the final comparison
    // expects its ID once.
    kept->Init(TextAsset::ScriptString(), "Spinner", "", "Game.dll", false);
    const std::vector<uint8_t> before = WriteMonoManager(*manager);
    DestroySingleObject(gone);
    // Destroying a script does not touch the registry, so its ID is still written. This has to be
    // checked before the next line, because the search is what removes the entry.
    EXPECT_EQ(before, WriteMonoManager(*manager));
    EXPECT_EQ(kept, manager->FindScriptByClassName("Spinner"));
    // Names are compared in full, so the beginning of "Spinner" finds nothing.
    EXPECT_EQ(nullptr, manager->FindScriptByClassName("Spin"));
    EXPECT_EQ(nullptr, manager->FindScriptForClass(nullptr));
    const std::vector<int32_t> remaining = {kept->GetInstanceID()};
    EXPECT_EQ(StoreMonoManager(remaining, {"MoxelEngine.dll"}), WriteMonoManager(*manager));
    DestroySingleObject(kept);
}

TEST_F(MonoManagerTest, TheLogHookAddsTheScriptStackTraceOnTheMainThreadOnly)
{
    standins::StackTraceAnswers& answers = standins::Answers();
    {
        LoadedMonoManager manager({"MoxelEngine.dll"});
        // The counter is shared by all tests in the program, so it starts from zero here.
        answers.extractCalls = 0;
        LogMessage("first", 0, "Game.cs", 12, kLogModeWarning);
        // The utility logs a warning while it runs. A count of one shows that this nested message
        // did not enter the hook's extraction again.
        EXPECT_EQ(1, answers.extractCalls);  // the utility's own warning gets none
        EXPECT_TRUE(m_Console.Contains("Game.Update ()\n[Game.cs line 12]"));
        // The same value is expected at the end of this scope, after several more messages, so the
        // folder is set once and not for each message.
        EXPECT_EQ(1, answers.setProjectFolderCalls);

        LogMessage("no location", 0, "Game.cs", 13, kLogModeWarning | kLogModeNoStackTraceLocation);
        EXPECT_FALSE(m_Console.Contains("[Game.cs line 13]"));
        EXPECT_TRUE(m_Console.Contains("no location\nGame.Update () \n"));

        // A native message logged without a file shows the stack, no "[ line 0]".
        LogMessage("no file", 0, "", 0, kLogModeWarning);
        EXPECT_TRUE(m_Console.Contains("no file\nGame.Update () \n"));
        EXPECT_FALSE(m_Console.Contains("[ line 0]"));

        LogMessage("none", 0, "Game.cs", 14, kLogModeWarning | kLogModeNoStackTrace);
        std::thread worker([] { LogMessage("from a worker", 0, "Game.cs", 15, kLogModeWarning); });
        // Joined before the counter is read, so the worker's message has been fully handled by
        // then.
        worker.join();
        // Three messages asked for a stack: "first", "no location" and "no file". The one with
        // kLogModeNoStackTrace and the one from the worker add nothing.
        EXPECT_EQ(3, answers.extractCalls);

        answers.extractThrows = true;
        LogMessage("failing", 0, "Game.cs", 16, kLogModeWarning);
        // Switched off at once, since the flag is shared and would make every later message fail
        // as well.
        answers.extractThrows = false;
        EXPECT_TRUE(m_Console.Contains("Failed to extract ostrac stacktrace from Log message\n"));

        // Extraction works again here and only the second step fails, which has its own report.
        answers.postprocessThrows = true;
        LogMessage("unprocessed", 0, "Game.cs", 17, kLogModeWarning);
        answers.postprocessThrows = false;
        EXPECT_TRUE(m_Console.Contains("Failed to postprocess stacktrace\n"));
        EXPECT_EQ(1, answers.setProjectFolderCalls);
    }
    // The manager's destruction removed the hook.
    answers.extractCalls = 0;
    LogMessage("after", 0, "Game.cs", 18, kLogModeWarning);
    EXPECT_EQ(0, answers.extractCalls);
}
}  // namespace
