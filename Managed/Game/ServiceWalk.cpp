/*
 * With local services enabled, Start applies their fixtures, selects the private network and logs
 * in, then shows a video ad. The results come back through the two callbacks, which only write to
 * the log.
 */
#include "Managed/Game/ServiceWalk.h"

#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Framework/Ad.h"
#include "Managed/Framework/LocalServices.h"
#include "Managed/Framework/Social.h"

namespace bookstore
{
namespace
{
void Log(const std::string& text) { MoxelEngine::Debug::Log(ostrac::String::Create(text.c_str()).Get()); }

void OnLogin(bool succeeded) { Log(succeeded ? "The player is logged in" : "The login failed"); }

void OnVideoClosed(bool finished)
{
    Log(finished ? "Ad walk: the video was watched to its end" : "Ad walk: the video ended early");
}
}  // namespace

void ServiceWalk::Start()
{
    if (!Tollfen::LocalServices::isEnabled())
        return;
    Tollfen::LocalServices::ApplyFixtures();
    Tollfen::Social::SelectNetwork(Tollfen::SocialNetwork::Private);
    Tollfen::Social::Login(Tollfen::SocialSuccessCallback::Create(&OnLogin).Get());
    // Added before Show, so the handler is in place when this video closes.
    Tollfen::Ad::add_OnVideoClosed(Tollfen::VideoClosedHandler::Create(&OnVideoClosed).Get());
    // The answer only goes to the log; Show is called either way.
    const bool ready = Tollfen::Ad::Ready(Tollfen::Format::VIDEO);
    Log(std::string("Ad walk: a rewarded video is ") + (ready ? "ready" : "not ready"));
    Tollfen::Ad::Show(Tollfen::Format::VIDEO);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ServiceWalk, MoxelEngine::MonoBehaviour) {}
