// The game's data documents as the builder takes them: a text asset read
// from a file of the content folder, and every shipped table, template and
// text sheet read through the player's own records, a refused one named
// with the reader's line and column, a catalogue with a negative price
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/GameDataDocuments.h"

namespace
{
namespace fs = std::filesystem;

// Runs the builder's check of the game's data documents, and the building of text assets, on files
// on disk. The document tests call CheckGameDataDocuments on a folder and judge its result
// together with the messages a LogCapture collected. The text asset tests wrap an object's YAML
// with TextAssets, hand it to FilledTextures and look at the filled flag or at the built asset.
// The steps of one test share the fixture's scratch folder, so a test that breaks several
// documents in turn has to put each back.
std::string TextAssets(const std::string& objects) { return "file: resources.assets\nobjects:\n" + objects; }

// A content folder holding a copy of the shipped documents.
class GameDataDocumentsTest : public ::testing::Test
{
protected:
    // googletest makes a new fixture for each test, so the tests may overwrite or delete documents
    // here without touching the content folder or each other.
    void SetUp() override
    {
        fs::copy(fs::path(MOXEL_CONTENT_FOLDER) / "Resources", content.Path("Resources"), fs::copy_options::recursive);
    }

    ScratchFolder content;
};
}  // namespace

TEST_F(GameDataDocumentsTest, TheShippedDocumentsAllRead)
{
    LogCapture log;
    EXPECT_TRUE(CheckGameDataDocuments(MOXEL_CONTENT_FOLDER)) << testing::PrintToString(log.Messages());
}

TEST_F(GameDataDocumentsTest, ADocumentThePlayerWouldRefuseFailsTheBuildAtItsPlace)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* text;
        // Text the log must contain, with the path relative to the content root.
        const char* reported;
    };
    // The reader's positions count from 1. "Speed = 2" has nine characters, so (1, 10) is just
    // past its end; in "<LevelProfile />" the element's name starts at column 2; on the second
    // line of the LevelConfig text "<levels>" fills columns 1 to 8, so the name "level" starts at
    // column 10.
    const Case cases[] = {
        {"no XML", "Resources/Config/ItemConfig.xml", "Speed = 2",
         "Resources/Config/ItemConfig.xml: There is an error in XML document (1, 10)."},
        {"another document element", "Resources/Template/StoryProfile.xml", "<LevelProfile />",
         "Resources/Template/StoryProfile.xml: There is an error in XML document (1, 2)."},
        {"a number that does not convert", "Resources/Config/LevelConfig.xml",
         "<LevelConfig>\n<levels><level id=\"one\" /></levels></LevelConfig>",
         "Resources/Config/LevelConfig.xml: There is an error in XML document (2, 10)."},
        {"an entry without its Thai text", "Resources/Text/Social.xml",
         "<LocalizeData><List><Text ID=\"Hello\"><EN>Hello</EN></Text></List></LocalizeData>",
         "Resources/Text/Social.xml: the text 'Hello' lacks its Thai text"},
        {"an entry without its English text", "Resources/Text/Interface.xml",
         "<LocalizeData><List><Text ID=\"Hello\"><TH>x</TH></Text></List></LocalizeData>",
         "Resources/Text/Interface.xml: the text 'Hello' lacks its English text"},
        {"a negative price in the catalogue", "Resources/Config/ShopConfig.xml",
         "<ShopConfig><ShopItems><ShopItem id=\"Hat1\"><Type>Head</Type><Price>-5</Price>"
         "<JewelPrice>0</JewelPrice></ShopItem></ShopItems></ShopConfig>",
         "Resources/Config/ShopConfig.xml: the item 'Hat1' has a negative price"},
        {"a negative jewel price of a special item", "Resources/Config/ShopConfig.xml",
         "<ShopConfig><SpecialItems><Special id=\"Cake\"><Price>0</Price><JewelPrice>-1</JewelPrice></Special>"
         "</SpecialItems></ShopConfig>",
         "Resources/Config/ShopConfig.xml: the item 'Cake' has a negative price"},
    };
    for (const Case& c : cases)
    {
        // Kept to be written back at the end of the pass, so that the next case's failure comes
        // from its own document alone.
        const std::string shipped = ScratchFolder::Read(content.Path(c.path));
        content.Write(c.path, c.text);
        LogCapture log;
        EXPECT_FALSE(CheckGameDataDocuments(content.Root())) << c.name;
        EXPECT_TRUE(log.Contains(c.reported)) << c.name << ": " << testing::PrintToString(log.Messages());
        content.Write(c.path, shipped);
    }
    // The loop has restored the documents it changed, so the missing file is the only fault left
    // to report.
    fs::remove(content.Path("Resources/Config/AppConfig.xml"));
    LogCapture log;
    EXPECT_FALSE(CheckGameDataDocuments(content.Root())) << "a missing document";
    EXPECT_TRUE(log.Contains("Resources/Config/AppConfig.xml: the game's data document cannot be read"));
}

TEST_F(GameDataDocumentsTest, ATextAssetTakesItsTextFromItsSourceFile)
{
    // The two escaped bytes are one UTF-8 letter; with the final newline they show that the text
    // arrives byte for byte, neither re-encoded nor trimmed.
    content.Write("Resources/Note.xml", "<Note>caf\xC3\xA9</Note>\n");
    FilledTextures built(
        TextAssets("  - {id: 1, class: TextAsset, m_Name: Note, text: {source: Resources/Note.xml}}\n"),
        content.Root());
    ASSERT_TRUE(built.filled);
    const TextAsset* asset = built.Texture<TextAsset>(1);
    ASSERT_NE(nullptr, asset);
    // Built from pointer and size, so the asset's stored length is compared too and not just the
    // text up to a first zero byte.
    EXPECT_EQ("<Note>caf\xC3\xA9</Note>\n", std::string(asset->GetText().c_str(), asset->GetText().size()));
}

TEST_F(GameDataDocumentsTest, ATextSourceIsRefusedOutsideTheFolderOrBesideTheInlineText)
{
    content.Write("Resources/Note.xml", "<Note />");
    // In order: a path that climbs out of the folder, a file that does not exist, inline text
    // beside a source, a plain string where the source mapping belongs, and a class other than
    // TextAsset.
    const char* const refused[] = {
        "  - {id: 1, class: TextAsset, m_Name: A, text: {source: ../outside.xml}}\n",
        "  - {id: 1, class: TextAsset, m_Name: A, text: {source: Resources/Missing.xml}}\n",
        "  - {id: 1, class: TextAsset, m_Name: A, m_Script: inline, text: {source: Resources/Note.xml}}\n",
        "  - {id: 1, class: TextAsset, m_Name: A, text: Resources/Note.xml}\n",
        "  - {id: 1, class: Material, m_Name: A, text: {source: Resources/Note.xml}}\n",
    };
    for (const char* object : refused)
    {
        LogCapture log;
        FilledTextures built(TextAssets(object), content.Root());
        EXPECT_FALSE(built.filled) << object;
        EXPECT_FALSE(log.Messages().empty()) << object;
    }
}
