// The game's data manager and text table on the real engine: documents
// from the resource manager, save documents in a scratch persistent data
// folder, the component on "DatabaseListener", the hosting page's replies,
// a save killed at any moment, and the text lookup in each language.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "AssetScriptTest.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

namespace
{
namespace fs = std::filesystem;
using bookstore::DataManager;
using bookstore::TextManager;
using ostrac::Ref;

using ostrac::String;

// The context slot under which the engine finds its resource manager. The fixture fills it with
// its own instance and empties it again in the destructor.
constexpr int kResourceManagerSlot = 12;
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-16\"?>";

// This array and kConfigRoots are parallel: entry i here has its root element at entry i there.
// The two differ only at index 0, where the document ActionEventConfig has the root
// NpcEventConfig, so both must be edited together.
const char* const kConfigDocuments[] = {"ActionEventConfig", "NpcStageConfig",  "NpcConfig",
                                        "ShopConfig",        "LevelNameConfig", "DialogConfig",
                                        "ItemConfig",        "LevelConfig",     "AppConfig"};
const char* const kConfigRoots[] = {"NpcEventConfig", "NpcStageConfig", "NpcConfig",   "ShopConfig", "LevelNameConfig",
                                    "DialogConfig",   "ItemConfig",     "LevelConfig", "AppConfig"};
const char* const kSaveDocuments[] = {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml",
                                      "AchievementProfile.xml"};
const char* const kSheets[] = {"Interface",   "DialogTutorial",   "DialogStoreAcc", "DialogDaily",
                               "DialogStory", "DialogItemDetail", "Social"};

std::string Utf8Of(const Ref<String>& text) { return ostrac::Utf8(text); }
Ref<String> Script(const std::string& text) { return String::Create(text.c_str(), text.size()); }

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, the same as an empty file, so check existence separately where that matters.
std::string BytesAt(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file is closed before the caller goes on.
void PutBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The first-run templates: a player, two levels, a wallet, a story, an achievement.
std::map<std::string, std::string> Templates()
{
    return {
        {"playerprofile", "<PlayerProfile><Players><Profile><Level>0</Level><Sound>1</Sound><Language>EN</Language>"
                          "</Profile></Players></PlayerProfile>"},
        {"LevelProfile", "<LevelProfile><Levels><Level Name=\"1\"><Unlock>true</Unlock></Level><Level Name=\"2\">"
                         "<Unlock>false</Unlock></Level></Levels></LevelProfile>"},
        {"ShopProfile", "<ShopProfile><myMoney>0</myMoney><myJewel>5</myJewel></ShopProfile>"},
        {"StoryProfile", "<StoryProfile><Storys><Story ID=\"1\"><HasPass>0</HasPass></Story></Storys></StoryProfile>"},
        {"AchievementProfile", "<AchievementProfile><Achievements><Achievement id=\"first\" unlock=\"false\" />"
                               "</Achievements></AchievementProfile>"},
    };
}

class GameDataScriptTest : public AssetScriptTest
{
protected:
    // The resource manager, the documents folder and the texts are all in place before the
    // DataManager component is added, so that whatever it reads on being added is there. Tests can
    // then replace or remove single texts.
    GameDataScriptTest()
    {
        m_Resources = &Produce<ResourceManager>("");
        SetManagerPtrInContext(kResourceManagerSlot, m_Resources);
        SetDocumentsFolderPath(m_Documents.c_str());
        for (size_t i = 0; i < std::size(kConfigDocuments); ++i)
            AddText(std::string("Config/") + kConfigDocuments[i], std::string("<") + kConfigRoots[i] + " />");
        // Takes the place of the empty NpcStageConfig that the loop above just added. Its two
        // stages are what the tests count to see that configurations were read, and read only
        // once.
        AddText("Config/NpcStageConfig", "<NpcStageConfig><StageConfigs><StageConfig Level=\"1\" />"
                                         "<StageConfig Level=\"2\" /></StageConfigs></NpcStageConfig>");
        for (const auto& [name, text] : Templates())
            AddText("Template/" + name, text);
        m_Listener = Create("DatabaseListener");
        m_Manager = m_Listener->AddComponent<DataManager>();
    }

    ~GameDataScriptTest() override
    {
        // The folder path and the manager slot are cleared first, so neither global refers to this
        // fixture's folder or object once they are gone.
        SetDocumentsFolderPath(nullptr);
        SetManagerPtrInContext(kResourceManagerSlot, nullptr);
        fs::remove_all(m_Documents);
    }

    // A text asset under the resource path; a later one under the same path
    // takes its place.
    void AddText(const std::string& path, const std::string& text)
    {
        TextAsset& asset = Produce<TextAsset>(path.c_str());
        asset.SetText(TextAsset::ScriptString(text.c_str(), text.size()));
        const CoreString key = ContainerKey(path);
        // The old entry has to go first, because emplace does not replace the value of a key that
        // is already there. Without this, a test's own text would lose against the one from the
        // constructor.
        m_Resources->m_Container.erase(key);
        m_Resources->m_Container.emplace(key, PPtr<Object>(asset.GetInstanceID()));
    }

    // The resource table keys its paths in lower case, as the builder writes them.
    static CoreString ContainerKey(std::string path)
    {
        // tolower is undefined for negative values, which a plain char can have, hence the detour
        // through unsigned char.
        for (char& c : path)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return CoreString(path.c_str());
    }

    fs::path DataFolder() const { return fs::path(m_Documents) / "Data"; }

    // Member initialisers run before the constructor's body, so the fresh folder exists by the
    // time its path is handed out there.
    const std::string m_Documents = MakeFreshFolder("gamedata-documents");
    ResourceManager* m_Resources = nullptr;
    Ref<MoxelEngine::GameObject> m_Listener;
    Ref<DataManager> m_Manager;
};

// The template's first profile has level 0. Tests therefore put another number in memory or on
// disk and can tell by this value which source the last load used.
int32_t FirstLevel() { return (*DataManager::player->profile)[0]->Level; }
// Makes the calling process stop for its tracer at each write and rename,
// the only system calls where the kill points lie, and run the others
// untraced.
void TraceWritesAndRenames()
{
    // The first instruction loads the system call's number, which the comparisons below test one
    // after the other.
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const std::vector<long> traced{SYS_write, SYS_renameat, SYS_renameat2,
#ifdef SYS_rename
                                   SYS_rename
#endif
    };
    for (size_t i = 0; i < traced.size(); ++i)
    {
        // A jump counts from the next instruction. On a match it must skip the remaining
        // comparisons and the ALLOW return to land on TRACE, which is traced.size() - i
        // instructions. With four calls, i = 0 skips three comparisons and ALLOW, so 4, and i = 3
        // skips ALLOW alone, so 1.
        const auto toTrace = static_cast<unsigned char>(traced.size() - i);
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(traced[i]), toTrace, 0));
    }
    // Order matters here: a call that matches nothing falls through the comparisons to ALLOW, and
    // TRACE is reached only by a jump.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without this flag the kernel refuses a filter from an unprivileged process.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
    // Stops here until the parent has set its trace options. A filtered call made before that
    // would have no tracer to report to and would fail instead of running.
    raise(SIGSTOP);
}

// Runs the child, stopped in TraceWritesAndRenames, to its `point`-th kill
// point (before and after each write and each rename) and kills it there.
// The points passed: `point` when it was killed, fewer when it ended
// first, -1 when the trace failed.
int TraceToKillPoint(pid_t child, int point)
{
    // The first stop to wait for is the child's own SIGSTOP. Anything else means that it did not
    // get as far as being traced.
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return -1;
    // TRACESYSGOOD sets bit 0x80 in the stop signal of a system call, which tells it from a plain
    // SIGTRAP. TRACESECCOMP reports the filter's hits, and EXITKILL ends the child if the test
    // process dies.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL);
    int passed = 0;
    // From a call's entry the child runs to its exit, otherwise on to the
    // next traced entry.
    __ptrace_request restart = PTRACE_CONT;
    while (ptrace(restart, child, nullptr, nullptr) == 0)
    {
        // The default for stops that are not a traced call's entry. As the restart passes no
        // signal number, a signal that stopped the child is not delivered to it.
        restart = PTRACE_CONT;
        if (waitpid(child, &status, 0) != child)
            return -1;
        // A child that finishes first yields the number of points it had. Called with an
        // unreachable point, the function thus counts them all.
        if (WIFEXITED(status))
            return passed;
        if (!WIFSTOPPED(status))
            return -1;
        const bool atEntry = status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8));
        const bool atExit = WSTOPSIG(status) == (SIGTRAP | 0x80);
        if (atEntry)
            restart = PTRACE_SYSCALL;
        // A call counts twice, at its entry before it has done anything and at its exit when it is
        // complete. Point 1 is therefore just before the first write and point 2 just after it.
        if ((atEntry || atExit) && ++passed == point)
        {
            kill(child, SIGKILL);
            // Reaps the killed child, so that hundreds of rounds leave no zombies, and makes sure
            // it is gone before the caller reads the files.
            waitpid(child, &status, 0);
            return passed;
        }
    }
    return -1;
}
}  // namespace

TEST_F(GameDataScriptTest, TheFirstRunReadsTheTemplatesAndWritesNothingUntilTheFirstSave)
{
    DataManager::LoadData();
    EXPECT_TRUE(DataManager::IsLoaded);
    ASSERT_EQ(1, DataManager::player->profile->Count());
    EXPECT_EQ("EN", Utf8Of((*DataManager::player->profile)[0]->Language));
    EXPECT_EQ(2, DataManager::levelProfile->levelList->Count());
    EXPECT_EQ(5, DataManager::shopProfile->myJewel);
    EXPECT_EQ(1, DataManager::storyProfile->storyList->Count());
    EXPECT_EQ(1, DataManager::achievement->achievements->Count());
    EXPECT_EQ(2, DataManager::npcStageConfig->stageLevel->Count());
    // The values checked so far come from the templates, so no save folder may have appeared yet.
    // It is first made by SaveProfile.
    EXPECT_FALSE(fs::exists(DataFolder())) << "loading writes nothing";

    DataManager::SaveProfile();
    for (const char* document : kSaveDocuments)
        EXPECT_TRUE(fs::is_regular_file(DataFolder() / document)) << document;
    // Counting the entries as well as checking the names catches a temporary file that was left
    // behind by a save.
    EXPECT_EQ(5u, static_cast<size_t>(std::distance(fs::directory_iterator(DataFolder()), fs::directory_iterator())))
        << "five documents and no temporary file";
}

TEST_F(GameDataScriptTest, ASavedDocumentIsUtf8DeclaringUtf16AndReadsBackUnchanged)
{
    DataManager::LoadData();
    (*DataManager::player->profile)[0]->Level = 6;
    (*DataManager::player->profile)[0]->Language = Script("\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2");
    DataManager::SaveProfile();
    const std::string bytes = BytesAt(DataFolder() / "playerprofile.xml");
    // The declaration must be found at index 0, so a byte-order mark in front of it would fail
    // this check. The declared encoding and the stored one differ, and the reading back below
    // shows that the loader copes with that.
    EXPECT_EQ(0u, bytes.find(kDeclaration)) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("<Language>\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2</Language>"))
        << "UTF-8 without a byte-order mark";
    // The text is taken before the level in memory goes back to 0. Only reading the file can then
    // bring the 6 back and make both texts equal again.
    const std::string written = Utf8Of(DataManager::player->GetXML());
    (*DataManager::player->profile)[0]->Level = 0;
    DataManager::LoadProfile();
    EXPECT_EQ(6, FirstLevel());
    EXPECT_EQ(written, Utf8Of(DataManager::player->GetXML()));
}

TEST_F(GameDataScriptTest, ASecondDataManagerDisablesItselfAndLeavesTheRecords)
{
    // The records are static and shared by all instances, so their addresses are noted before the
    // second component appears. Equal addresses afterwards mean that it did not replace them.
    const bookstore::PlayerProfile* player = DataManager::player.Get();
    const bookstore::NpcStageConfig* stages = DataManager::npcStageConfig.Get();
    Ref<MoxelEngine::GameObject> again = Create("DatabaseListener");
    Ref<DataManager> second = again->AddComponent<DataManager>();
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(m_Manager->enabled());
    EXPECT_EQ(player, DataManager::player.Get());
    EXPECT_EQ(stages, DataManager::npcStageConfig.Get());
}

TEST_F(GameDataScriptTest, LoadingTwiceHoldsEachEntryOnceInTheSameRecords)
{
    DataManager::LoadData();
    const bookstore::LevelProfile* levels = DataManager::levelProfile.Get();
    // A load that appended to its lists would give four levels and four stages here. The record's
    // address must stay too, so that references taken after the first load remain current.
    DataManager::LoadData();
    EXPECT_EQ(levels, DataManager::levelProfile.Get());
    EXPECT_EQ(2, DataManager::levelProfile->levelList->Count());
    EXPECT_EQ(2, DataManager::npcStageConfig->stageLevel->Count());
}

TEST_F(GameDataScriptTest, ResetDeletesTheDataFoldersFilesOnly)
{
    DataManager::LoadData();
    DataManager::SaveProfile();
    // The folder now holds a file that no save wrote, a subfolder with a file, and, one level up,
    // a neighbouring database. Only the plain files directly in the data folder may go.
    PutBytes(DataFolder() / "stray.txt", "x");
    fs::create_directory(DataFolder() / "kept");
    PutBytes(DataFolder() / "kept" / "inner.txt", "y");
    PutBytes(fs::path(m_Documents) / "Backend.sqlite", "database");
    (*DataManager::player->profile)[0]->Level = 9;
    DataManager::SaveProfile();

    DataManager::ResetProfile();
    EXPECT_EQ(0, FirstLevel()) << "the template is read again";
    EXPECT_FALSE(fs::exists(DataFolder() / "stray.txt"));
    EXPECT_FALSE(fs::exists(DataFolder() / "playerprofile.xml"));
    EXPECT_TRUE(fs::exists(DataFolder() / "kept" / "inner.txt")) << "folders are left alone";
    EXPECT_EQ("database", BytesAt(fs::path(m_Documents) / "Backend.sqlite")) << "nothing above the folder is touched";

    // The second half starts with no data folder at all, where Reset must not raise and must still
    // put the template's values into memory.
    fs::remove_all(DataFolder());
    (*DataManager::player->profile)[0]->Level = 3;
    DataManager::ResetProfile();
    EXPECT_EQ(0, FirstLevel()) << "no folder: nothing to delete, the templates are read";
}

TEST_F(GameDataScriptTest, AnUnreadableSaveDocumentIsKeptAsideAndItsTemplateRead)
{
    DataManager::LoadData();
    DataManager::shopProfile->myMoney = 77;
    DataManager::SaveProfile();
    struct Case
    {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"a cut document", "<PlayerProfile><Players><Prof"},
        {"a document past the size limit", std::string(2 * 1024 * 1024, ' ')},
    };
    for (const Case& c : cases)
    {
        // Each round needs a new bad document, since the load before it has moved the last one
        // away. Level 5 in memory shows that the template's 0 was really read.
        PutBytes(DataFolder() / "playerprofile.xml", c.content);
        (*DataManager::player->profile)[0]->Level = 5;
        LogCapture log;
        DataManager::LoadData();
        EXPECT_TRUE(DataManager::IsLoaded) << c.name;
        EXPECT_EQ(0, FirstLevel()) << c.name << ": the template stands in";
        EXPECT_EQ(77, DataManager::shopProfile->myMoney) << c.name << ": the other documents load";
        EXPECT_TRUE(log.Contains("playerprofile.xml.unreadable")) << c.name;
        EXPECT_FALSE(fs::exists(DataFolder() / "playerprofile.xml")) << c.name;
    }
    // The rounds ran in order: the empty file took the plain name, the cut document found it in
    // use and got ".2", and the oversized one got ".3".
    EXPECT_EQ("", BytesAt(DataFolder() / "playerprofile.xml.unreadable")) << "the first copy is never overwritten";
    EXPECT_EQ("<PlayerProfile><Players><Prof", BytesAt(DataFolder() / "playerprofile.xml.unreadable.2"));
    EXPECT_TRUE(fs::exists(DataFolder() / "playerprofile.xml.unreadable.3"));
}

TEST_F(GameDataScriptTest, AFailedWriteKeepsItsDocumentAndThoseBeforeItStayWritten)
{
    DataManager::LoadData();
    DataManager::SaveProfile();
    // A folder where the shop document's temporary file goes fails its write.
    fs::create_directory(DataFolder() / "ShopProfile.xml.tmp");
    (*DataManager::player->profile)[0]->Level = 7;
    DataManager::shopProfile->myMoney = 99;
    // The documents are saved in a fixed order with the player before the shop. Level 7 therefore
    // reaches the disk before the exception, and the 99 does not.
    const RaisedException raised = RaisedBy([] { DataManager::SaveProfile(); });
    EXPECT_EQ("System.IO.IOException", raised.className);
    EXPECT_NE(std::string::npos, raised.message.find((DataFolder() / "ShopProfile.xml").string())) << raised.message;
    (*DataManager::player->profile)[0]->Level = 0;
    DataManager::shopProfile->myMoney = 0;
    // The obstacle is removed and the memory values are overwritten before loading, so that the
    // checks below speak about the files alone.
    fs::remove(DataFolder() / "ShopProfile.xml.tmp");
    DataManager::LoadProfile();
    EXPECT_EQ(7, FirstLevel()) << "the documents before the failed one are written";
    EXPECT_EQ(0, DataManager::shopProfile->myMoney) << "the failed document keeps its old content";
}

TEST_F(GameDataScriptTest, ASaveDocumentThatIsNoRegularFileIsNeverOpened)
{
    fs::create_directories(DataFolder());
    // Opening a FIFO for reading waits for a writer, and there is none. A loader that opened it
    // before looking at the file's kind would hang this test instead of failing it.
    ASSERT_TRUE(PlacePlantedFile((DataFolder() / "ShopProfile.xml").string(), PlantedFile::kFifo, 0));
    DataManager::LoadData();
    EXPECT_EQ(5, DataManager::shopProfile->myJewel) << "the template is read without blocking on the FIFO";
}

TEST_F(GameDataScriptTest, AMissingConfigurationEndsTheLoad)
{
    // The entry has to be erased by its lower-case key, "config/itemconfig", as the path in its
    // written form would match nothing.
    m_Resources->m_Container.erase(ContainerKey("Config/ItemConfig"));
    LogCapture log;
    EXPECT_EQ("System.IO.FileNotFoundException", RaisedBy([] { DataManager::LoadData(); }).className);
    EXPECT_EQ(2, DataManager::npcStageConfig->stageLevel->Count()) << "the documents before it are read";
}

TEST_F(GameDataScriptTest, TheHostingPagesEmptyOrNullReplies)
{
    DataManager::LoadData();
    (*DataManager::player->profile)[0]->Level = 4;
    // An empty list of rows and a null reply mean different things: the first leaves the level at
    // 4, the second falls back to local data and, if a player ID is known, adds that player to the
    // database.
    m_Manager->LoadProfileHandler(Script("{\"DataReturn\":[]}"));
    EXPECT_EQ(4, FirstLevel()) << "an empty reply changes nothing";

    LogCapture log;
    DataManager::fbId = nullptr;
    m_Manager->LoadProfileHandler(Script("null"));
    EXPECT_EQ(0, FirstLevel()) << "the local document or the template is read";
    EXPECT_TRUE(log.Contains("no player is known"));
    EXPECT_FALSE(log.Contains("External Call"));

    // The apostrophe must be doubled inside the SQL literal, so o'brien is sent as 'o''brien'.
    // Sent as it is, it would end the literal after the o.
    DataManager::fbId = Script("o'brien");
    m_Manager->LoadProfileHandler(Script("null"));
    EXPECT_TRUE(log.Contains(
        "External Call: executeSQL(\"INSERT INTO xml (fbid) VALUES ('o''brien')\", \"false\", \"AddPlayerHandler\");"))
        << testing::PrintToString(log.Messages());
    // The ID is static and outlives the fixture, so it is reset for the tests that follow.
    DataManager::fbId = nullptr;
}

TEST_F(GameDataScriptTest, TheLastGoodProfileOfAReplyWins)
{
    DataManager::LoadData();
    const std::string first = "<PlayerProfile><Players><Profile><Level>3</Level></Profile></Players></PlayerProfile>";
    const std::string second = "<PlayerProfile><Players><Profile><Level>8</Level></Profile></Players></PlayerProfile>";
    LogCapture log;
    // Five rows in turn: level 3, level 8, a number in place of the document, an array in place of
    // the row, and a document of another kind. The last usable row is the second, so 8 stays
    // although three bad ones follow it.
    m_Manager->LoadProfileHandler(Script("{\"DataReturn\":[{\"0\":\"" + first + "\"},{\"0\":\"" + second +
                                         "\"},{\"0\":7},[],{\"0\":\"<ShopProfile />\"}]}"));
    EXPECT_EQ(8, FirstLevel());
    EXPECT_EQ(2u, log.Count("is no object with a document")) << "a number and an array are skipped";
    EXPECT_EQ(1u, log.Count("is no PlayerProfile document")) << "another document is skipped";
    // A reply that is not an object at all raises, unlike a bad row, and leaves the profile as it
    // was.
    EXPECT_EQ("System.FormatException", RaisedBy([&] { m_Manager->LoadProfileHandler(Script("[1]")); }).className);
    EXPECT_EQ(8, FirstLevel());
}

TEST_F(GameDataScriptTest, ASaveKilledAtAnyMomentLeavesEveryDocumentWhole)
{
    // Every document carries the save's number.
    const auto SaveNumbered = [](int32_t save) {
        (*DataManager::player->profile)[0]->Level = save;
        // The lists are made anew with a single entry, so the save's number is always found at
        // index 0 and no longer list from the template makes the documents differ.
        DataManager::levelProfile->levelList = ostrac::List<bookstore::Level*>::Create();
        DataManager::levelProfile->levelList->Add(ostrac::New<bookstore::Level>(save, save, 0, Script("true")).Get());
        DataManager::shopProfile->myMoney = save;
        DataManager::storyProfile->storyList = ostrac::List<bookstore::Story*>::Create();
        DataManager::storyProfile->storyList->Add(ostrac::New<bookstore::Story>().Get());
        (*DataManager::storyProfile->storyList)[0]->id = save;
        DataManager::achievement->achievements = ostrac::List<bookstore::Achievement*>::Create();
        DataManager::achievement->achievements->Add(ostrac::New<bookstore::Achievement>().Get());
        (*DataManager::achievement->achievements)[0]->id = Script(std::to_string(save));
        DataManager::SaveProfile();
    };
    // A child that saves the second time (then once more, so that a kill at
    // the last point of the second save still finds it running).
    const auto StartSavingChild = [&] {
        // The child works on a copy of the parent's memory but on the same files. Its new numbers
        // can reach the parent only through the documents.
        const pid_t child = fork();
        if (child == 0)
        {
            TraceWritesAndRenames();
            SaveNumbered(2);
            SaveNumbered(3);
            // Leaves without running exit handlers or static destructors, which belong to the test
            // process and must not run a second time in the child.
            _exit(0);
        }
        return child;
    };
    // A kill is a process's death, not a power cut: where the machine has a
    // memory file system, the documents live there and a flush costs nothing.
    struct DocumentsInMemory
    {
        explicit DocumentsInMemory(const std::string& onDisk) : onDisk(onDisk)
        {
            // The folder member is declared further down but is already initialised when this body
            // runs. Its name holds the process ID, so test processes running side by side do not
            // share it.
            SetDocumentsFolderPath((fs::is_directory("/dev/shm") ? folder : fs::path(onDisk)).c_str());
        }
        ~DocumentsInMemory()
        {
            // The path goes back to the fixture's folder before the one in memory is deleted. As a
            // destructor, this also happens when an assertion leaves the test early.
            SetDocumentsFolderPath(onDisk.c_str());
            fs::remove_all(folder);
        }
        const std::string onDisk;
        const fs::path folder = fs::path("/dev/shm") / ("gamedata-kills-" + std::to_string(getpid()));
    } inMemory(m_Documents);
    DataManager::LoadData();
    SaveNumbered(1);
    const pid_t counting = StartSavingChild();
    ASSERT_GE(counting, 0);
    // The point given is never reached, so the child runs both saves to the end and all their
    // points are counted.
    const int pointsInTwoSaves = TraceToKillPoint(counting, std::numeric_limits<int>::max());
    // At least 40: two saves of five documents, with a write and a rename for each, and two points
    // per call. A lower count would mean that calls go by untraced.
    ASSERT_GE(pointsInTwoSaves, 2 * 4 * 5) << "a write and a rename per document and save";
    const int pointsPerSave = pointsInTwoSaves / 2;

    // The kills go round every point of the second save in turn.
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round)
    {
        SaveNumbered(1);
        // Points start at 1. With 20 points per save, rounds 0 to 19 kill at 1 to 20 and round 20
        // begins again at 1, so 200 rounds would visit each point ten times.
        const int point = 1 + round % pointsPerSave;
        const pid_t child = StartSavingChild();
        ASSERT_GE(child, 0);
        // A smaller result would mean that the child ended first, and -1 that tracing failed. In
        // both cases the round would have tested nothing.
        ASSERT_EQ(point, TraceToKillPoint(child, point)) << "the saving child could not be traced to its point";

        DataManager::LoadProfile();
        // Listed in the order of saving, which the comparison of neighbours relies on. A kill
        // after two documents gives 2, 2, 1, 1, 1, whereas a 1 followed by a 2 would mean that a
        // later document was written first.
        const int32_t numbers[] = {
            FirstLevel(),
            (*DataManager::levelProfile->levelList)[0]->Name,
            DataManager::shopProfile->myMoney,
            (*DataManager::storyProfile->storyList)[0]->id,
            std::stoi(Utf8Of((*DataManager::achievement->achievements)[0]->id)),
        };
        // The documents are saved in order, so those before the killed
        // write hold the second save and those after it the first.
        for (size_t i = 1; i < std::size(numbers); ++i)
            EXPECT_TRUE(numbers[i] == numbers[i - 1] || numbers[i] == numbers[i - 1] - 1) << point << ": " << i;
        // Comparing neighbours alone would also accept a run such as 2, 1, 0. These three bounds
        // hold the whole row to the values 1 and 2.
        EXPECT_LE(numbers[0] - numbers[4], 1) << point;
        EXPECT_GE(numbers[4], 1) << point;
        EXPECT_LE(numbers[0], 2) << point;
        // The checks above do not stop the test, so this one ends it at the first bad point,
        // before the next round overwrites the documents.
        ASSERT_FALSE(HasFailure()) << "kill at point " << point;
    }
}

TEST_F(GameDataScriptTest, TextSheetsFillOneTableLookedUpByLanguage)
{
    // Keys of their own: the table lives for the process.
    for (const char* sheet : kSheets)
        AddText(std::string("Text/") + sheet, "<LocalizeData><List /></LocalizeData>");
    // Replaces the empty sheet from the loop. The sheets without entries are still needed, so that
    // Init finds a document for all seven names.
    AddText("Text/Interface",
            "<LocalizeData><List><Text "
            "ID=\"gd.Caption\"><EN>Play</EN><TH>\xE0\xB9\x80\xE0\xB8\xA5\xE0\xB9\x88\xE0\xB8\x99</TH></Text>"
            "<Text ID=\"gd.NoEnglish\"><TH>only</TH></Text></List></LocalizeData>");
    AddText("Text/Social", "<LocalizeData><List><Text ID=\"gd.Caption\"><EN>Other</EN><TH>x</TH></Text>"
                           "<Text ID=\"gd.Share\"><EN>Share</EN><TH>s</TH></Text></List></LocalizeData>");
    {
        LogCapture log;
        TextManager::Init();
        // One key occurs in both sheets. Interface comes first and keeps its entry, which is why
        // the lookup below gives "Play" and not "Other".
        EXPECT_EQ(1u, log.Count("TextManager: Init: Duplicate key")) << "the Social entry of a key Interface holds";
    }
    TextManager::currentLang = Script("EN");
    EXPECT_EQ("Play", Utf8Of(TextManager::GetText(Script("gd.Caption"))));
    // A key that exists but has no text in the current language gives a null reference, unlike a
    // missing key, which gives an empty string.
    EXPECT_FALSE(TextManager::GetText(Script("gd.NoEnglish"))) << "no English text: no value";
    EXPECT_EQ("Share", Utf8Of(TextManager::GetText(Script("gd.Share"))));
    {
        // A missing key gives the empty text, reported once.
        LogCapture log;
        EXPECT_EQ("", Utf8Of(TextManager::GetText(Script("gd.Missing"))));
        EXPECT_EQ("", Utf8Of(TextManager::GetText(Script("gd.Missing"))));
        EXPECT_EQ(1u, log.Count("TextManager: no text has the key 'gd.Missing'"));
    }
    TextManager::currentLang = Script("TH");
    EXPECT_EQ("\xE0\xB9\x80\xE0\xB8\xA5\xE0\xB9\x88\xE0\xB8\x99", Utf8Of(TextManager::GetText(Script("gd.Caption"))));
    // These two languages have no texts in the table. Known and unknown keys alike must give an
    // empty string and not null.
    for (const char* language : {"CN", "JP"})
    {
        TextManager::currentLang = Script(language);
        EXPECT_EQ("", Utf8Of(TextManager::GetText(Script("gd.Caption")))) << language;
        EXPECT_EQ("", Utf8Of(TextManager::GetText(Script("gd.Missing")))) << language;
    }
    TextManager::currentLang = Script("EN");
    {
        LogCapture log;
        TextManager::Init();
        // The table still holds the three keys from the first run, so all four entries are
        // duplicates now: two from Interface and two from Social.
        EXPECT_EQ(4u, log.Count("TextManager: Init: Duplicate key")) << "one line per entry on the second run";
        // The dump is read back from the log. Only lines between the start and end markers count,
        // and of those only keys beginning with "gd.", as the table may hold entries from
        // elsewhere in the process.
        TextManager::PrintAllKey();
        const std::vector<std::string> lines = log.Messages();
        std::vector<std::string> printed;
        bool inside = false;
        for (const std::string& line : lines)
        {
            if (line.find("=== Start printing all key in TextManager") != std::string::npos)
                inside = true;
            else if (line.find("=== End printing all key in TextManager") != std::string::npos)
                inside = false;
            else if (inside && line.rfind("gd.", 0) == 0)
                printed.push_back(line.substr(0, line.find('\n')));
        }
        EXPECT_EQ((std::vector<std::string>{"gd.Caption", "gd.NoEnglish", "gd.Share"}), printed);
    }
}
