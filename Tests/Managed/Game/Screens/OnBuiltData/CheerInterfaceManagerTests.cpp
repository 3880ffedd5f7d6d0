// The news panel on the built data, asking a news service on 127.0.0.1:
// the title drops the "Cheer" prefab under its UI root, the panel asks for
// the news and shows the item's text alone or with its picture; answers
// that cannot be shown and pictures too large leave nothing on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Game/Screens/CheerInterfaceManager.h"
#include "Managed/Game/Screens/TitleManager.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/RecordingURLOpener.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using bookstore::CheerInterfaceManager;
using bookstore::TitleManager;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

using NewsPanel = StartupTest;

constexpr char kNewsPath[] = "/appnews/?app_id=pellmora.bookstore";
// A PNG of one pixel.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34"
    "\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);
// Where an answer names the server's own address.
constexpr char kServerMark[] = "SERVER";

Ref<GameObject> Find(const char* name) { return GameObject::Find(String::Create(name)); }

// Frames on the manual clock until the condition holds or a bound of
// frames passed; the downloads finish on threads of their own meanwhile.
bool RunUntil(const std::function<bool()>& condition)
{
    for (int frame = 0; frame < 600; ++frame)
    {
        if (condition())
            return true;
        AdvanceManualClock(1.0 / 30.0);
        PlayerLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

void RunFrames(int frames)
{
    RunUntil([&frames] { return frames-- <= 0; });
}

// The engine started on the built data with a title screen under a UI
// root, the news service's address pointing at the server, and the body
// run once the title asked for the panel.
template <class Body>
void WithPanelIn(const char* mode, std::string answer, Body body)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LoopbackHTTPServer server;
        if (const size_t mark = answer.find(kServerMark); mark != std::string::npos)
            answer.replace(mark, std::strlen(kServerMark), server.URL(""));
        server.SetPage(kNewsPath, LoopbackHTTPServer::Page(200, "application/json", answer));
        server.SetPage("/picture.png", LoopbackHTTPServer::Page(200, "image/png", kPicture));
        server.SetPage("/huge.png", LoopbackHTTPServer::Page(200, "image/png", std::string(10 << 20, '\x7f')));
        setenv(CheerInterfaceManager::kNewsServerVariable, server.URL("").c_str(), 1);
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        {
            const Ref<GameObject> root = GameObject::Create(String::Create("UI Root (2D)"));
            const Ref<GameObject> holder = GameObject::Create(String::Create("Panels"));
            holder->transform()->set_parent(root->transform().Get());
            Ref<TitleManager> title = root->AddComponent<TitleManager>();
            LogCapture log;
            title->ShowCheer(String::Create(mode));
            ASSERT_TRUE(Find("Cheer")) << "the prefab under the root's first child";
            body(server, log);
        }
        StopEngine();
    });
}

template <class Body>
void WithNewsFrom(std::string answer, Body body)
{
    WithPanelIn("News", std::move(answer), body);
}

std::string LabelText(const char* name)
{
    const Ref<GameObject> object = Find(name);
    const Ref<toolkit::UILabel> label = object ? object->GetComponent<toolkit::UILabel>() : nullptr;
    return label ? ostrac::Utf8(label->text()) : "<no active label>";
}

bool Logged(const LogCapture& log, const std::string& start)
{
    for (const std::string& message : log.Messages())
        if (message.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST_F(NewsPanel, AnAnswerWithUrlAndMessageShowsTheMessageAlone)
{
    WithNewsFrom(R"j({"url":"http://news.test/shelves","message":"New shelves!"})j",
                 [](LoopbackHTTPServer& server, LogCapture&) {
                     EXPECT_FALSE(Find("Cheer Message")) << "hidden while the request runs";
                     ASSERT_TRUE(RunUntil([] { return Find("Cheer Message").Get() != nullptr; }));
                     EXPECT_EQ("New shelves!", LabelText("Cheer Message"));
                     // The prefab's own copies of the font and atlas, without which nothing is drawn.
                     EXPECT_TRUE(Find("Cheer Message")->GetComponent<toolkit::UILabel>()->font());
                     EXPECT_TRUE(Find("Cheer Background")->GetComponent<toolkit::UISprite>()->atlas());
                     EXPECT_FALSE(Find("Cheer Picture Caption"));
                     EXPECT_FALSE(Find("Cheer Picture"));
                     EXPECT_FALSE(Find("Cheer Picture Frame"));
                     EXPECT_TRUE(Find("Cheer Yes Button"));
                     ASSERT_EQ(1u, server.ReceivedRequests().size());
                     EXPECT_EQ(kNewsPath, server.ReceivedRequests()[0].path);
                 });
}

// The picture is refused past 4 MiB, before it is decoded.
TEST_F(NewsPanel, TheCaptionShowsAtOnceAndThePictureWhenItArrivesUnlessItIsTooLarge)
{
    const std::pair<const char*, bool> cases[] = {{"/picture.png", true}, {"/huge.png", false}};
    for (const auto& [path, shown] : cases)
    {
        const std::string answer =
            std::string(R"j({"url":"http://news.test","message":"Look","image":"SERVER)j") + path + "\"}";
        WithNewsFrom(answer, [path, shown](LoopbackHTTPServer& server, LogCapture& log) {
            ASSERT_TRUE(RunUntil([] { return Find("Cheer Picture Caption").Get() != nullptr; })) << path;
            EXPECT_EQ("Look", LabelText("Cheer Picture Caption")) << path;
            EXPECT_FALSE(Find("Cheer Message")) << path;
            const Ref<GameObject> picture = Find("Cheer Picture");
            ASSERT_TRUE(picture) << path;
            const Ref<toolkit::UITexture> texture = picture->GetComponent<toolkit::UITexture>();
            EXPECT_FALSE(texture->mainTexture()) << path << ": not before the picture arrives";
            ASSERT_TRUE(RunUntil([&server] { return server.RequestCount() >= 2; })) << path;
            RunFrames(60);
            EXPECT_EQ(shown, texture->mainTexture().Get() != nullptr) << path;
            EXPECT_EQ(!shown, Logged(log, "News: the picture is larger than 4 MiB")) << path;
        });
    }
}

TEST_F(NewsPanel, AnswersThatCannotBeShownLeaveNothingOnScreen)
{
    for (const char* answer : {R"j(["url","message"])j", R"j({"message":"no link"})j"})
    {
        WithNewsFrom(answer, [answer](LoopbackHTTPServer& server, LogCapture& log) {
            ASSERT_TRUE(RunUntil([&server] { return server.RequestCount() > 0; })) << answer;
            RunFrames(60);
            EXPECT_FALSE(Find("Cheer Panel")) << answer;
            EXPECT_FALSE(Find("Cheer Message")) << answer;
            EXPECT_TRUE(Logged(log, "News: ")) << answer;
        });
    }
}
// The prompts' yes button: the review writes its preference and the social
// prompt tells the UI root; either panel then goes, its root staying.
TEST_F(NewsPanel, ThePromptsYesButtonActsByModeAndEndsThePanel)
{
    const std::pair<const char*, const char*> cases[] = {{"Review", "Go to review site"},
                                                         {"Social", "Go to social screen"}};
    for (const auto& [mode, logLine] : cases)
    {
        WithPanelIn(mode, "", [mode, logLine](LoopbackHTTPServer& server, LogCapture& log) {
            RunFrames(2);
            EXPECT_TRUE(Find("Cheer Message")) << mode;
            EXPECT_FALSE(Find("Cheer Picture")) << mode;
            const Ref<GameObject> panel = Find("Cheer Panel");
            ASSERT_TRUE(panel) << mode;
            panel->GetComponent<CheerInterfaceManager>()->ClickYes();
            EXPECT_TRUE(Logged(log, logLine)) << mode;
            EXPECT_EQ(std::string(mode) == "Review" ? 1 : 0,
                      MoxelEngine::PlayerPrefs::GetInt(String::Create("GameReviewed"), 0))
                << mode;
            RunFrames(2);
            EXPECT_FALSE(Find("Cheer Panel")) << mode;
            EXPECT_TRUE(Find("Cheer")) << mode;
            EXPECT_EQ(0, server.RequestCount()) << mode << ": a prompt asks no news";
        });
    }
}
// With a store page configured, the review prompt's yes marks the game
// reviewed in the same call that hands the page to the URL opener.
TEST_F(NewsPanel, TheReviewsYesMarksTheGameReviewedAndOpensTheConfiguredStorePage)
{
    WithPanelIn("Review", "", [](LoopbackHTTPServer&, LogCapture& log) {
        constexpr char kPage[] = "https://example.com/review";
        setenv("PELLMORA_STORE_REVIEW_URL", kPage, 1);
        const RecordingURLOpener opener("cheer-review");
        RunFrames(2);
        const Ref<GameObject> panel = Find("Cheer Panel");
        ASSERT_TRUE(panel);
        panel->GetComponent<CheerInterfaceManager>()->ClickYes();
        EXPECT_EQ(1, MoxelEngine::PlayerPrefs::GetInt(String::Create("GameReviewed"), 0));
        EXPECT_EQ(kPage, opener.Opened(kBoundedWait));
        EXPECT_FALSE(Logged(log, "CheerInterfaceManager: this build names no store review page"));
        unsetenv("PELLMORA_STORE_REVIEW_URL");
    });
}
}  // namespace
