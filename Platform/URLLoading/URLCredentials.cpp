#include "Platform/URLLoading/URLCredentials.h"

#include <curl/curl.h>

#include <memory>

namespace
{
struct URLHandleDeleter
{
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using URLHandle = std::unique_ptr<CURLU, URLHandleDeleter>;

// Parsed with libcurl's own URL parser, so the split agrees with what the
// transfer will request. Schemes other than the web's parse too; the
// transfer refuses them later.
URLHandle Parse(const std::string& url)
{
    URLHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return nullptr;
    return handle;
}

std::string Part(CURLU* handle, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr)
        return "";
    std::string result(text);
    curl_free(text);
    return result;
}

std::string Rebuilt(CURLU* handle)
{
    char* text = nullptr;
    if (curl_url_get(handle, CURLUPART_URL, &text, 0) != CURLUE_OK || text == nullptr)
        return "";
    std::string result(text);
    curl_free(text);
    return result;
}

bool IsLoopbackHost(const std::string& host)
{
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}
}  // namespace

URLWithoutCredentials SplitURLCredentials(const std::string& url)
{
    URLWithoutCredentials result{url, "", ""};
    URLHandle handle = Parse(url);
    if (!handle)
        return result;
    result.user = Part(handle.get(), CURLUPART_USER, CURLU_URLDECODE);
    if (result.user.empty())
        return result;
    result.password = Part(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
    result.url = Rebuilt(handle.get());
    return result;
}

bool MayCarryCredentials(const std::string& url)
{
    URLHandle handle = Parse(url);
    if (!handle)
        return false;
    return Part(handle.get(), CURLUPART_SCHEME) == "https" || IsLoopbackHost(Part(handle.get(), CURLUPART_HOST));
}

std::string URLForLog(const std::string& url)
{
    URLHandle handle = Parse(url);
    if (!handle)
        return "<unreadable URL>";
    for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
        curl_url_set(handle.get(), part, nullptr, 0);
    return Rebuilt(handle.get());
}
