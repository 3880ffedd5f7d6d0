// The outside addresses the social screens open or ask: each a setting of
// the bundle (an environment variable overrides it), and how an address is
// put together from them and from text-table entries: values are
// percent-encoded, and an address is opened only when it is a web address.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
enum class SocialAddress : int32_t
{
    GamePage = 0,  // the game's page on the social network
    GamePageRedirect,  // the maker's redirect page to it
    MicroblogPage,  // the maker's microblog account
    MicroblogShare,  // the microblog's share address
    FeedDialog,  // the social network's web feed dialog
    SocialHome,  // the social network's home page
    ShareIconFolder,  // the folder of the share icons, ending in "/"
    Graph,  // the social network's public graph
    ApplicationId,  // the game's application id on the social network
    Count
};

// The setting's value; empty when the bundle names none.
std::string SocialSetting(SocialAddress which);

// RFC 3986 percent-encoding of UTF-8 text: unreserved characters stay, every
// other byte becomes "%XX".
std::string PercentEncoded(std::string_view text);

// base + "?" + key=encoded value pairs joined by "&", in the order given.
std::string AddressWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query);

// Opens the address in the system browser when it is an http or https
// address without blanks or control characters; otherwise logs what was
// refused, naming `purpose`, and opens nothing. Returns whether it opened.
bool OpenCheckedAddress(const std::string& address, const char* purpose);
}  // namespace bookstore
