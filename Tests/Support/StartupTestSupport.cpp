#include "Tests/Support/StartupTestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Player/TimeManager.h"

#include "Tests/Support/ContentSceneFile.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// Not newer than the last version without focus messages.
constexpr const char* kOldEngineVersion = "2.6.1f3";

bool IsReferenceToOneOf(const YAML::Node& value, const std::set<int64_t>& ids)
{
    return value.IsMap() && value.size() == 1 && value["id"] && ids.count(value["id"].as<int64_t>()) != 0;
}

void ClearReferencesTo(YAML::Node node, const std::set<int64_t>& ids)
{
    if (node.IsMap())
    {
        for (const auto& entry : node)
        {
            if (IsReferenceToOneOf(entry.second, ids))
                node[entry.first.as<std::string>()] = YAML::Node(YAML::NodeType::Null);
            else
                ClearReferencesTo(entry.second, ids);
        }
    }
    else if (node.IsSequence())
    {
        for (size_t index = 0; index < node.size(); ++index)
        {
            if (IsReferenceToOneOf(node[index], ids))
                node[index] = YAML::Node(YAML::NodeType::Null);
            else
                ClearReferencesTo(node[index], ids);
        }
    }
}

// The objects of the class go; references to them read null, as references
// to destroyed objects do. A YAML node assigned to another takes over its
// content, so objects are copied into a new list rather than moved within
// the old one.
void LeaveOutClass(ContentFile& file, const char* className)
{
    std::vector<ContentObject> kept;
    std::set<int64_t> leftOut;
    for (const ContentObject& object : file.objects)
    {
        if (object.className != className)
            kept.push_back(object);
        else
            leftOut.insert(object.id);
    }
    for (ContentObject& object : kept)
        ClearReferencesTo(object.node, leftOut);
    file.objects.swap(kept);
}

// The script components of that script go, in every file.
void LeaveOutScript(std::map<std::string, ContentFile>& files, const char* script)
{
    for (auto& [name, file] : files)
    {
        std::vector<ContentObject> kept;
        for (const ContentObject& object : file.objects)
        {
            const YAML::Node reference = object.node["m_Script"];
            const bool named = object.className == "MonoBehaviour" && reference.IsMap() && reference["name"] &&
                               reference["name"].as<std::string>() == script;
            if (!named)
                kept.push_back(object);
        }
        file.objects.swap(kept);
    }
}

// Without its tag manager the builder knows only the built-in tag and layer
// names, so the game's own names are written as the numbers the left-out
// tag manager gave them.
void NumberTheTagManagersNames(std::map<std::string, ContentFile>& files, const ContentFile& withTagManager)
{
    std::map<std::string, int> layers;
    std::map<std::string, int> tags;
    for (const ContentObject& object : withTagManager.objects)
    {
        if (object.className != "TagManager")
            continue;
        const YAML::Node layerNames = object.node["layers"];
        for (size_t layer = 0; layerNames.IsSequence() && layer < layerNames.size(); ++layer)
            layers[layerNames[layer].as<std::string>()] = static_cast<int>(layer);
        const YAML::Node tagNames = object.node["tags"];
        for (size_t tag = 0; tagNames.IsSequence() && tag < tagNames.size(); ++tag)
            tags[tagNames[tag].as<std::string>()] = TagManager::kFirstUserTag + static_cast<int>(tag);
    }
    for (auto& [name, file] : files)
    {
        for (ContentObject& object : file.objects)
        {
            for (const auto& [key, numbers] : {std::pair{"m_Layer", &layers}, std::pair{"m_Tag", &tags}})
            {
                const YAML::Node value = object.node[key];
                if (value.IsScalar() && numbers->count(value.as<std::string>()) != 0)
                    object.node[key] = numbers->at(value.as<std::string>());
            }
        }
    }
}

void GiveEngineVersion(ContentFile& file, const char* version)
{
    for (ContentObject& object : file.objects)
    {
        if (object.className == "BuildSettings")
            object.node["m_Version"] = version;
    }
}

void GiveCamerasRenderingPath(ContentFile& file, int path)
{
    for (ContentObject& object : file.objects)
    {
        if (object.className == "Camera")
            object.node["m_RenderingPath"] = path;
    }
}

void SetFlagOfClass(ContentFile& file, const char* className, const char* flag, bool value)
{
    for (ContentObject& object : file.objects)
    {
        if (object.className == className)
            object.node[flag] = value;
    }
}

void SwitchOffClass(ContentFile& file, const char* className) { SetFlagOfClass(file, className, "m_Enabled", false); }

ContentFile& SceneFile(std::map<std::string, ContentFile>& files, const std::string& sceneName)
{
    if (ContentFile* found = FindSceneFile(files, sceneName))
        return *found;
    ADD_FAILURE() << "no content file holds the scene '" << sceneName << "'";
    return files[sceneName];
}

// The content's text changed as the variant asks.
void ChangeContent(std::map<std::string, ContentFile>& files, MainDataContent content)
{
    constexpr int kForwardPath = 1;
    constexpr int kPrePassPath = 2;
    ContentFile& mainData = files[kMainDataFileName];
    switch (content)
    {
    case MainDataContent::kWithoutPlayerSettings:
        LeaveOutClass(mainData, "PlayerSettings");
        break;
    case MainDataContent::kWithoutTagManager:
        NumberTheTagManagersNames(files, mainData);
        LeaveOutClass(mainData, "TagManager");
        // A level scene's stations are found by the game's tags, which are
        // numbers now: without its level manager the builder does not hold
        // the scene to the level's contract.
        LeaveOutScript(files, "GameManager");
        break;
    case MainDataContent::kOldEngineVersion:
        GiveEngineVersion(mainData, kOldEngineVersion);
        break;
    case MainDataContent::kWithoutCameras:
        // The boot screen's clip goes too, so a run stays on the boot
        // screen rather than going on to the title after two seconds.
        LeaveOutClass(mainData, "Camera");
        LeaveOutClass(mainData, "Animation");
        break;
    case MainDataContent::kServiceBellForward:
        GiveCamerasRenderingPath(SceneFile(files, "ServiceBell"), kForwardPath);
        break;
    case MainDataContent::kServiceBellPrePass:
        GiveCamerasRenderingPath(SceneFile(files, "ServiceBell"), kPrePassPath);
        break;
    case MainDataContent::kWithoutParticleRenderers:
        SwitchOffClass(SceneFile(files, kRoomsScene), "ParticleSystemRenderer");
        break;
    case MainDataContent::kWithoutLegacyEmission:
        for (const char* emitter : {"EllipsoidParticleEmitter", "MeshParticleEmitter"})
            SetFlagOfClass(SceneFile(files, kRoomsScene), emitter, "m_Emit", false);
        break;
    case MainDataContent::kWithoutTextMeshes:
        LeaveOutClass(SceneFile(files, kRoomsScene), "TextMesh");
        break;
    case MainDataContent::kComplete:
        break;
    }
}

// In the writer process: the engine's classes registered, then the data
// folder built from the content text as the data builder builds it.
[[noreturn]] void BuildDataFolderAndExit(const std::string& folder, MainDataContent content)
{
    InitializeScriptingRootDomain();
    PlayerPreInitialize();
    // Scene occlusion data is checked and kept through the module, as the builder does.
    InstallUmbraModule();
    InitializeEngine();
    std::map<std::string, ContentFile> files;
    if (!LoadContentFolder(MOXEL_CONTENT_FOLDER, files))
        _exit(2);
    ChangeContent(files, content);
    // Nothing is shut down: the process exists only to write the files.
    _exit(BuildContentFiles(files, folder) ? 0 : 3);
}

std::filesystem::path TestFolder(const ::testing::TestInfo& test)
{
    std::string name =
        std::string("pellmora-startup-") + std::to_string(getpid()) + "-" + test.test_suite_name() + "-" + test.name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::path(::testing::TempDir()) / name;
}

// A test's folder goes when the test ends, whatever its fixture.
class TestFolderRemoval : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        std::error_code ignored;
        std::filesystem::remove_all(TestFolder(test), ignored);
    }
};

std::string NewFolder()
{
    static const bool removedAtTestEnd = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolderRemoval);
        return true;
    }();
    (void)removedAtTestEnd;
    const std::filesystem::path folder = TestFolder(*::testing::UnitTest::GetInstance()->current_test_info());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Builds the variant into the folder in a writer process of its own.
bool BuildInWriterProcess(const std::filesystem::path& folder, MainDataContent content)
{
    const pid_t writer = fork();
    if (writer == 0)
        BuildDataFolderAndExit(folder.string(), content);
    int status = 0;
    waitpid(writer, &status, 0);
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(succeeded) << "building the content into " << folder;
    return succeeded;
}

// The folder the test command gives every process of a program's run for
// the variants they build (the run starts it empty), or empty when the
// program runs on its own.
std::filesystem::path RunBuiltContentFolder()
{
    const char* folder = std::getenv("MOXEL_TEST_BUILT_CONTENT");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// The variant in the run's folder: the first process to ask builds it while
// the others wait on its lock, then every process reads the same files. A
// build that failed or was cut short leaves no mark, so the next asker
// builds again.
bool BuildOncePerRun(const std::filesystem::path& runFolder, const std::filesystem::path& folder,
                     MainDataContent content)
{
    std::filesystem::create_directories(runFolder);
    const std::string lockPath = folder.string() + ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
    {
        ADD_FAILURE() << "cannot lock " << lockPath << ": " << std::strerror(errno);
        if (lock >= 0)
            close(lock);
        return false;
    }
    const std::filesystem::path mark = folder.string() + ".built";
    bool built = std::filesystem::exists(mark);
    if (!built)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        built = BuildInWriterProcess(folder, content);
        if (built)
            std::ofstream(mark).put('\n');
    }
    flock(lock, LOCK_UN);
    close(lock);
    return built;
}

// The built files of the variant, or nothing when the build failed (the
// failure is the asking test's, and a later test builds again). Built once
// per process, or once per run where the test command shares a folder.
const std::filesystem::path* BuiltContentFolder(MainDataContent content)
{
    static std::map<MainDataContent, std::filesystem::path> built;
    static std::map<MainDataContent, ProcessFolder> ownFolders;
    if (const auto found = built.find(content); found != built.end())
        return &found->second;
    const std::string name = "pellmora-built-content-" + std::to_string(static_cast<int>(content));
    const std::filesystem::path runFolder = RunBuiltContentFolder();
    if (!runFolder.empty())
    {
        const std::filesystem::path folder = runFolder / name;
        if (!BuildOncePerRun(runFolder, folder, content))
            return nullptr;
        return &built.emplace(content, folder).first->second;
    }
    const auto own = ownFolders.try_emplace(content, name).first;
    if (!BuildInWriterProcess(own->second.Path(), content))
    {
        ownFolders.erase(own);
        return nullptr;
    }
    return &built.emplace(content, own->second.Path()).first->second;
}

double g_ManualTime = 0;
double ReadManualClock() { return g_ManualTime; }
}  // namespace

ProcessFolder::ProcessFolder(const std::string& name)
    : m_Owner(getpid()), m_Path(std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(m_Owner)))
{
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

ProcessFolder::~ProcessFolder()
{
    if (getpid() != m_Owner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string MakeEmptyDataFolder() { return NewFolder(); }

bool CopyDataFolderTo(const std::string& folder, MainDataContent content)
{
    const std::filesystem::path* built = BuiltContentFolder(content);
    if (built == nullptr)
        return false;
    std::filesystem::create_directories(folder);
    std::filesystem::copy(*built, folder, std::filesystem::copy_options::recursive);
    return true;
}

std::string MakeDataFolder(MainDataContent content)
{
    const std::string folder = NewFolder();
    CopyDataFolderTo(folder, content);
    return folder;
}

std::string MakeBundleFolder(MainDataContent content, BundleData data)
{
    const std::filesystem::path folder = MakeDataFolder(content);
    std::vector<std::filesystem::path> moved;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (data == BundleData::kEveryFile || entry.path().filename() == kMainDataFileName)
            moved.push_back(entry.path());
    const std::filesystem::path bundleData = folder / "bundle" / "Data";
    std::filesystem::create_directories(bundleData);
    for (const std::filesystem::path& path : moved)
        std::filesystem::rename(path, bundleData / path.filename());
    return (folder / "bundle").string();
}

bool StartEngineWithoutGraphics(const std::string& dataFolder)
{
    // The engine reads and saves preferences: the test's own, never the user's.
    PlayerPrefs::SetStorePath(dataFolder + "/" + kTestPrefsFileName);
    // As the shell does before anything else: scenes hold script components.
    InitializeScriptingRootDomain();
    PlayerPreInitialize();
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), dataFolder.c_str()))
        return false;
    // The shell's application folder holds the data in "Data"; a test's data
    // folder is its own application folder, so the built-in resources lie
    // beside "mainData". A remap is replaced by removing it first.
    constexpr const char* kBuiltinResources = "library/moxel default resources";
    GetPersistentManager()->SetPathRemap(kBuiltinResources, "");
    GetPersistentManager()->SetPathRemap(kBuiltinResources, (dataFolder + "/moxel default resources").c_str());
    return true;
}

bool StartEngine(const std::string& dataFolder)
{
    if (!StartEngineWithoutGraphics(dataFolder))
        return false;
    CreateNullGfxDevice();
    if (!PlayerInitEngineGraphics())
        return false;
    PlayerLoadApplication();
    // The boot screen is the build's first scene; the rooms' tests start in
    // the entrance, as a run with "-level Entrance" does.
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings != nullptr && settings->GetSceneIndex(kRoomsScene) >= 0)
    {
        LoadSceneOperation* operation = LoadSceneAsync(kRoomsScene, -1, false, false);
        if (operation == nullptr)
            return false;
        GetPreloadManager().WaitForAllOperationsToComplete();
        operation->Release();
    }
    return true;
}

std::string SceneFilePath(const std::string& dataFolder, const char* sceneName)
{
    const BuildSettings& settings = GetBuildSettings();
    const int32_t index = settings.GetSceneIndex(sceneName);
    EXPECT_LE(0, index) << "the build has no scene '" << sceneName << "'";
    return dataFolder + "/" + settings.GetSceneFileName(index).c_str();
}

void StopEngine()
{
    PlayerCleanup(true);
    DestroyGfxDevice();
    PlayerPostCleanup();
}

void UseManualClock()
{
    g_ManualTime = 1000.0;
    TimeManager::SetPlatformClock(&ReadManualClock);
}

void AdvanceManualClock(double seconds) { g_ManualTime += seconds; }

Moxel::GameObject* FindGameObject(const char* name)
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(Moxel::GameObject::kClassID, &instanceIDs, true);
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(instanceID));
        if (std::string(gameObject->GetName()) == name)
            return gameObject;
    }
    return nullptr;
}
