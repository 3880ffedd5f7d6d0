/*
 * Loads a page on a worker thread and shows its title and text in an overlay. A load runs from the
 * worker's fetch through a closure on the main queue to either the page or an error page. Both
 * threads share one PageLoad, which StopLoad cancels, joins and releases before a new load, on
 * closing and on destruction.
 */
#include "Classes/Shell/WebView/WebViewController.h"

#include <atomic>
#include <thread>

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/WebView/PlainPageText.h"
#include "Platform/Host/HostMainQueue.h"
#include "Platform/URLLoading/URLFetch.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Player/PlayerStartup.h"

const char* const WebViewController::kErrorPageFormat =
    "<html><center><font size=+5 color='red'>An error occurred:<br>%s</font></center></html>";

namespace
{
constexpr int kPlayerRunning = 0;
}

// A load in progress: the loading thread and what it shares with the main thread.
struct WebViewController::PageLoad
{
    std::atomic<bool> cancelled{false};
    // Main thread only; null once the controller dropped the load.
    WebViewController* owner = nullptr;
    std::thread thread;
};

void PlainPageView::LoadHTMLString(const std::string& html)
{
    m_HTML = html;
    const PlainPage page = PlainPageFromHTML(html);
    m_Title = page.title;
    m_Text = page.text;
}

std::string MakeWebViewErrorPage(const std::string& localizedDescription)
{
    return FormatString(WebViewController::kErrorPageFormat, EscapeHTML(localizedDescription).c_str());
}

WebViewController::WebViewController() = default;

WebViewController::~WebViewController()
{
    StopLoad();
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
}

// Blocks the caller until the worker returns. A finished load also needs this, because its thread
// stays joinable and destroying a joinable std::thread terminates the program.
void WebViewController::StopLoad()
{
    if (!m_Load)
        return;
    // Set before the join, since the fetch is handed this flag's address and the join waits for
    // it.
    m_Load->cancelled = true;
    m_Load->owner = nullptr;
    if (m_Load->thread.joinable())
        m_Load->thread.join();
    m_Load.reset();
}

void WebViewController::load(const char* url)
{
    AddToKeyWindow(&m_WebView);
    AddToKeyWindow(&m_CloseButton);
    SetStatusBarHidden(false);
    StopLoad();

    auto pageLoad = std::make_shared<PageLoad>();
    pageLoad->owner = this;
    m_Load = pageLoad;
    webViewDidStartLoad();
    URLRequest request;
    // Building a std::string from a null pointer is undefined, so null becomes an empty URL.
    request.url = url != nullptr ? url : "";
    // The thread keeps only a weak hold: the controller joins it before it goes.
    std::weak_ptr<PageLoad> weakLoad = pageLoad;
    // The raw flag pointer stays valid because StopLoad joins the thread before releasing the
    // PageLoad.
    pageLoad->thread = std::thread([request, weakLoad, cancelled = &pageLoad->cancelled] {
        URLFetchResult result = FetchURL(request, cancelled);
        PostToMainQueue([weakLoad, result = std::move(result)] {
            // Fails to lock if StopLoad ran after this closure was queued; otherwise keeps the
            // PageLoad alive even if a callback below stops the load.
            std::shared_ptr<PageLoad> load = weakLoad.lock();
            if (!load || load->cancelled || load->owner == nullptr)
                return;
            WebViewController* controller = load->owner;
            // A non-empty error alone decides failure; any data fetched with it is ignored.
            if (!result.error.empty())
            {
                controller->webViewDidFailLoadWithError(result.error);
                return;
            }
            controller->m_WebView.LoadHTMLString(result.data);
            controller->webViewDidFinishLoad();
        });
    });
}

void WebViewController::action()
{
    StopLoad();
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
    SetStatusBarHidden(true);
    // The recorded text spells out the 0 of kPlayerRunning, so the two must change together.
    RecordShellCall("SetPlayerPause(0)");
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::webViewDidFailLoadWithError(const std::string& localizedDescription)
{
    m_WebView.LoadHTMLString(MakeWebViewErrorPage(localizedDescription));
}
