// The news service's answer as the news panel reads it. The answer comes
// from the network: it goes through the JSON reader's length and depth
// limits and must be an object whose "url" and "message" are text; the
// link and the picture are kept only as http or https addresses.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
struct NewsItem
{
    Ref<String> message;
    // Null when the answer's link is no web address: no link is offered.
    Ref<String> targetURL;
    // Null without a picture, or when its address is no web address.
    Ref<String> imageURL;
    // The answer carries "code", which delays the panel by a frame.
    bool hasCode = false;
};

// False, with one warning, for an answer that is not an object with "url"
// and "message" as text. An unusable link or picture address is dropped
// with a warning of its own and the item kept.
bool ReadNewsAnswer(const Ref<String>& answer, NewsItem& item);

// An "http://" or "https://" address (scheme in any case) with a host part.
bool IsWebAddress(const Ref<String>& address);
}  // namespace bookstore
