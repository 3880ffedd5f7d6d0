// The built-in resource table over a built-in resource file on disk: rows
// found by exact (class, name) pairs, objects read on first request, the
// uninitialised table, and every lookup failing once the loaded resources
// are destroyed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Tests/Runtime/Player/Loading/Resources/ResourceFileTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{

// Builds the exact text the table logs for a failed lookup. The tests count messages equal to it,
// so a change of wording in the table has to be made here too.
std::string NotLoadedMessage(const std::string& name)
{
    return "The resource " + name + " could not be loaded from the resource file!";
}

// Gives each test its own small resource file and its own table. Googletest constructs the fixture
// anew for every test, so the table starts uninitialised and without rows until the test calls
// Initialize or RegisterResource.
class BuiltinResourcesTest : public ResourceFileTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it creates the folder that WriteObjects writes into and the
        // persistent manager that takes the remap.
        ResourceFileTest::SetUp();
        // Only some rows have an object in the file: "Cube.fbx" does not.
        const std::string path = WriteObjects("default resources", {{17, kShader},
                                                                     {10001, kTexture2D},
                                                                     {10100, kMaterial},
                                                                     {10102, kFont},
                                                                     {10103, kTexture2D}});
        // Sends the table's resource path to the file just written. The remap key is all lower
        // case, although the path the table reports starts with a capital L.
        GetPersistentManager()->SetPathRemap("library/moxel default resources", path.c_str());
    }

    BuiltinResources table;
};

TEST_F(BuiltinResourcesTest, RowsAreRegisteredSortedByNameThenClassAndReadNothing)
{
    table.Initialize();
    EXPECT_TRUE(table.GetAllowAll());
    EXPECT_EQ("Library/moxel default resources", table.GetResourcePath());
    const BuiltinResources::RowList& rows = table.GetRows();
    ASSERT_EQ(71u, rows.size());
    for (size_t i = 1; i < rows.size(); ++i)
    {
        // The order must be strict, so two rows with the same name and class would fail here. The
        // three "Arial.ttf" rows, for instance, have to stand together with rising class IDs.
        const int order = std::string(rows[i - 1].name).compare(rows[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && rows[i - 1].classID < rows[i].classID)) << rows[i].name;
    }
    // A row gets its instance ID at registration, while its object is created by the first
    // request. A class ID of -1 would mark a class name that the registry does not know.
    for (const BuiltinResourceRow& row : rows)
    {
        EXPECT_NE(-1, row.classID) << row.name;
        EXPECT_FALSE(IsLoaded(row.instanceID)) << row.name;
    }
    // One (path, file ID) pair always gives the same instance ID.
    EXPECT_EQ(table.GetResourceInstanceID(kFont, "Arial.ttf"),
              table.RegisterResource(10102, "Another name", "Font"));
}

TEST_F(BuiltinResourcesTest, AClassTheRegistryDoesNotKnowGivesARowNoRequestFinds)
{
    // The instance ID comes from the resource path and the file ID 5, not from the class, so it is
    // valid even though the class name resolves to nothing.
    const int32_t instanceID = table.RegisterResource(5, "Mystery", "NoSuchClass");
    ASSERT_EQ(1u, table.GetRows().size());
    EXPECT_EQ(-1, table.GetRows()[0].classID);
    EXPECT_NE(0, instanceID);
    // The row holds class -1, which differs from kShader, so the matching name alone does not make
    // it a hit.
    EXPECT_EQ(0, table.GetResourceInstanceID(kShader, "Mystery"));
}

TEST_F(BuiltinResourcesTest, TheClassIsPartOfTheKeyAndNamesAreCaseSensitive)
{
    table.Initialize();
    struct Case
    {
        int classID;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {kMaterial, "Arial.ttf", true},
        {kFont, "Arial.ttf", true},
        {kTexture2D, "Arial.ttf", true},
        {kShader, "Arial.ttf", false},
        {kTexture2D, "Soft.psd", true},
        {kTexture, "Soft.psd", false},  // the base class of the row's class finds no row
        {kShader, "Internal-ErrorShader.shader", true},
        {kFont, "arial.ttf", false},
        {kFont, "ARIAL.TTF", false},
        {kShader, "UI/UI-Default.shader", false},
        {kShader, "UI/UI-DefaultFont.shader", false},
        {kShader, "Normal-Diffuse.shader", false},
        {kMesh, "Cube.fbx", false},  // a row whose object the file does not hold
        {kFont, "", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The capture lives for one case, so the counts below concern a single request.
        LogCapture log;
        Object* object = table.GetResource(test.classID, test.name);
        if (test.found)
        {
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(test.classID, object->GetCachedClassID());
            // The ID that the row was given at registration is the one its object carries once
            // read, so either can be used to refer to the resource.
            EXPECT_EQ(table.GetResourceInstanceID(test.classID, test.name), object->GetInstanceID());
            EXPECT_TRUE(log.Messages().empty());
        }
        else
        {
            EXPECT_EQ(nullptr, object);
            // A failed request logs once, whether the pair has no row or, as with "Cube.fbx", the
            // row's object is not in the file.
            EXPECT_EQ(1u, log.Count(NotLoadedMessage(test.name)));
        }
    }
    // The three "Arial.ttf" rows are three objects; a second request gives the same one.
    Object* font = table.GetResource(kFont, "Arial.ttf");
    EXPECT_NE(font, table.GetResource(kMaterial, "Arial.ttf"));
    EXPECT_NE(font, table.GetResource(kTexture2D, "Arial.ttf"));
    EXPECT_EQ(font, table.GetResource(kFont, "Arial.ttf"));
    // A pair without a row answers 0; a row answers its ID whether or not the file holds the object.
    EXPECT_EQ(0, table.GetResourceInstanceID(kTexture, "Soft.psd"));
    EXPECT_NE(0, table.GetResourceInstanceID(kMesh, "Cube.fbx"));
}

// An uninitialised table answers most requests with a silent null. The two names in the loop are
// let through to the lookup, which finds no rows and therefore logs its failure.
TEST_F(BuiltinResourcesTest, BeforeInitialisationOnlyTheEarlyResourcesAreAsked)
{
    LogCapture log;
    EXPECT_EQ(nullptr, table.GetResource(kShader, "Internal-ErrorShader.shader"));
    EXPECT_TRUE(log.Messages().empty());
    for (const char* early : {"Internal-Halo.shader", "UI/UI-Default.shader"})
    {
        EXPECT_EQ(nullptr, table.GetResource(kShader, early));
        EXPECT_EQ(1u, log.Count(NotLoadedMessage(early)));
    }
}

TEST_F(BuiltinResourcesTest, AfterTheLoadedResourcesAreDestroyedEveryLookupFails)
{
    table.Initialize();
    Object* font = table.GetResource(kFont, "Arial.ttf");
    ASSERT_NE(nullptr, font);
    // The ID is taken while the font is alive, because the pointer must not be followed after
    // DestroyLoadedResources.
    const int32_t fontID = font->GetInstanceID();
    const int32_t shaderID = table.GetResourceInstanceID(kShader, "Internal-ErrorShader.shader");

    table.DestroyLoadedResources();
    EXPECT_FALSE(IsLoaded(fontID));
    EXPECT_FALSE(IsLoaded(shaderID));
    // Dropping the rows is what makes the later lookups fail: no pair matches any more, so no ID
    // is handed out that could read an object again. The path and the allow-all flag stay as
    // Initialize set them.
    EXPECT_TRUE(table.GetRows().empty());
    EXPECT_TRUE(table.GetAllowAll());
    EXPECT_EQ("Library/moxel default resources", table.GetResourcePath());

    LogCapture log;
    // Deduction turns each literal into a const char*, so the three pairs have one common type
    // despite names of different lengths, as the braced list requires.
    for (const auto& [classID, name] : {std::pair{kFont, "Arial.ttf"}, std::pair{kShader, "Internal-ErrorShader.shader"},
                                        std::pair{kTexture2D, "Soft.psd"}})
    {
        EXPECT_EQ(nullptr, table.GetResource(classID, name)) << name;
        EXPECT_EQ(0, table.GetResourceInstanceID(classID, name)) << name;
        // The capture spans all three requests, so the count is taken per name; the names have to
        // differ for it to stay at one.
        EXPECT_EQ(1u, log.Count(NotLoadedMessage(name))) << name;
    }
}

// The content's built-in resource file, as the build writes it.
class ContentBuiltinResourcesTest : public ResourceFileTest
{
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        constexpr const char* kFileName = "moxel default resources";
        std::map<std::string, ContentFile> content;
        ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
        // This check guards the at() call below, which throws when the key is missing.
        ASSERT_EQ(1u, content.count(kFileName));
        // Passing a map with this single entry makes the build write the one file into the test's
        // folder instead of the whole content.
        const std::map<std::string, ContentFile> builtin = {{kFileName, content.at(kFileName)}};
        ASSERT_TRUE(BuildContentFiles(builtin, m_Folder));
        GetPersistentManager()->SetPathRemap("library/moxel default resources", (m_Folder + "/" + kFileName).c_str());
    }

    BuiltinResources table;
};

TEST_F(ContentBuiltinResourcesTest, EveryRowReadsAnObjectOfItsClassNamedAsTheRow)
{
    table.Initialize();
    // One capture covers the whole loop, so a message logged for any row counts towards the total
    // checked at the end.
    LogCapture log;
    for (const BuiltinResourceRow& row : table.GetRows())
    {
        Object* object = table.GetResource(row.classID, row.name);
        // The skin waits for its script's class in the engine's assembly.
        if (row.classID == kMonoBehaviour)
        {
            // For this row the null is the expected answer, and the failed request leaves one
            // message in the log.
            EXPECT_EQ(nullptr, object);
            continue;
        }
        ASSERT_NE(nullptr, object) << row.name;
        EXPECT_EQ(row.classID, object->GetCachedClassID()) << row.name;
        // The row names the asset; a shader answers its description's name.
        const auto* named = DynamicObjectCast<NamedObject>(object);
        ASSERT_NE(nullptr, named) << row.name;
        // The qualified call bypasses the virtual override, so a shader is compared by the name
        // stored in its NamedObject part.
        EXPECT_STREQ(row.name, named->NamedObject::GetName());
    }
    // The single message allowed is the one from the skin's row. A second row that failed, or a
    // warning while reading, would raise the count.
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(ContentBuiltinResourcesTest, TheDefaultFontIsDynamicDejaVuSansWithLomaForThai)
{
    table.Initialize();
    auto* font = DynamicObjectCast<Font>(table.GetResource(kFont, "Arial.ttf"));
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(16, font->GetFontSize());
    // The order matters: the font's own face comes first and Loma second, as the two checks below
    // expect.
    ASSERT_EQ(2u, font->GetFontNames().size());
    EXPECT_EQ("DejaVu Sans", std::string(font->GetFontNames()[0].c_str())) << "its own face, from its data";
    EXPECT_EQ("Loma", std::string(font->GetFontNames()[1].c_str()));
    EXPECT_EQ(1u, font->GetFallbackFonts().size());
    auto* loma = DynamicObjectCast<Font>(table.GetResource(kFont, "Loma.ttf"));
    ASSERT_NE(nullptr, loma);
    EXPECT_EQ("Loma", std::string(loma->GetFontNames()[0].c_str()));
    // "Pellmora Books" and "ร้านหนังสือ", the shop's sign.
    for (uint32_t code : {uint32_t('P'), uint32_t('k'), 0x0E23u, 0x0E49u, 0x0E32u, 0x0E19u, 0x0E2Bu, 0x0E31u})
    {
        // 'P' and 'k' are Latin and the other six codes are Thai, among them the combining marks
        // 0x0E31 and 0x0E49. All are asked of the default font, not of Loma directly, so the Thai
        // ones have to work through it.
        RenderedGlyph glyph;
        EXPECT_TRUE(font->RenderGlyph(code, 0, 0, glyph)) << code;
    }
}

// Runs without a fixture, so neither a resource file nor a persistent manager is set up for it. It
// holds as long as no other test in the program initialises the process-wide table; the tests
// above use a table of their own.
TEST(BuiltinResourcesTable, TheProcessTableExistsEmptyFromTheStaticInitialisations)
{
    const BuiltinResources& table = GetBuiltinResources();
    EXPECT_TRUE(table.GetRows().empty());
    EXPECT_FALSE(table.GetAllowAll());
    EXPECT_EQ("", table.GetResourcePath());
}
}  // namespace
