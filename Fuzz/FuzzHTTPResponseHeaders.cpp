// Fuzz target: response header lines as a server sends them, through the
// connection's header record (HTTPResponseHeaders, capped) into the text
// scripts read, and that text back through the script side's header
// parser, which must find the status and no line break. Selector bit 0
// puts a status line in front, so mutations reach the header lines.
#include <string>
#include <string_view>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Engine/WWWHeaderText.h"
#include "Platform/URLLoading/HTTPResponseHeaders.h"

namespace
{
constexpr size_t kHTTPResponseHeadersHeaderCap = 16 * 1024;
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string bytes = (input.selector & 1) != 0 ? "HTTP/1.1 200 OK\r\n" : "";
    bytes.append(reinterpret_cast<const char*>(input.bytes), input.size);

    HTTPResponseHeaders headers(kHTTPResponseHeadersHeaderCap);
    std::string_view rest = bytes;
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        if (!headers.AddLine(line))
            break;
        rest.remove_prefix(line.size());
    }
    const std::string text = headers.HeaderText();
    FuzzCheck(headers.Status() == 0 ? text.empty() : text.rfind("Status: HTTP/1.1 ", 0) == 0);

    const HTTPHeaderEntries entries = ParseHTTPHeaderLines(text);
    FuzzCheck(headers.Status() == 0 || (!entries.empty() && entries.front().first == "STATUS"));
    for (const auto& [key, value] : entries)
    {
        FuzzCheck(key.find_first_of("\r\nabcdefghijklmnopqrstuvwxyz") == std::string::npos);
        FuzzCheck(value.find_first_of("\r\n") == std::string::npos);
    }
}
