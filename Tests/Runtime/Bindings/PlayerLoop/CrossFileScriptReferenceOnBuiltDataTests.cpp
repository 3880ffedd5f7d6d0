// A script field that names a script component of another file, whose
// script is not in memory when the field is read: the component binds to
// its script only then, so the load reads the scripts of the files a file
// refers to first, and the field holds the component's instance after the
// load, as a reference to any other object does.
#include <map>
#include <string>

#include "Managed/Engine/ScriptableObject.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SceneFileSupport.h"
#include "Tests/Support/StartupTestSupport.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"

namespace crossfile
{
// Carries one plain value so the test can tell an instance filled from its file from one merely
// constructed: a fresh Referee has 0, the written one has kMark.
class Referee : public MoxelEngine::ScriptableObject
{
public:
    int32_t mark = 0;
};

class Referrer : public MoxelEngine::ScriptableObject
{
public:
    // Holds the target's script instance, not its MonoBehaviour. WriteFiles therefore assigns what
    // GetInstance() returns, and the test reads mark straight through this field.
    ostrac::Ref<Referee> other;
};
}  // namespace crossfile

OSTRAC_GAME_CLASS(crossfile::Referee, MoxelEngine::ScriptableObject) { OSTRAC_FIELDS(mark); }
OSTRAC_GAME_CLASS(crossfile::Referrer, MoxelEngine::ScriptableObject) { OSTRAC_FIELDS(other); }

namespace
{
using CrossFileScriptReference = StartupTest;

// Each name is used both for the file written under the data folder and for the path asked of the
// persistent manager. This one is also the external reference stored in the referrer's file, so
// all of these have to stay the same string.
constexpr char kRefereeFile[] = "crossfile_referee.assets";
constexpr char kReferrerFile[] = "crossfile_referrer.assets";
// Both files use the same two path IDs, so a path ID means nothing without its file: path 2 is the
// referee in one file and the referrer in the other.
constexpr int64_t kScriptPathID = 1;
constexpr int64_t kBehaviourPathID = 2;
// Has to differ from Referee's default of 0, or the final check on mark would pass without the
// field having been read.
constexpr int32_t kMark = 7;

// Each object's identifier in the file being written, in-file or external.
class ListedMapping : public LocalIdentifierMapping
{
public:
    // Keyed by instance ID. WriteFile adds the two objects of its own file under file index 0; an
    // object in another file has to be entered by the caller before the write.
    std::map<int32_t, LocalIdentifier> identifiers;
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        // Uses find rather than operator[], so asking for an unlisted object gives a default
        // identifier and adds no entry to the map.
        auto found = identifiers.find(instanceID);
        return found == identifiers.end() ? LocalIdentifier() : found->second;
    }
    // This mapping is installed only while a file is being written, so the reverse direction has
    // nothing to look up and answers 0 for any input.
    int32_t LocalIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
};

// Builds a live component whose class is set directly from the template argument, while the script
// is attached only by its instance ID. WriteFiles fills the instance's fields right afterwards
// through GetInstance(), so the class has to be set before this returns. The caller destroys the
// component.
template <class ScriptClass>
MonoBehaviour* MakeBehaviour(MonoScript& script)
{
    auto* behaviour = ProduceObject<MonoBehaviour>();
    behaviour->Reset();
    behaviour->SetClass(ostrac::ClassOf<ScriptClass>());
    behaviour->SetScriptInstanceID(script.GetInstanceID());
    return behaviour;
}

// The caller destroys the script too. WriteFiles does so once both files are on disk, so a later
// load has to take the script from its file.
MonoScript* MakeScript(const char* className)
{
    auto* script = ProduceObject<MonoScript>();
    script->Reset();
    script->Init(MonoScript::ScriptString(), className, "", "Game.dll", false);
    return script;
}

// Writes one file holding a script at path 1 and its component at path 2, and returns what
// WriteBuiltFile reports. The mapping may already hold entries for objects of other files; this
// adds the file's own two to them.
bool WriteFile(const std::string& folder, const char* name, MonoScript& script, MonoBehaviour& behaviour,
               ListedMapping& mapping, const char* external)
{
    BuiltFile file;
    file.name = name;
    file.objects = {{kScriptPathID, &script}, {kBehaviourPathID, &behaviour}};
    // The first external registered is file 1, since index 0 stands for the file itself.
    // WriteFiles relies on this when it lists the referee as {1, 2}; a second external added ahead
    // of this one would shift that number.
    if (external != nullptr)
        file.references.ExternalFileID(external);
    mapping.identifiers[script.GetInstanceID()] = LocalIdentifier{0, kScriptPathID};
    mapping.identifiers[behaviour.GetInstanceID()] = LocalIdentifier{0, kBehaviourPathID};
    // The mapping is a global setting, so it has to be in place before the write starts and
    // complete by then.
    SetLocalIdentifierMapping(&mapping);
    WrittenForms written;
    const bool whole = WriteBuiltFile(file, folder + "/" + name, written);
    // Put back whether or not the write succeeded, which is why the result is kept in a variable
    // first. The mapping is a local of WriteFiles, and the global pointer must not outlive it.
    SetLocalIdentifierMapping(GetPersistentManager());
    return whole;
}

// The referee and its script in one file; the referrer, its script and its
// field naming the referee (external file 1) in the other.
void WriteFiles(const std::string& folder)
{
    // All four objects are alive together because the referrer's field needs a living referee
    // while its own file is written. The function returns void, as ASSERT_TRUE requires.
    MonoScript* refereeScript = MakeScript("Referee");
    MonoBehaviour* referee = MakeBehaviour<crossfile::Referee>(*refereeScript);
    static_cast<crossfile::Referee*>(referee->GetInstance())->mark = kMark;
    MonoScript* referrerScript = MakeScript("Referrer");
    MonoBehaviour* referrer = MakeBehaviour<crossfile::Referrer>(*referrerScript);
    static_cast<crossfile::Referrer*>(referrer->GetInstance())->other =
        ostrac::Ref<crossfile::Referee>(static_cast<crossfile::Referee*>(referee->GetInstance()));

    ListedMapping refereeMapping;
    ASSERT_TRUE(WriteFile(folder, kRefereeFile, *refereeScript, *referee, refereeMapping, nullptr));
    ListedMapping referrerMapping;
    // Has to be entered before the referrer is written. Without it the lookup for the referee
    // would give a default identifier instead of file 1, path 2.
    referrerMapping.identifiers[referee->GetInstanceID()] = LocalIdentifier{1, kBehaviourPathID};
    ASSERT_TRUE(WriteFile(folder, kReferrerFile, *referrerScript, *referrer, referrerMapping, kRefereeFile));
    // Clears the written objects out of memory, so the instances the test finds later come from
    // the files and not from this setup.
    for (Object* object : {static_cast<Object*>(referrer), static_cast<Object*>(referee),
                           static_cast<Object*>(referrerScript), static_cast<Object*>(refereeScript)})
        DestroySingleObject(object);
}

struct CrossFileCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in as arguments, and each ignores the one it has no use for.
    void (*load)(PersistentManager& manager, int32_t referrerID);
};

const CrossFileCase kCrossFileCases[] = {
    {"the referrer read on its own", [](PersistentManager&, int32_t referrerID) { InstanceIDToObject(referrerID); }},
    {"its file read whole",
     [](PersistentManager& manager, int32_t) {
         // The whole-file read is followed by integrating the pending objects, and both are done
         // before the test looks the referrer up by its ID.
         LoadProgress progress;
         manager.LoadWholeFile(kReferrerFile, nullptr, nullptr, -1, false, progress);
         manager.IntegrateAllPendingObjects();
     }},
};

TEST_F(CrossFileScriptReference, AFieldNamingAScriptComponentOfAnotherFileHoldsItsInstanceAfterTheLoad)
{
    for (const CrossFileCase& test : kCrossFileCases)
    {
        // Each case gets its own folder and child process, so objects loaded by the first cannot
        // satisfy the second. Inside, the engine starts before WriteFiles, which needs the
        // persistent manager, and the log capture begins after the writing, so only messages from
        // the load count as errors.
        const std::string folder = MakeDataFolder(MainDataContent::kComplete);
        EXPECT_IN_CHILD_PROCESS({
            InstallBindings();
            ASSERT_TRUE(StartEngine(folder));
            WriteFiles(folder);
            PersistentManager& manager = *GetPersistentManager();
            const int32_t referrerID = manager.InstanceIDForPathAndLocalID(kReferrerFile, kBehaviourPathID);
            const int32_t refereeID = manager.InstanceIDForPathAndLocalID(kRefereeFile, kBehaviourPathID);
            LogCapture log;
            test.load(manager, referrerID);

            auto* referrer = DynamicObjectCast<MonoBehaviour>(Object::IDToPointer(referrerID));
            ASSERT_NE(nullptr, referrer) << test.name;
            auto* instance = static_cast<crossfile::Referrer*>(referrer->GetInstance());
            ASSERT_NE(nullptr, instance) << test.name;
            ASSERT_TRUE(instance->other) << test.name << ": the field stayed null";
            EXPECT_EQ(refereeID, instance->other->GetInstanceID()) << test.name;
            EXPECT_EQ(kMark, instance->other->mark) << test.name;
            for (const LogCapture::Entry& entry : log.Entries())
                EXPECT_EQ(0, entry.mode & kLogModeError) << test.name << ": " << entry.message;
            StopEngine();
        });
    }
}
}  // namespace
