/*
 * Decides whether request header names and values are acceptable, and gives the phrase for a
 * status code. CheckRequestHeaders applies IsHTTPToken and then IsSafeHeaderValue to each entry
 * and stops at the first refusal, returned as text; an empty string means that every header
 * passed.
 */
#include "Platform/URLLoading/HTTPHeaderRules.h"

#include <algorithm>
#include <cstring>

namespace
{
// The separators of RFC 9110's token rule, besides controls and blanks.
constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";

struct StatusPhrase
{
    long status;
    const char* phrase;
};

constexpr StatusPhrase kStatusPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};
}  // namespace

bool IsHTTPToken(std::string_view name)
{
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // char may be signed, so the cast makes bytes from 0x80 up compare as large values and
        // fail the range test: a name holding é is refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7F && kSeparators.find(c) == std::string_view::npos;
    });
}

bool IsSafeHeaderValue(std::string_view value)
{
    // The explicit length of 3 keeps the zero byte in the set; without it the view would end
    // before that byte. Other control characters and non-ASCII bytes pass.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string CheckRequestHeaders(const std::map<std::string, std::string>& headers)
{
    for (const auto& [name, value] : headers)
    {
        // This message leaves out the name, which may itself hold line breaks. The next message
        // can quote it, since the name has passed the token test by then.
        if (!IsHTTPToken(name))
            return "Refused a request header whose name is not an HTTP token";
        if (!IsSafeHeaderValue(value))
            return "Refused the request header \"" + name + "\": its value holds a line break or a zero byte";
    }
    return "";
}

const char* HTTPStatusPhrase(long status)
{
    // A code missing from the table, such as 418, falls through to "Unknown Status". The result is
    // always a string literal, so callers need not free it.
    for (const StatusPhrase& entry : kStatusPhrases)
        if (entry.status == status)
            return entry.phrase;
    return "Unknown Status";
}
