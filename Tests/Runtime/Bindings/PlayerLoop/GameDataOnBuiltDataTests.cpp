// The game's data as the built player reads it: the data manager on
// "DatabaseListener" loads the nine tables and the five first-run templates
// from the resource folder the builder made from the content, the text
// table holds both languages of every sheet, and the first save writes the
// five documents, which stay in the test's output folder to be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Managed/Engine/GameObject.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
namespace fs = std::filesystem;
using bookstore::DataManager;
using bookstore::TextManager;
using ostrac::Ref;
using ostrac::String;

using GameDataOnBuiltData = StartupTest;

std::string Utf8Of(const Ref<String>& text) { return ostrac::Utf8(text); }

// A key of each sheet, and its English text.
const char* const kSheetKeys[][2] = {
    {"ResetTutorial", "Reset tutorial"},
    {"TutorialMenu2-0", "2"},
    {"Acc_Plant", "The plant makes the store cosier."},
    {"Daily1", "Good morning! Day 1 at the bookstore."},
    {"story1-1-0", "2"},
    {"Hat1", "Hat1: a fine piece for the clerk."},
    {"Social_Login", "Log in to see your friends' scores."},
};

TEST_F(GameDataOnBuiltData, TheTablesTemplatesAndTextsLoadAndTheFirstSaveWritesFiveDocuments)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-gamedata-documents";
    fs::remove_all(documents);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        SetDocumentsFolderPath(documents.c_str());
        ASSERT_TRUE(StartEngine(folder));
        {
            Ref<MoxelEngine::GameObject> listener = MoxelEngine::GameObject::Create(String::Create("DatabaseListener"));
            ASSERT_TRUE(listener->AddComponent<DataManager>());
            DataManager::LoadData();
            TextManager::Init();
            EXPECT_EQ(35, DataManager::npcStageConfig->stageLevel->Count());
            EXPECT_EQ(35, DataManager::levelNameConfig->levelName->Count());
            EXPECT_EQ(7, DataManager::levelNameConfig->weeks->Count());
            EXPECT_EQ(20, DataManager::levelConfig->levels->Count());
            EXPECT_EQ(35, DataManager::levelProfile->levelList->Count());
            EXPECT_EQ(5, DataManager::shopProfile->myJewel);
            EXPECT_EQ("", Utf8Of(DataManager::appConfig->appKey));
            for (const auto& key : kSheetKeys)
            {
                TextManager::currentLang = String::Create("EN");
                EXPECT_EQ(key[1], Utf8Of(TextManager::GetText(String::Create(key[0])))) << key[0];
                TextManager::currentLang = String::Create("TH");
                EXPECT_FALSE(Utf8Of(TextManager::GetText(String::Create(key[0]))).empty()) << key[0];
            }
            DataManager::SaveProfile();
            listener = nullptr;
        }
        StopEngine();
    });
    for (const char* name :
         {"playerprofile.xml", "LevelProfile.xml", "ShopProfile.xml", "StoryProfile.xml", "AchievementProfile.xml"})
        EXPECT_TRUE(fs::is_regular_file(documents / "Data" / name)) << (documents / "Data" / name);
    std::cout << "The saved documents are in " << (documents / "Data") << std::endl;
}
}  // namespace
