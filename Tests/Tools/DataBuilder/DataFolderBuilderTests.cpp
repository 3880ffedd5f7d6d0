// The data builder: the content's "mainData" holds the preloaded managers,
// then the time and tag managers, under fixed path IDs with type trees; an object that
// does not read back as written fails its file, named, and leaves no file.
#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/DriftingRecord.h"
#include "Tools/DataBuilder/BuiltFileVerifier.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
// Builds small data files into scratch folders and checks them from two sides: the file's tables
// as the engine's reader sees them, and objects read back through their own transfers. Content
// tests parse YAML text with AddContentPart, write it with BuildContentFiles and open the result
// as a StoredFile. Failure tests put objects into a BuiltFile by hand, so that writing or
// verifying can be made to fail at one chosen object. A LogCapture has to exist before the call
// whose messages a test examines.
constexpr size_t kBlockSize = 4096;

// A written file opened with the engine's reader, released at scope end.
class StoredFile
{
public:
    explicit StoredFile(const std::string& path) : m_File(SerializedFile::Create())
    {
        // A failed open is only recorded here, since a constructor has no result to return; tests
        // assert `opened` before they use the reader.
        opened = m_File->Open(path.c_str(), kBlockSize, 0) == SerializedFile::kOpened;
    }
    ~StoredFile() { m_File->Release(); }
    // A copy would hold the same pointer, and its destructor would release the file a second time.
    StoredFile(const StoredFile&) = delete;
    StoredFile& operator=(const StoredFile&) = delete;
    SerializedFile* operator->() { return m_File; }

    bool opened;

private:
    SerializedFile* m_File;
};

Object* Produce(int classID) { return Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister); }

// The dropped value must not be 0. A read leaves m_Dropped at its initial 0, so the stored 7 is
// written as 0 the second time and the two forms differ; a record holding 0 would pass unnoticed.
// m_Kept comes back as 3 and causes no difference.
DriftingRecord* MakeDriftingRecord()
{
    DriftingRecord* record = static_cast<DriftingRecord*>(Produce(DriftingRecord::kClassID));
    record->m_Kept = 3;
    record->m_Dropped = 7;
    return record;
}

// Builds the content quietly into a scratch folder and reads one object of
// the named file back into `object` through its own transfer.
template <class T>
void BuildAndReadBack(const std::map<std::string, ContentFile>& content, const char* fileName, int64_t pathID,
                      T& object)
{
    // Declared before the StoredFile, so the reader is released before the folder object is
    // destroyed.
    ScratchFolder folder;
    LogCapture log;
    // A fatal assertion returns from this helper only, not from the test that called it. Callers
    // therefore test HasFatalFailure() before looking at the object, which may not have been
    // filled.
    ASSERT_TRUE(BuildContentFiles(content, folder.Root()));
    EXPECT_TRUE(log.Messages().empty());
    StoredFile file(folder.Path(fileName));
    ASSERT_TRUE(file.opened);
    ManagerTarget<T> target(object);
    bool converted = false;
    ASSERT_TRUE(file->ReadObject(pathID, 0, true, target, nullptr, &converted));
}

TEST(DataFolderBuilder, MainDataHoldsTheManagersInPreloadOrderWithTypeTrees)
{
    ScratchFolder folder;
    LogCapture log;
    ASSERT_TRUE(BuildDataFolder(folder.Path("Data"), MOXEL_CONTENT_FOLDER));
    EXPECT_TRUE(log.Messages().empty());

    StoredFile file(folder.Path("Data/mainData"));
    ASSERT_TRUE(file.opened);
    // ReadObject and the type lookups of the tests below work on stored type data, so its presence
    // is checked on a complete build first.
    EXPECT_TRUE(file->HasTypeTrees());
    // Player, input, build, graphics and quality settings, runtime-initialise
    // and cloud web services managers, then the time and tag managers.
    const int expectedClasses[] = {129, 13, 141, 30, 47, 300, 301, 5, 78};
    // Fatal, because the loop indexes the object table up to this count. The file may hold further
    // objects after these; they are not examined.
    ASSERT_LE(std::size(expectedClasses), file->GetObjects().size());
    for (size_t i = 0; i < std::size(expectedClasses); ++i)
    {
        // Path IDs count from 1 in table order: class 129 has ID 1, class 13 has ID 2, and so on
        // to class 78 with ID 9.
        EXPECT_EQ(static_cast<int64_t>(i + 1), file->GetObjects()[i].pathID);
        EXPECT_EQ(expectedClasses[i], file->GetClassID(file->GetObjects()[i].pathID)) << i;
    }
    // No file under the temporary name may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data/mainData.part")));
}

// Each script's components share one type entry under a negative ID and
// name the script in the file's script types; a component without a script
// is stored under its class ID.
TEST(DataFolderBuilder, ScriptComponentsAreStoredUnderATypeEntryOfTheirScript)
{
    ScratchFolder folder;
    std::map<std::string, ContentFile> content;
    // Object 3 leaves out `capacity`, yet has to share object 2's type entry: the entry follows
    // from the script, not from the fields the content happens to give.
    ASSERT_TRUE(AddContentPart("scene.yaml",
                               "file: scene\nobjects:\n"
                               "  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
                               "  - {id: 2, class: MonoBehaviour, m_Script: {id: 1}, capacity: 5}\n"
                               "  - {id: 3, class: MonoBehaviour, m_Script: {id: 1}}\n"
                               "  - {id: 4, class: MonoBehaviour}\n",
                               content));
    ASSERT_TRUE(BuildContentFiles(content, folder.Root()));
    StoredFile file(folder.Path("scene"));
    ASSERT_TRUE(file.opened);
    ASSERT_EQ(1u, file->GetScriptTypes().size());
    // File ID 0 with path ID 1 points at the MonoScript stored in this same file.
    EXPECT_EQ(0, file->GetScriptTypes()[0].m_FileID);
    EXPECT_EQ(1, file->GetScriptTypes()[0].m_PathID);
    const SerializedObjectEntry* first = file->FindObject(2);
    const SerializedObjectEntry* second = file->FindObject(3);
    const SerializedObjectEntry* plain = file->FindObject(4);
    ASSERT_TRUE(first != nullptr && second != nullptr && plain != nullptr);
    // The type ID is held unsigned, so a negative one shows only after the cast.
    EXPECT_LT(static_cast<int32_t>(first->info.typeID), 0);
    EXPECT_EQ(first->info.typeID, second->info.typeID);
    EXPECT_EQ(0, first->info.scriptTypeIndex);
    EXPECT_EQ(114u, plain->info.typeID);
    EXPECT_EQ(-1, plain->info.scriptTypeIndex);
    // The type table is keyed by the signed ID. The entry's tree has to describe the script's own
    // field as well, or a reader going by the tree could not find `capacity`.
    const TypeTree* scriptTree = file->GetTypes().at(static_cast<int32_t>(first->info.typeID)).m_StoredTree;
    ASSERT_NE(nullptr, scriptTree);
    EXPECT_FALSE(FindTypeTreeChildByPath(scriptTree->Root(), "capacity").IsNull());
}

TEST(DataFolderBuilder, ObjectThatReadsBackDifferentlyFailsItsFileByName)
{
    ScratchFolder folder;
    // The recipe puts a sound object before the drifting one, so the log can show that the failure
    // is pinned to object 7 and not to the file's first object.
    const DataFileRecipe recipe = {"drifting", [](BuiltFile& file) {
                                       file.objects.push_back(BuiltObject{4, Produce(TimeManager::kClassID)});
                                       file.objects.push_back(BuiltObject{7, MakeDriftingRecord()});
                                       return true;
                                   }};
    LogCapture log;
    EXPECT_FALSE(BuildDataFile(recipe, folder.Root()));
    EXPECT_TRUE(log.Contains("drifting: object 7 (DriftingRecord) differs after reading back and writing again"));
    EXPECT_FALSE(log.Contains("object 4"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("drifting")));
}

TEST(DataFolderBuilder, DamagedFileOnDiskFailsTheObjectItChanged)
{
    ScratchFolder folder;
    BuiltFile file;
    file.name = "damaged";
    // Two objects of one class with equal content: the path ID alone tells them apart in the
    // message.
    file.objects = {BuiltObject{1, Produce(TimeManager::kClassID)}, BuiltObject{2, Produce(TimeManager::kClassID)}};
    const std::string path = folder.Path("damaged");
    // Filled while writing and handed to VerifyBuiltFile below, which needs it to judge what it
    // reads from the disk.
    WrittenForms written;
    ASSERT_TRUE(WriteBuiltFile(file, path, written));

    // The file ends with the second manager's time scale.
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    const float doubled = 2.0f;
    // Overwrites only the last four bytes, so the file keeps its size and layout and object 1
    // stays as written.
    std::memcpy(bytes.data() + bytes.size() - sizeof(doubled), &doubled, sizeof(doubled));
    // The stream is a temporary that closes at the end of this statement, so the changed bytes are
    // on disk before the verification opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));

    LogCapture log;
    EXPECT_FALSE(VerifyBuiltFile(file, path, written));
    EXPECT_TRUE(log.Contains("damaged: object 2 (TimeManager) differs"));
    // The trailing space ends the number, so an ID such as 10 would not match.
    EXPECT_FALSE(log.Contains("object 1 "));
    // The test filled the BuiltFile itself, so it also destroys the objects.
    DestroyBuiltObjects(file);
}

TEST(DataFolderBuilder, TakenPathIDFailsWritingNamingTheObject)
{
    ScratchFolder folder;
    BuiltFile file;
    file.name = "twice";
    // The first object takes ID 3, so storing the second under it must fail, and the file begun
    // for the first must be gone afterwards.
    file.objects = {BuiltObject{3, Produce(DriftingRecord::kClassID)}, BuiltObject{3, Produce(DriftingRecord::kClassID)}};
    WrittenForms written;
    LogCapture log;
    EXPECT_FALSE(WriteBuiltFile(file, folder.Path("twice"), written));
    EXPECT_TRUE(log.Contains("twice: object 3 (DriftingRecord) cannot be stored"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("twice")));
    DestroyBuiltObjects(file);
}
}  // namespace

namespace
{
// The renderer fields of the content reach the file through the renderer's
// own transfer and read back through it.
TEST(DataFolderBuilder, RendererFieldsAreWrittenAndReadBackThroughTheRenderersTransfer)
{
    std::map<std::string, ContentFile> content;
    // The values differ from what a skipped field would likely leave. 65534 also checks the width:
    // read as a signed 16-bit number it would come back as -2. The dynamic tiling and the enabled
    // flag are left out on purpose, to see their defaults survive the trip.
    ASSERT_TRUE(AddContentPart("renderers.yaml",
                               "file: renderers\nobjects:\n"
                               "  - {id: 1, class: Material, m_Name: stone}\n"
                               "  - id: 2\n"
                               "    class: MeshRenderer\n"
                               "    m_CastShadows: 0\n"
                               "    m_ReceiveShadows: false\n"
                               "    m_LightmapIndex: 3\n"
                               "    m_LightmapIndexDynamic: 65534\n"
                               "    m_LightmapTilingOffset: {x: 0.5, y: 0.25, z: 0.125, w: 0}\n"
                               "    m_Materials: [{id: 1}, null]\n"
                               "    m_UseLightProbes: false\n"
                               "    m_ReflectionProbeUsage: 0\n"
                               "    m_SortingLayerID: 5\n"
                               "    m_SortingOrder: -2\n",
                               content));
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    BuildAndReadBack(content, "renderers", 2, renderer);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(0, renderer.GetCastShadows());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(3, renderer.GetLightmapIndex());
    EXPECT_EQ(65534, renderer.GetRealtimeLightmapIndex());
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.125f, 0.0f), renderer.GetLightmapST());
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), renderer.GetRealtimeLightmapST());
    // The null entry still counts as a material slot.
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.GetLightProbeUsage());
    EXPECT_EQ(0, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(5, renderer.GetSortingLayerID());
    EXPECT_EQ(-2, renderer.GetSortingOrder());
    EXPECT_TRUE(renderer.GetEnabled());
}

// The monitor feed of Content/, as the builder writes it into
// resources.assets: its description read back through the texture's own
// transfer.
TEST(DataFolderBuilder, TheContentRenderTextureIsWrittenAndReadBack)
{
    // The path ID the content file gives the texture; it must change here if it changes there.
    constexpr int64_t kMonitorFeedID = 411;
    const std::filesystem::path source = std::filesystem::path(MOXEL_CONTENT_FOLDER) / "Textures/MonitorFeed.yaml";
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in.good()) << source;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, ContentFile> content;
    // Only this part is loaded, so the resources.assets built here holds this part's objects and
    // not the whole folder's.
    ASSERT_TRUE(AddContentPart("Textures/MonitorFeed.yaml", text, content));
    RenderTexture texture(kMemTextureId, kCreateAndRegister);
    BuildAndReadBack(content, "resources.assets", kMonitorFeedID, texture);
    if (HasFatalFailure())
        return;
    EXPECT_STREQ("MonitorFeed", texture.GetName());
    EXPECT_EQ(256, texture.GetWidth());
    EXPECT_EQ(128, texture.GetHeight());
    EXPECT_EQ(2, texture.GetAntiAliasing());
    EXPECT_EQ(2, texture.GetDepthFormat());
    EXPECT_EQ(0, texture.GetColorFormat());
    EXPECT_FALSE(texture.GetMipMap());
    EXPECT_TRUE(texture.GetSRGB());
    EXPECT_EQ(1, texture.GetSettings().m_FilterMode);
    EXPECT_EQ(1, texture.GetSettings().m_WrapMode);
}
}  // namespace
