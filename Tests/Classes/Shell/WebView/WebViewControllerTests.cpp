// The in-game web view against a loopback server: a page shown as title and
// text, a failed load showing the escaped error page, and closing (also
// during a load) removing both views and resuming the player.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Classes/Shell/WebView/PlainPageText.h"
#include "Classes/Shell/WebView/WebViewController.h"
#include "Platform/Host/HostMainQueue.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
// Counts the answers a load gives, so a test can wait for one and tell a finish from a failure.
// The failure override also calls the base class, because the failure test goes on to read the
// error page from the web view.
class RecordingWebView : public WebViewController
{
public:
    void webViewDidFinishLoad() override { ++finished; }
    void webViewDidFailLoadWithError(const std::string& description) override
    {
        ++failed;
        WebViewController::webViewDidFailLoadWithError(description);
    }
    int finished = 0;
    int failed = 0;
};

// Drains the main queue until the load has answered or the bound passed.
bool WaitForAnswer(const RecordingWebView& view)
{
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    // Either counter ends the wait, so a failed load returns as promptly as a finished one.
    while (view.finished + view.failed == 0 && std::chrono::steady_clock::now() < deadline)
    {
        // Answers arrive through the main queue, so the counters stay at zero unless this thread
        // drains it.
        DrainMainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reads the counters again, not the clock: an answer taken in the last drain counts even if
    // the deadline has passed by then.
    return view.finished + view.failed != 0;
}

// The order matters, since the vector is compared element by element with the window's overlays,
// lowest first.
std::vector<OverlayView*> Shown(WebViewController& controller)
{
    return {&controller.webView(), &controller.closeButton()};
}

// Expected to read as "Books", a line break, then "Three <new> titles": runs of spaces and the
// line feed shrink to one space, entities are decoded, and the style, the script (with the
// paragraph inside its string) and the comment add nothing.
const std::string kShopPage =
    "<html><head><title>The &amp; Shop</title><style>p{}</style></head><body><h1>Books</h1>"
    "<p>Three   &lt;new&gt;\n titles</p><script>var x = '<p>hidden</p>';</script><!-- note --></body></html>";
}  // namespace

TEST(WebViewController, BuildsItsTwoViewsWithoutShowingThem)
{
    WebViewController controller;
    EXPECT_FALSE(controller.webView().HasSuperview());
    EXPECT_FALSE(controller.closeButton().HasSuperview());
    EXPECT_STREQ("Close", controller.closeButton().GetTitle());
    EXPECT_EQ(432.0f, PlainPageView::kFrame.height);
    EXPECT_EQ(448.0f, CloseButton::kFrame.y);
}

TEST(WebViewController, AServedPageIsShownAsItsTitleAndText)
{
    ClearMainQueue();
    LoopbackHTTPServer server;
    server.SetPage("/shop", {200, "text/html", kShopPage, false});
    // Starts from the hidden state, so that finding the bar visible later can only be the load's
    // doing.
    SetStatusBarHidden(true);
    RecordingWebView controller;
    controller.load(server.URL("/shop").c_str());
    // Checked before the queue is first drained: load itself puts up both views, without waiting
    // for the server's answer.
    EXPECT_EQ(Shown(controller), GetKeyWindowOverlays()) << "the page, then the button above it";
    EXPECT_FALSE(IsStatusBarHidden());
    ASSERT_TRUE(WaitForAnswer(controller));
    EXPECT_EQ(1, controller.finished);
    EXPECT_EQ("The & Shop", controller.webView().GetTitle());
    EXPECT_EQ("Books\nThree <new> titles", controller.webView().GetText());
}

TEST(WebViewController, AFailedLoadShowsTheErrorPageAndCloseStillWorks)
{
    ClearMainQueue();
    ShellRecording recording;
    std::string closedURL;
    {
        // Lives only long enough to give out a loopback address; after the block nothing answers
        // there and the load must fail.
        LoopbackHTTPServer gone;
        closedURL = gone.URL("/<b>bold</b>");
    }
    RecordingWebView controller;
    controller.load(closedURL.c_str());
    ASSERT_TRUE(WaitForAnswer(controller));
    EXPECT_EQ(1, controller.failed);
    // A find result of 0 means the page begins with this text, not merely that it contains it.
    EXPECT_EQ(0u, controller.webView().GetHTML().find("<html><center><font size=+5 color='red'>An error occurred:<br>")
                      ) << controller.webView().GetHTML();
    EXPECT_EQ(0u, controller.webView().GetText().find("An error occurred:\n"));

    controller.action();
    EXPECT_TRUE(GetKeyWindowOverlays().empty());
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(1, CountCalls(RecordedShellCalls(), "SetPlayerPause(0)"));
}

TEST(WebViewController, AnErrorDescriptionStaysTextInTheErrorPage)
{
    // Holds all five characters that HTML escapes: both angle brackets, the ampersand and both
    // kinds of quote.
    const std::string description = "<script>alert('x')</script> & \"<img src=y>\"";
    const std::string page = MakeWebViewErrorPage(description);
    EXPECT_EQ(std::string::npos, page.find("<script>"));
    EXPECT_EQ(std::string::npos, page.find("<img"));
    EXPECT_NE(std::string::npos, page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;"));
    // The round trip: escaping and then reading the page back must give the description unchanged,
    // with the br tag as the line feed before it.
    EXPECT_EQ("An error occurred:\n" + description, PlainPageFromHTML(page).text) << "shown as the text it was";
}

TEST(WebViewController, ClosingDuringALoadRemovesBothViewsAndResumesThePlayer)
{
    ClearMainQueue();
    ShellRecording recording;
    LoopbackHTTPServer server;
    // The last field makes the server hold its answer until Release.
    server.SetPage("/slow", {200, "text/html", kShopPage, true});
    RecordingWebView controller;
    controller.load(server.URL("/slow").c_str());
    // Ensures the request has reached the server, so the close below falls in the middle of the
    // load and not before it.
    ASSERT_TRUE(server.WaitForHeldRequest());

    controller.action();
    EXPECT_TRUE(GetKeyWindowOverlays().empty());
    EXPECT_FALSE(controller.webView().HasSuperview());
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(1, CountCalls(RecordedShellCalls(), "SetPlayerPause(0)"));

    server.Release();
    // Gives an answer queued after the close its chance to run; without this drain the zero counts
    // below would prove little.
    DrainMainQueue();
    EXPECT_EQ(0, controller.finished + controller.failed) << "a closed view takes no late answer";
    EXPECT_EQ("", controller.webView().GetHTML());
}

TEST(WebViewController, ReleasingTheControllerRemovesItsViews)
{
    {
        // Leaves scope without action being called, so the destructor alone has to take the views
        // down.
        WebViewController controller;
        controller.load("gopher://127.0.0.1/");
        EXPECT_EQ(2u, GetKeyWindowOverlays().size());
    }
    EXPECT_TRUE(GetKeyWindowOverlays().empty());
    // Drops whatever the load queued, so that it cannot run in a later test once this controller
    // is gone.
    ClearMainQueue();
}
