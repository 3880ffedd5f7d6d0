// WebViewController: a web page shown inside the game, above a "Close"
// button, over the key window. Closing removes both, hides the status bar
// and resumes the player. Nothing in the game creates one; a native
// extension may.
//
// No web engine is part of this platform, so full HTML rendering is out of
// reach: the page is loaded for real (libcurl, TLS verified, so success and
// failure are real) and shown as a plain page view, the page's title and
// its text. A failed load shows an error page whose description is escaped
// as text, since it can carry words from the server or the URL.
#pragma once

#include <memory>
#include <string>

#include "Classes/Shell/Views/KeyWindow.h"

struct ViewFrame
{
    float x;
    float y;
    float width;
    float height;
};

// The web view: the HTML it holds and what the plain view shows of it.
class PlainPageView : public OverlayView
{
public:
    static constexpr ViewFrame kFrame = {0.0f, 16.0f, 320.0f, 432.0f};

    // Replaces the page, without a base URL.
    void LoadHTMLString(const std::string& html);

    const std::string& GetHTML() const { return m_HTML; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetText() const { return m_Text; }
    bool HasWhiteBackground() const { return true; }
    bool ScalesPageToFit() const { return true; }

private:
    std::string m_HTML;
    std::string m_Title;
    std::string m_Text;
};

class CloseButton : public OverlayView
{
public:
    static constexpr ViewFrame kFrame = {0.0f, 448.0f, 320.0f, 32.0f};
    static constexpr int kButtonType = 1;

    const char* GetTitle() const { return "Close"; }
};

class WebViewController
{
public:
    // The format of the page that replaces one that failed to load.
    static const char* const kErrorPageFormat;

    // Builds the two views; nothing is shown yet.
    WebViewController();
    // Removes both views and stops a load in progress.
    ~WebViewController();
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Shows the views with the status bar and starts loading the page; the
    // answer arrives through the main queue. A load in progress is dropped.
    void load(const char* url);
    // The close button: removes both views, hides the status bar, resumes the player.
    void action();

    virtual void webViewDidStartLoad() {}
    virtual void webViewDidFinishLoad() {}
    // Replaces the page with the error page.
    virtual void webViewDidFailLoadWithError(const std::string& localizedDescription);

    PlainPageView& webView() { return m_WebView; }
    CloseButton& closeButton() { return m_CloseButton; }

private:
    struct PageLoad;

    void StopLoad();

    PlainPageView m_WebView;
    CloseButton m_CloseButton;
    std::shared_ptr<PageLoad> m_Load;
};

// The error page for a description, the description escaped.
std::string MakeWebViewErrorPage(const std::string& localizedDescription);
