// The title's settings on the built data: the game's profiles from their
// templates in a scratch documents folder, changed through the title's own
// operations, then read back from the records and the saved documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/TextCaption.h"
#include "Managed/Game/Screens/TitleManager.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Managed/Game/Screens/OnBuiltData/MenuScreenFixture.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/RecordingURLOpener.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
namespace fs = std::filesystem;
using bookstore::DataManager;
using bookstore::Profile;
using bookstore::TextCaption;
using bookstore::TextManager;
using bookstore::TitleManager;
using menutest::First;
using menutest::Made;
using menutest::TextOf;
using ostrac::Ref;
using ostrac::String;

using TitleSettings = StartupTest;

// Runs the body with the engine started on the built data, the game's
// records loaded from their templates and a title behaviour at hand.
template <class Body>
void WithTitle(const fs::path& documents, Body body)
{
    // The data folder is made and the old documents are deleted here in the parent, before the
    // child process starts. Nothing is deleted afterwards, so a test can still read the saved
    // documents once WithTitle has returned.
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // Profiles saved by an earlier run would otherwise still lie in the folder, and the body would
    // not start from the templates.
    fs::remove_all(documents);
    // What the body does to records and the environment ends with the child; only files outlive
    // it. The inner block releases the screen and the title before StopEngine runs.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        SetDocumentsFolderPath(documents.c_str());
        ASSERT_TRUE(StartEngine(folder));
        {
            // The boot scene's data manager is kept across the loads.
            ASSERT_TRUE(MoxelEngine::GameObject::Find(String::Create("DatabaseListener")));
            DataManager::LoadData();
            TextManager::Init();
            Ref<MoxelEngine::GameObject> screen = MoxelEngine::GameObject::Create(String::Create("Title"));
            Ref<TitleManager> title = screen->AddComponent<TitleManager>();
            ASSERT_TRUE(title);
            body(*title);
        }
        StopEngine();
    });
}

// In the profile 0 is a tutorial not yet done, 1 a done one and 2 a replay. The menu goes from 1
// to 2 and the shop stays 0.
TEST_F(TitleSettings, TheTutorialsResetTurnsDoneOnesIntoReplaysAndLeavesTheOthers)
{
    // WithTitle empties the folder it is given, so each test names one of its own.
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-tutorials";
    WithTitle(documents, [](TitleManager& title) {
        First().TutorialMenu = 1;
        First().TutorialShop = 0;
        First().TutorialSocial = 2;
        title.buttonResetTutorial = MoxelEngine::GameObject::Create(String::Create("Reset Tutorial"));
        // No frame runs between this call and the checks below, so the reset has to happen before
        // the coroutine first waits.
        title.StartCoroutine(title.ClickButton(title.buttonResetTutorial));
        EXPECT_EQ(2, First().TutorialMenu);
        EXPECT_EQ(0, First().TutorialShop);
        EXPECT_EQ(2, First().TutorialSocial);
        // The first press found the social tutorial at 2 and left it there. Set to 1 it takes the
        // other path: with no connection a replay is not offered, and the mark drops to 0 instead
        // of 2.
        First().TutorialSocial = 1;
        title.StartCoroutine(title.ClickButton(title.buttonResetTutorial));
        EXPECT_EQ(0, First().TutorialSocial) << "without the social network connected";
    });
    // The child's records are gone by now, so this checks that the 2 reached the saved document
    // and did not stay in memory only.
    EXPECT_NE(std::string::npos,
              ScratchFolder::Read(documents / "Data" / "playerprofile.xml").find("<TutorialMenu>2<"));
}

// Both the profile's language and the text tables' current one must follow the choice, even where
// the tables have no caption to give.
TEST_F(TitleSettings, ChineseAndJapaneseAreStoredWithEmptyCaptions)
{
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-languages";
    WithTitle(documents, [](TitleManager& title) {
        // Thai comes last on purpose of the check: after two languages with empty captions, a
        // caption has to be found again. For index 3, 3 >= 2 expects an empty caption; for index 1
        // it expects some text.
        for (const auto& [index, code] : {std::pair{2, "CN"}, std::pair{3, "JP"}, std::pair{1, "TH"}})
        {
            title.SetLanguage(index);
            EXPECT_EQ(code, ostrac::Utf8(First().Language)) << code;
            EXPECT_EQ(code, ostrac::Utf8(TextManager::currentLang)) << code;
            const std::string caption = ostrac::Utf8(TextManager::GetText(String::Create("ResetTutorial")));
            EXPECT_EQ(index >= 2, caption.empty()) << code;
        }
    });
}

// The credit list's lines are captions of the interface sheet in the
// chosen language; the panel's other labels keep their scene text, and a
// caption without a label says so once.
TEST_F(TitleSettings, TheCreditLinesFollowTheLanguage)
{
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-credits";
    WithTitle(documents, [](TitleManager& title) {
        title.creditPanel = Made("Credit Panel", false);
        // Makes one object under the credit panel, so creditPanel has to be set before the first
        // call. A null key leaves out the TextCaption, which is how the heading is made.
        const auto line = [&](const char* name, const char* key) {
            const Ref<MoxelEngine::GameObject> object = Made(name);
            object->transform()->set_parent(title.creditPanel->transform().Get());
            if (key != nullptr)
                object->AddComponent<TextCaption>()->key = String::Create(key);
            return object;
        };
        // The text set here appears in neither language, so a label that still shows it was not
        // touched by the switch.
        const auto label = [&](const char* name, const char* key) {
            Ref<toolkit::UILabel> text = line(name, key)->AddComponent<toolkit::UILabel>();
            text->set_text(String::Create("scene text"));
            return text;
        };
        const Ref<toolkit::UILabel> madeWith = label("Credit Line 04", "Credit04");
        const Ref<toolkit::UILabel> last = label("Credit Line 26", "Credit26");
        const Ref<toolkit::UILabel> heading = label("Credit Heading", nullptr);
        // This caption has no label beside it. Its key is the one the line above it in the panel
        // resolves, so the missing label is the only thing left to warn about.
        line("Credit Line 27", "Credit26");
        // With two languages in a row, the second switch has to replace the first one's words and
        // not merely the scene text.
        const struct
        {
            int32_t language;
            const char* madeWith;
            const char* last;
        } languages[] = {{1, "สร้างด้วย", "ขอบคุณที่เล่น!"}, {0, "Made with", "Thank you for playing!"}};
        // One capture spans both switches, so the count of 1 after the loop means the second
        // switch did not repeat the warning.
        LogCapture log;
        for (const auto& language : languages)
        {
            title.SetLanguage(language.language);
            EXPECT_EQ(language.madeWith, TextOf(madeWith));
            EXPECT_EQ(language.last, TextOf(last));
            EXPECT_EQ("scene text", TextOf(heading));
        }
        EXPECT_EQ(1u, log.Count("TextCaption: no label on the object"));
    });
}

// The reset keeps what was paid for and the player's settings, returns the
// rest to the templates and leaves only the five documents in the folder.
TEST_F(TitleSettings, TheGamesResetKeepsJewelsSettingsAndBonusesAndTurnsDoneTutorialsIntoReplays)
{
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-reset";
    WithTitle(documents, [&documents](TitleManager& title) {
        // Read before anything changes, so the later check compares with the template's own amount
        // and not with a number written here.
        const int32_t templateMoney = First().Money;
        DataManager::shopProfile->myJewel = 42;
        Profile& before = First();
        // These values are chosen to tell keeping from resetting: bonuses, sound, language and the
        // ad flag must survive, while the 500 added to the money must go.
        before.GetBonusMenu = before.GetBonusShop = before.GetBonusSocial = 1;
        before.Sound = 0;
        before.Language = String::Create("TH");
        before.RemoveAd = 1;
        before.TutorialMenu = 1;
        before.TutorialShop = 2;
        before.TutorialSocial = 1;
        before.Money = templateMoney + 500;
        // Saving first puts the changed values into the documents too, so the reset has to deal
        // with the files as well as the records.
        DataManager::SaveProfile();
        // An ofstream creates no folders, so Data must already exist at this point.
        std::ofstream(documents / "Data" / "notes.txt") << "left by an older build";

        title.StartCoroutine(title.ResetGame());

        EXPECT_EQ(42, DataManager::shopProfile->myJewel);
        // The record is fetched anew, and the reference taken before the reset is not read again,
        // so the checks hold even if the reset replaces the record.
        const Profile& after = First();
        EXPECT_EQ(1, after.GetBonusMenu);
        EXPECT_EQ(1, after.GetBonusShop);
        EXPECT_EQ(1, after.GetBonusSocial);
        EXPECT_EQ(0, after.Sound);
        EXPECT_EQ("TH", ostrac::Utf8(after.Language));
        EXPECT_EQ(1, after.RemoveAd);
        // The same rule as for the tutorials' reset: the menu's 1 becomes 2, the shop's 2 stays,
        // and the social 1 becomes 0 without a connection.
        EXPECT_EQ(2, after.TutorialMenu);
        EXPECT_EQ(2, after.TutorialShop);
        EXPECT_EQ(0, after.TutorialSocial);
        EXPECT_EQ(templateMoney, after.Money);
    });
    // Read in the parent after the child has ended, so these checks see what the reset left on
    // disk.
    EXPECT_FALSE(fs::exists(documents / "Data" / "notes.txt"));
    EXPECT_NE(std::string::npos, ScratchFolder::Read(documents / "Data" / "ShopProfile.xml").find("42"));
    EXPECT_NE(std::string::npos,
              ScratchFolder::Read(documents / "Data" / "playerprofile.xml").find("<Language>TH</Language>"));
}

// Confirming exit fades out and then asks the shell to end the run, which
// it does after that frame with status 0; declining leaves the run going.
TEST_F(TitleSettings, ConfirmingExitEndsTheRunOnlyOnceTheFadeIsOver)
{
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-exit";
    WithTitle(documents, [](TitleManager& title) {
        constexpr double kFrameSeconds = 1.0 / 30.0;
        // From here time passes only through AdvanceManualClock, so the fade's length does not
        // depend on the machine's speed.
        UseManualClock();
        const auto runFor = [](double seconds) {
            // Whole frames are run until the time is reached, so a remainder costs one more frame;
            // 0.8 seconds takes about 24 frames.
            for (double ran = 0.0; ran < seconds; ran += kFrameSeconds)
            {
                AdvanceManualClock(kFrameSeconds);
                PlayerLoop();
            }
        };
        title.buttonAskExit = ostrac::Array<Ref<MoxelEngine::GameObject>>::Create(2);
        title.buttonAskExit[0] = MoxelEngine::GameObject::Create(String::Create("No Exit Button"));
        title.buttonAskExit[1] = MoxelEngine::GameObject::Create(String::Create("Yes Exit Button"));
        title.StartCoroutine(title.ClickButton(title.buttonAskExit[0]));
        // Longer than the 1.2 seconds the confirmed exit is given below, so a quit that was merely
        // delayed would show here.
        runFor(1.5);
        EXPECT_FALSE(GetInputManager().ShouldQuit()) << "after declining";
        title.StartCoroutine(title.ClickButton(title.buttonAskExit[1]));
        // The two runs bracket the end of the fade: no quit may be asked for after 0.8 seconds,
        // and one must be after 1.2.
        runFor(0.8);
        EXPECT_FALSE(GetInputManager().ShouldQuit()) << "during the fade";
        runFor(0.4);
        EXPECT_TRUE(GetInputManager().ShouldQuit()) << "after the fade";
        // The request is withdrawn before WithTitle goes on to stop the engine.
        GetInputManager().SetShouldQuit(false);
    });
}

// The teaser button opens the page the bundle or its environment override
// names, and only a web address: anything else is refused with a warning.
TEST_F(TitleSettings, TheTeaserButtonOpensOnlyAConfiguredWebAddress)
{
    const fs::path documents = fs::path(testing::TempDir()) / "pellmora-title-teaser";
    WithTitle(documents, [](TitleManager& title) {
        const RecordingURLOpener opener("title-teaser");
        title.buttonTeaser = MoxelEngine::GameObject::Create(String::Create("Teaser Button"));
        struct Case
        {
            const char* address;
            bool opens;
        };
        const Case cases[] = {{"", false}, {"javascript:alert(1)", false}, {"https://example.com/teaser", true}};
        for (const Case& c : cases)
        {
            // The last argument makes setenv overwrite, so each case replaces the address of the
            // one before.
            setenv("PELLMORA_TEASER_URL", c.address, 1);
            LogCapture log;
            title.StartCoroutine(title.ClickButton(title.buttonTeaser));
            const bool warned =
                log.Text().find("names no teaser video's address; nothing is opened") != std::string::npos;
            EXPECT_EQ(!c.opens, warned) << c.address;
            // A refused case must also open nothing, so it expects an empty address and hands
            // Opened a different wait from the case that opens.
            EXPECT_EQ(c.opens ? std::string(c.address) : std::string(),
                      opener.Opened(c.opens ? kBoundedWait : kStaysBlocked))
                << c.address;
        }
        EXPECT_FALSE(opener.LeftAPart());
        unsetenv("PELLMORA_TEASER_URL");
    });
}
}  // namespace
