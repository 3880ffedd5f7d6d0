// The leaderboard's share panel: sliding it in and out, its four share
// buttons (the game's page and a post on the social network, the game's
// page and a share on the microblog) and invitations. Text-table entries
// are percent-encoded into the addresses, and an address is opened only
// once it is checked to be a web address.
#include <string>
#include <utility>
#include <vector>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/TutorialManager.h"
#include "Managed/Game/Social/LeaderboardManager.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"

namespace bookstore
{
namespace
{
// The slide lasts twice as long as the wait before the backdrop goes, so on hiding the backdrop
// disappears when half the slide's time has passed.
constexpr float kSharePanelSeconds = 1.0f;
constexpr float kShareBackdropDelay = 0.5f;
const Vector3 kSharePanelShown(0.0f, 0.0f, 0.0f);
// Only x differs between the two rest places, so the panel travels sideways along one line and
// comes back to exactly where it started.
const Vector3 kSharePanelHidden(-6000.0f, 0.0f, 0.0f);

// The result is UTF-8, the byte form that PercentEncoded works on.
std::string ShareText(const char* key) { return ostrac::Utf8(TextManager::GetText(Str(key))); }

// The file name is joined straight to the folder, so the setting has to bring its own closing
// slash. An empty setting leaves just "icon-256.jpg", which is no full address.
std::string ShareIcon() { return SocialSetting(SocialAddress::ShareIconFolder) + "icon-256.jpg"; }

// Showing eases out and hiding eases in, so the panel is slow near its shown place and fast near
// its hidden one.
void SlideSharePanel(const Ref<GameObject>& panel, const Vector3& to, toolkit::UITweener::Method method)
{
    if (!Object::Exists(panel.Get()))
        return;
    // The easing is set on the tween that Begin hands back, and only if there is one.
    if (const Ref<toolkit::TweenPosition> tween = toolkit::TweenPosition::Begin(panel.Get(), kSharePanelSeconds, to))
        tween->method = method;
}

// The first loading panel doubles as the backdrop behind the share panel, so both uses switch the
// same object. A null or empty array gives an empty reference instead of an index out of range.
Ref<GameObject> ShareBackdrop(const ostrac::Array<Ref<GameObject>>& loadingPanels)
{
    return loadingPanels && loadingPanels.Length() > 0 ? loadingPanels[0] : Ref<GameObject>();
}
}  // namespace

void LeaderboardManager::ShowSocialBoard()
{
    PlayEffect(slideSound);
    ActivateRecursively(ShareBackdrop(panelLoading), true);
    SlideSharePanel(panelShare, kSharePanelShown, toolkit::UITweener::Method::EaseOut);
}

// A coroutine: the slide starts, then the wait hands control back, and the backdrop is switched
// off on resuming. The iterator has to be run as a coroutine, since a plain call does not carry it
// past the wait.
ostrac::Enumerator LeaderboardManager::HideSocialBoard()
{
    SlideSharePanel(panelShare, kSharePanelHidden, toolkit::UITweener::Method::EaseIn);
    co_yield WaitForSeconds::Create(kShareBackdropDelay);
    ActivateRecursively(ShareBackdrop(panelLoading), false);
}

// The action is picked by the name of the button's scene object, so renaming one of the four
// buttons cuts it off from its branch. A name that matches none does nothing.
void LeaderboardManager::ClickShare(const Ref<GameObject>& button)
{
    if (!button)
        return;
    const Ref<String> name = button->name();
    if (name->Equals("ButtonFacebook"))
        OpenCheckedAddress(SocialSetting(SocialAddress::GamePageRedirect), "ClickShare");
    else if (name->Equals("ButtonFacebookShare"))
    {
        // Only the key's presence counts, not its value: a stored 0 still takes the in-game post.
        // Without the key the same post goes through the browser.
        if (!PlayerPrefs::HasKey(Str("FacebookConnected")))
        {
            RedirectShareFacebook();
            return;
        }
        const Ref<String> none = Str("");
        // Page, name, caption, description and icon are the same five pieces RedirectShareFacebook
        // sends, so a change to one belongs in the other too.
        Facebook::FB::Feed(none, Str(SocialSetting(SocialAddress::GamePage)), Str(ShareText("FB_LinkName")),
                           Str(ShareText("FB_Caption")), Str(ShareText("FB_Description")), Str(ShareIcon()), none, none,
                           none, none, nullptr);
    }
    else if (name->Equals("ButtonTwitter"))
        OpenCheckedAddress(SocialSetting(SocialAddress::MicroblogPage), "ClickShare");
    else if (name->Equals("ButtonTwitterShare"))
        OpenCheckedAddress(AddressWithQuery(SocialSetting(SocialAddress::MicroblogShare),
                                            {{"text", ShareText("Twitter_Share")}, {"hashtags", "Pellmora"}}),
                           "ClickShare");
}

void LeaderboardManager::RedirectShareFacebook()
{
    const std::vector<std::pair<std::string, std::string>> query = {
        {"app_id", SocialSetting(SocialAddress::ApplicationId)},
        {"link", SocialSetting(SocialAddress::GamePage)},
        {"picture", ShareIcon()},
        {"name", ShareText("FB_LinkName")},
        {"caption", ShareText("FB_Caption")},
        {"description", ShareText("FB_Description")},
        {"redirect_uri", SocialSetting(SocialAddress::SocialHome)},
    };
    OpenCheckedAddress(AddressWithQuery(SocialSetting(SocialAddress::FeedDialog), query), "RedirectShareFacebook");
}

void LeaderboardManager::InviteFriends()
{
    // An invitation is ignored while a request is under way or the tutorial is showing.
    if (loading || TutorialManager::isShowTutorial)
        return;
    Debug::Log("Inviting");
    SocialManager::Invite();
}
}  // namespace bookstore
