/*
 * Splits, judges and shortens URLs through libcurl's URL handle: a URL is parsed, parts are read
 * or cleared, and where a URL goes back libcurl rebuilds it. When parsing fails,
 * SplitURLCredentials returns its input, MayCarryCredentials says no and URLForLog gives a
 * placeholder. IsLoopbackHost works on the bare host text alone.
 */
#include "Platform/URLLoading/URLCredentials.h"

#include <curl/curl.h>

#include <cctype>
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

// Copies one part out and frees libcurl's string, which belongs to the caller. A missing part and
// an empty one both give "", so HasPart is needed to tell them apart.
std::string Part(CURLU* handle, CURLUPart part, unsigned int flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr)
        return "";
    std::string result(text);
    curl_free(text);
    return result;
}

bool HasPart(CURLU* handle, CURLUPart part)
{
    char* text = nullptr;
    const bool has = curl_url_get(handle, part, &text, 0) == CURLUE_OK && text != nullptr;
    // curl_free accepts null, so a missing part needs no branch.
    curl_free(text);
    return has;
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

// A decimal octet as written in a dotted quad: 1 to 3 digits, no leading
// zero (which inet_aton would read as octal), at most 255.
bool IsDecimalOctet(std::string_view text)
{
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0'))
        return false;
    int value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        // Three digits at most reach this, so the value stays within 999 and cannot overflow.
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

bool IsLoopbackIPv4(std::string_view host)
{
    constexpr std::string_view kLoopbackNet = "127.";
    if (host.substr(0, kLoopbackNet.size()) != kLoopbackNet)
        return false;
    host.remove_prefix(kLoopbackNet.size());
    for (int octet = 0; octet < 3; ++octet)
    {
        const size_t dot = host.find('.');
        const bool last = octet == 2;
        if (last != (dot == std::string_view::npos))
            return false;
        // In the last round dot is npos, and substr then takes the whole rest.
        if (!IsDecimalOctet(host.substr(0, dot)))
            return false;
        host.remove_prefix(last ? host.size() : dot + 1);
    }
    return true;
}

// Only text is folded, so lower must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    return true;
}
}  // namespace

bool IsLoopbackHost(std::string_view host)
{
    return EqualsIgnoringCase(host, "localhost") || host == "::1" || host == "[::1]" || IsLoopbackIPv4(host);
}

URLWithoutCredentials SplitURLCredentials(const std::string& url)
{
    URLWithoutCredentials result{url, "", ""};
    URLHandle handle = Parse(url);
    if (!handle)
        return result;
    // An empty user name still hides a password behind it (":secret@").
    if (!HasPart(handle.get(), CURLUPART_USER) && !HasPart(handle.get(), CURLUPART_PASSWORD))
        return result;
    // Decoded, because the URL holds them percent-encoded: "p%40ss" becomes "p@ss".
    result.user = Part(handle.get(), CURLUPART_USER, CURLU_URLDECODE);
    result.password = Part(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    // A null value clears the part, so the rebuilt URL has no trace of it.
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
