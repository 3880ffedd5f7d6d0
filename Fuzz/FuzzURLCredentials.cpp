// Fuzz target: the URL credential helpers on any text. A rebuilt URL never
// holds a user or password, a log line never shows user, password, query
// or fragment, and credentials may travel over anything but https only to
// an address that is this machine, judged here by inet_pton rather than by
// the helper's own rules. The selector picks a prefix, so mutations reach
// the host and user information rules.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

#include "Fuzz/FuzzHarness.h"
#include "Platform/URLLoading/URLCredentials.h"

namespace
{
constexpr const char* kURLCredentialsPrefixes[] = {
    "", "http://", "https://", "http://user:s3cret@", "http://127.", "http://[::"};

struct ParsedURL
{
    CURLU* handle = curl_url();
    bool ok = false;
    explicit ParsedURL(const std::string& url)
    {
        ok = handle != nullptr &&
             curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    }
    ~ParsedURL() { curl_url_cleanup(handle); }
    ParsedURL(const ParsedURL&) = delete;
    ParsedURL& operator=(const ParsedURL&) = delete;

    bool Has(CURLUPart part) const
    {
        char* text = nullptr;
        const bool has = curl_url_get(handle, part, &text, 0) == CURLUE_OK && text != nullptr;
        curl_free(text);
        return has;
    }
    std::string Get(CURLUPart part) const
    {
        char* text = nullptr;
        if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || text == nullptr)
            return "";
        std::string result(text);
        curl_free(text);
        return result;
    }
};

bool AddressIsThisMachine(std::string host)
{
    if (strcasecmp(host.c_str(), "localhost") == 0)
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof(v6)) == 0;
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string url = kURLCredentialsPrefixes[input.selector % std::size(kURLCredentialsPrefixes)];
    url.append(reinterpret_cast<const char*>(input.bytes), input.size);
    if (url.find('\0') != std::string::npos)
        return;

    const URLWithoutCredentials split = SplitURLCredentials(url);
    const ParsedURL rebuilt(split.url);
    if (rebuilt.ok)
        FuzzCheck(!rebuilt.Has(CURLUPART_USER) && !rebuilt.Has(CURLUPART_PASSWORD));

    const std::string logged = URLForLog(url);
    const ParsedURL forLog(logged);
    FuzzCheck(logged == "<unreadable URL>" || forLog.ok);
    if (forLog.ok)
        for (CURLUPart part :
             {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
            FuzzCheck(!forLog.Has(part));

    if (MayCarryCredentials(url))
    {
        const ParsedURL parsed(url);
        FuzzCheck(parsed.ok);
        FuzzCheck(parsed.Get(CURLUPART_SCHEME) == "https" || AddressIsThisMachine(parsed.Get(CURLUPART_HOST)));
    }
}
