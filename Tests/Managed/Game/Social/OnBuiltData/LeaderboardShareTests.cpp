// The leaderboard's share panel and invitations: the browser's share
// addresses as a recording opener receives them, the in-app post, an
// unknown button, and invitations held back during a tutorial or a request.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Game/Screens/ScreenTransitions.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UITexture.h"
#include "Platform/Host/URLOpener.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::LeaderboardManager;
using ostrac::Ref;
using ostrac::String;
using socialtest::ScriptedNetwork;

// Presses the leaderboard's share buttons against a script that takes the browser's place and a
// fixture that collects in-app posts, then loads the two social scenes to measure their layout.
// The fixture class puts settings, script and feed recorder in place before it builds the board; a
// scenario then acts on the board and reads the result from the script's file, the recorded feeds,
// the log or the board's own objects. The file is polled, since the script may write it after the
// press has returned. The plain tests at the end use no fixture class: they load a scene, run one
// frame and inspect the live objects.
const struct
{
    const char* variable;
    const char* value;
} kShareSettings[] = {
    {"PELLMORA_SOCIAL_PAGE_URL", "https://social.test/pellmora"},
    {"PELLMORA_SOCIAL_REDIRECT_URL", "https://maker.test/fb-redirect"},
    {"PELLMORA_MICROBLOG_PAGE_URL", "https://microblog.test/pellmora"},
    {"PELLMORA_MICROBLOG_SHARE_URL", "https://microblog.test/share"},
    {"PELLMORA_FEED_DIALOG_URL", "https://social.test/dialog/feed"},
    {"PELLMORA_SOCIAL_HOME_URL", "https://social.test/"},
    {"PELLMORA_SHARE_ICON_URL", "https://maker.test/Pellmora/icon/"},
    {"PELLMORA_SOCIAL_APP_ID", "app 7&x"},
};

class LeaderboardShare : public socialtest::SocialWorld
{
protected:
    LeaderboardShare()
    {
        // The last argument of 1 makes setenv replace a value that the environment already holds,
        // so the expected addresses don't depend on the machine.
        for (const auto& setting : kShareSettings)
            setenv(setting.variable, setting.value, 1);
        m_Opened = m_Documents / "opened.txt";
        m_Opener = m_Documents / "record-opened";
        // The script appends its first argument and a newline, so the file gains one line for each
        // opened address and earlier ones stay. The stream is a temporary that closes at the end
        // of this statement, which leaves the script complete on disk before anything can run it.
        std::ofstream(m_Opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_Opened.string() << "'\n";
        // A file made by ofstream has no execute permission, and without it the script could not
        // be started as a program.
        std::filesystem::permissions(m_Opener, std::filesystem::perms::owner_all);
        // The pointer leads into m_Opener, which outlives its use: the destructor's body withdraws
        // the opener before the members are destroyed.
        SetURLOpenerProgram(m_Opener.c_str());
        m_Feeds = ostrac::New<Facebook::FacebookFixture>();
        Facebook::FB::SetFixture(m_Feeds);
        // The board comes last, so that the settings, the opener and the feed recorder already
        // stand when it is built and runs its first frame.
        m_Board = MakeBoard();
        RunFrame();
    }
    ~LeaderboardShare()
    {
        // The feed fixture and the opener are set for the whole process, not for this object, so
        // both must be withdrawn before a later test runs.
        Facebook::FB::SetFixture(nullptr);
        SetURLOpenerProgram(nullptr);
        // This also removes a value that a scenario has put in place of a table entry, as the one
        // with the refused address does.
        for (const auto& setting : kShareSettings)
            unsetenv(setting.variable);
    }

    // The addresses the opener received, waiting up to a bound for `count`.
    std::string Opened(size_t count = 1) const
    {
        // When the time runs out, the text read so far is returned and not an error; the caller's
        // expectation then fails and can print it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        while (std::chrono::steady_clock::now() < end)
        {
            // Both streams are made anew on each pass. A file that is missing or empty puts the
            // string stream into a failed state, and reusing it would block later reads; here it
            // just gives an empty text and another pass.
            std::ifstream file(m_Opened);
            std::stringstream read;
            read << file.rdbuf();
            text = read.str();
            // Newlines are counted because the script ends each address with one: a line still
            // being written doesn't count. With a count of 3, two finished lines and half a third
            // give 2, so the loop goes on.
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return text;
    }
    // ClickShare receives an object and the scenarios vary only its name, so the name decides
    // which action they get.
    void Press(const char* name) { m_Board->ClickShare(Create(name)); }

    // Made by the script's first run, so a scenario can show that nothing was opened by finding no
    // such file.
    std::filesystem::path m_Opened;
    std::filesystem::path m_Opener;
    // The same object that is registered with FB, kept here so that scenarios can read the posts
    // made through it.
    Ref<Facebook::FacebookFixture> m_Feeds;
    Ref<LeaderboardManager> m_Board;
};

SOCIAL_STORES(LeaderboardShare);

SOCIAL_SCENARIO(LeaderboardShare, WithoutAConnectionTheShareOpensTheWebFeedDialogWithEveryValueEncoded)
{
    Press("ButtonFacebookShare");
    const std::string opened = Opened();
    // Position 0 means that the address begins with this text. The app id "app 7&x" is chosen to
    // need encoding: its blank becomes %20 and its ampersand %26, giving app%207%26x, where a raw
    // ampersand would have ended the parameter early. The picture is the icon address with
    // icon-256.jpg appended.
    EXPECT_EQ(0u, opened.find("https://social.test/dialog/feed?app_id=app%207%26x&link=https%3A%2F%2Fsocial.test"
                              "%2Fpellmora&picture=https%3A%2F%2Fmaker.test%2FPellmora%2Ficon%2Ficon-256.jpg&name="))
        << opened;
    // The newline in the searched text pins redirect_uri as the last parameter, with nothing after
    // its value.
    EXPECT_NE(std::string::npos, opened.find("&redirect_uri=https%3A%2F%2Fsocial.test%2F\n")) << opened;
    for (const char* key : {"&caption=", "&description="})
        EXPECT_NE(std::string::npos, opened.find(key)) << key;
    EXPECT_EQ(std::string::npos, opened.find(' ')) << "no blank reaches the address";
    EXPECT_TRUE(m_Feeds->feeds.empty());
}

SOCIAL_SCENARIO(LeaderboardShare, WithAConnectionTheShareIsAnInAppPost)
{
    // The preference is set after the board was built, so the choice between dialog and post must
    // be made at the press.
    MoxelEngine::PlayerPrefs::SetInt(String::Create("FacebookConnected"), 1);
    Press("ButtonFacebookShare");
    ASSERT_EQ(1u, m_Feeds->feeds.size());
    EXPECT_EQ("", m_Feeds->feeds[0].toId);
    // The link and picture of a post are plain addresses; only the dialog's address carries them
    // encoded.
    EXPECT_EQ("https://social.test/pellmora", m_Feeds->feeds[0].link);
    EXPECT_EQ("https://maker.test/Pellmora/icon/icon-256.jpg", m_Feeds->feeds[0].picture);
}

SOCIAL_SCENARIO(LeaderboardShare, ThePagesAndTheMicroblogShareOpenInTheBrowser)
{
    Press("ButtonFacebook");
    Press("ButtonTwitter");
    Press("ButtonTwitterShare");
    // Waits for three finished lines. The checks below search the whole text, so it doesn't matter
    // in which order the three runs of the script wrote.
    const std::string opened = Opened(3);
    EXPECT_NE(std::string::npos, opened.find("https://maker.test/fb-redirect\n")) << opened;
    EXPECT_NE(std::string::npos, opened.find("https://microblog.test/pellmora\n")) << opened;
    EXPECT_NE(std::string::npos, opened.find("https://microblog.test/share?text=")) << opened;
    EXPECT_NE(std::string::npos, opened.find("&hashtags=Pellmora\n")) << opened;
}

SOCIAL_SCENARIO(LeaderboardShare, AButtonOfAnotherNameDoesNothing)
{
    Press("ButtonShareAll");
    // Goes to the board directly, because Press would make an object; a missing button must be
    // ignored like an unknown one.
    m_Board->ClickShare(nullptr);
    // There is no event to wait for when nothing should happen, so the pause gives a wrongly
    // started script time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(m_Opened));
    EXPECT_TRUE(m_Feeds->feeds.empty());
}

SOCIAL_SCENARIO(LeaderboardShare, AnAddressThatIsNoWebAddressIsNotOpened)
{
    // Changed after the board was built, so the address has to be read at the press for the log
    // line to quote it.
    setenv("PELLMORA_MICROBLOG_PAGE_URL", "javascript:alert(1)", 1);
    Press("ButtonTwitter");
    EXPECT_TRUE(m_Log.Contains("ClickShare: the address 'javascript:alert(1)' is no web address"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(m_Opened));
}

SOCIAL_SCENARIO(LeaderboardShare, InvitationsWaitForTheTutorialAndTheRequest)
{
    // Each of the first two rows sets one condition alone, which shows that either is enough to
    // hold the invitation back. The last row has neither and must get through; standing last, it
    // also leaves the static isShowTutorial false.
    const struct
    {
        const char* name;
        bool tutorial;
        bool loading;
        int invitations;
    } cases[] = {{"tutorial", true, false, 0}, {"request", false, true, 0}, {"free", false, false, 1}};
    for (const auto& c : cases)
    {
        ScriptedNetwork::s_Invitations = 0;
        bookstore::TutorialManager::isShowTutorial = c.tutorial;
        m_Board->loading = c.loading;
        m_Board->InviteFriends();
        EXPECT_EQ(c.invitations, ScriptedNetwork::s_Invitations) << c.name;
    }
}

SOCIAL_SCENARIO(LeaderboardShare, ThePanelSlidesInOverTheBackdropAndOut)
{
    // Hidden first, so that finding it active afterwards can only be the work of ShowSocialBoard.
    m_Board->panelLoading[0]->SetActive(false);
    m_Board->panelShare->transform()->set_localPosition(MoxelEngine::Vector3(-6000.0f, 0.0f, 0.0f));
    m_Board->ShowSocialBoard();
    EXPECT_TRUE(m_Board->panelLoading[0]->activeSelf());
    RunFor(1.1);
    RunFrame();
    EXPECT_NEAR(0.0f, m_Board->panelShare->transform()->localPosition().x, 1.0f);
    m_Board->StartCoroutine(m_Board->HideSocialBoard());
    // The backdrop must be gone after 0.6 seconds, while the panel's place is checked only after
    // another 0.6.
    RunFor(0.6);
    EXPECT_FALSE(m_Board->panelLoading[0]->activeSelf());
    RunFor(0.6);
    RunFrame();
    EXPECT_NEAR(-6000.0f, m_Board->panelShare->transform()->localPosition().x, 1.0f);
}
}  // namespace

namespace
{
struct SceneRect
{
    float left, right, bottom, top;
};

// The sprite rectangle in world space of the object at the path under
// "UI Root (2D)" (shown or not): its transform's scale is the sprite's size
// about its middle.
SceneRect RectOf(const std::string& path)
{
    const Ref<MoxelEngine::GameObject> root = MoxelEngine::GameObject::Find(String::Create("UI Root (2D)"));
    const Ref<MoxelEngine::Transform> object = root ? root->transform()->Find(String::Create(path.c_str())) : nullptr;
    EXPECT_TRUE(object) << path;
    // A missing object has already failed the expectation above; the zero rectangle lets the
    // caller carry on without using a null transform.
    if (!object)
        return {};
    // For an unrotated object without a scaled parent, at (100, 0) with scale (200, 80), the
    // corners are (0, -40) and (200, 40). Two opposite corners are enough only while the sides
    // stay parallel to the axes.
    const MoxelEngine::Vector3 low = object->TransformPoint(MoxelEngine::Vector3(-0.5f, -0.5f, 0.0f));
    const MoxelEngine::Vector3 high = object->TransformPoint(MoxelEngine::Vector3(0.5f, 0.5f, 0.0f));
    // A mirrored object has a negative scale that swaps its corners, so they are sorted to keep
    // left at or below right and bottom at or below top.
    return {std::min(low.x, high.x), std::max(low.x, high.x), std::min(low.y, high.y), std::max(low.y, high.y)};
}

bool Overlap(const SceneRect& a, const SceneRect& b)
{
    // The comparisons are strict, so rectangles that only touch don't overlap: with 0 to 100
    // beside 100 to 200, the test 100 < 100 fails.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}
}  // namespace

// The opened curtains leave the corner buttons of both social scenes free.
TEST(SocialScenes, TheOpenedCurtainsCoverNoCornerButton)
{
    const struct
    {
        const char* scene;
        std::string panel;
        std::vector<const char*> buttons;
    } kScenes[] = {
        {"Leaderboard", "Board Panel/", {"Back Button", "Share Button", "Inbox Sign", "Previous Page", "Next Page"}},
        {"Inbox", "Inbox Panel/", {"Back Button", "Inbox/Previous Page", "Inbox/Next Page"}},
    };
    for (const auto& c : kScenes)
    {
        // A failed ASSERT inside the lambda returns from the lambda only, so the loop still goes
        // on to the next scene.
        socialtest::OnSocialData([&] {
            LoadSceneOperation* load = LoadSceneAsync(c.scene, -1, false, true);
            ASSERT_NE(nullptr, load);
            load->Release();
            AdvanceManualClock(1.0 / 50.0);
            PlayerLoop();
            // The curtains are put straight at their open places, without running the opening; the
            // right one takes the negated offset of the left.
            for (const auto& [curtain, x] : {std::pair{"Left Curtain", bookstore::kCurtainOpenX},
                                             std::pair{"Right Curtain", -bookstore::kCurtainOpenX}})
            {
                const Ref<MoxelEngine::GameObject> held = MoxelEngine::GameObject::Find(String::Create(curtain));
                ASSERT_TRUE(held) << c.scene << " " << curtain;
                held->transform()->set_localPosition(MoxelEngine::Vector3(x, 0.0f, 0.0f));
            }
            // Measured after the curtains were moved, since RectOf reads the transforms as they
            // are at the call and the cloths hang below the curtains.
            const SceneRect cloths[] = {RectOf(c.panel + "Curtains/Left Curtain/Left Curtain Cloth"),
                                        RectOf(c.panel + "Curtains/Right Curtain/Right Curtain Cloth")};
            for (const char* button : c.buttons)
            {
                for (const SceneRect& cloth : cloths)
                    EXPECT_FALSE(Overlap(RectOf(c.panel + button), cloth)) << c.scene << ": " << button;
            }
        });
    }
}

// The leaderboard's tabs are the scene's, and the faces the screen gives
// them for either board are sprites of their atlas.
TEST(SocialScenes, TheTabsFacesForEitherBoardAreInTheirAtlas)
{
    socialtest::OnSocialData([] {
        LoadSceneOperation* load = LoadSceneAsync("Leaderboard", -1, false, true);
        ASSERT_NE(nullptr, load);
        load->Release();
        AdvanceManualClock(1.0 / 50.0);
        PlayerLoop();
        const Ref<MoxelEngine::GameObject> holder = MoxelEngine::GameObject::Find(String::Create("BoardManager"));
        ASSERT_TRUE(holder);
        const Ref<LeaderboardManager> board = holder->GetComponent<LeaderboardManager>();
        ASSERT_TRUE(board);
        const struct
        {
            Ref<toolkit::UISprite> tab;
            const char* faces[2];
        } kTabs[] = {
            {board->topPlayerTab, {"world_button", "world_button_pash"}},
            {board->topFriendsTab, {"friend_button", "friend_button_push"}},
        };
        for (const auto& c : kTabs)
        {
            // The tab and its atlas are checked before the lookups, which would otherwise go
            // through a null reference.
            ASSERT_TRUE(c.tab && c.tab->atlas()) << c.faces[0];
            for (const char* face : c.faces)
                EXPECT_TRUE(c.tab->atlas()->GetSprite(String::Create(face))) << face;
        }
    });
}

// The rows' pictures are drawn with the alpha-clipped shader, which shows
// nothing outside a clipping panel: the panel that holds them clips, in
// both scenes, to a rectangle that holds every picture.
TEST(SocialScenes, TheRowPicturesLieInAClippingPanel)
{
    const struct
    {
        const char* scene;
        const char* manager;
    } kScenes[] = {{"Leaderboard", "BoardManager"}, {"Inbox", "InboxManager"}};
    for (const auto& c : kScenes)
    {
        socialtest::OnSocialData([&] {
            LoadSceneOperation* load = LoadSceneAsync(c.scene, -1, false, true);
            ASSERT_NE(nullptr, load);
            load->Release();
            AdvanceManualClock(1.0 / 50.0);
            PlayerLoop();
            const Ref<MoxelEngine::GameObject> holder = MoxelEngine::GameObject::Find(String::Create(c.manager));
            ASSERT_TRUE(holder) << c.scene;
            // Asked for by the type that both managers share, so one body serves both scenes.
            const Ref<bookstore::SocialScreen> screen = holder->GetComponent<bookstore::SocialScreen>();
            ASSERT_TRUE(screen && screen->profilePic &&
                        screen->profilePic.Length() == bookstore::SocialScreen::kRowsPerPage)
                << c.scene;
            for (int32_t row = 0; row < screen->profilePic.Length(); ++row)
            {
                const Ref<toolkit::UITexture> picture = screen->profilePic[row];
                ASSERT_TRUE(picture) << c.scene << " row " << row;
                const Ref<toolkit::UIPanel> panel = toolkit::UIPanel::Find(picture->transform(), false);
                ASSERT_TRUE(panel) << c.scene << " row " << row;
                EXPECT_EQ(toolkit::UIDrawCall::Clipping::AlphaClip, panel->clipping()) << c.scene << " row " << row;
                // The clip range is given in the panel's own space, so the picture's world
                // position is converted into it first.
                const MoxelEngine::Vector3 at =
                    panel->transform()->InverseTransformPoint(picture->transform()->position());
                const MoxelEngine::Vector4 range = panel->clipRange();
                // x and y of the range are its middle, z and w its full width and height. A range
                // of (0, -20, 600, 400) admits x from -300 to 300 and y from -220 to 180.
                EXPECT_LE(std::abs(at.x - range.x), range.z / 2) << c.scene << " row " << row;
                EXPECT_LE(std::abs(at.y - range.y), range.w / 2) << c.scene << " row " << row;
            }
        });
    }
}
