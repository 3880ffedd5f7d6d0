/*
 * Folds the header lines of a transfer into one status and one text, a line at a time. A line
 * beginning with "HTTP/" resets the record for the response it opens, while the byte total and the
 * challenge count carry on across the whole transfer. Other lines are split at the first colon,
 * trimmed and stored, and HeaderText puts a status line of its own in front of them.
 */
#include "Platform/URLLoading/HTTPResponseHeaders.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "Platform/URLLoading/HTTPHeaderRules.h"

namespace
{
constexpr long kUnauthorized = 401;
constexpr long kProxyAuthenticationRequired = 407;

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when the code does not read.
long ReadStatusCode(std::string_view line)
{
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return 0;
    std::string_view code = TrimBlanks(line.substr(blank + 1));
    long status = 0;
    // from_chars skips no leading blanks, hence the trim above. It stops at the first non-digit,
    // so "404 Not Found" gives 404.
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), status);
    (void)end;
    return error == std::errc() ? status : 0;
}
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 127 may be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool HTTPResponseHeaders::AddLine(std::string_view line)
{
    // Counted before anything is trimmed or dropped, so line ends, folded lines and earlier
    // responses all use up the cap.
    m_BytesSeen += line.size();
    if (m_BytesSeen > m_MaximumBytes)
        return false;
    line = WithoutLineEnd(line);
    if (line.rfind("HTTP/", 0) == 0)
    {
        m_Status = ReadStatusCode(line);
        m_Lines.clear();
        m_HasContentCoding = false;
        // The count is not reset with the rest: a 401 followed by a 200 leaves it at 1.
        if (m_Status == kUnauthorized || m_Status == kProxyAuthenticationRequired)
            ++m_ChallengeCount;
        return true;
    }
    // Folded continuation lines and lines without a name carry nothing a
    // script could read as a header.
    const size_t colon = line.find(':');
    if (line.empty() || line.front() == ' ' || line.front() == '\t' || colon == std::string_view::npos)
        return true;
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (EqualIgnoringCase(name, "Content-Encoding") && !value.empty() && !EqualIgnoringCase(value, "identity"))
        m_HasContentCoding = true;
    m_Lines.append(name);
    m_Lines.append(": ");
    m_Lines.append(value);
    m_Lines.push_back('\n');
    return true;
}

std::string HTTPResponseHeaders::HeaderText() const
{
    if (m_Status == 0)
        return "";
    return "Status: HTTP/1.1 " + std::to_string(m_Status) + " " + HTTPStatusPhrase(m_Status) + "\n" + m_Lines;
}
