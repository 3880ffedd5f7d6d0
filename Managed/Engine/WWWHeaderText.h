// The text rules behind WWW's response headers, on plain bytes so that they
// can be checked apart from script objects: the header block read into
// upper-case keys, the charset name taken from a content type, and that
// name made fit for a log line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HTTPHeaderEntries = std::vector<std::pair<std::string, std::string>>;

// Lines end at "\r\n", "\n" or "\r". A first line starting with "HTTP" is
// kept whole under "STATUS"; every other line splits at its first ": " into
// an upper-cased key and the value (a line without it is skipped); a later
// key replaces an earlier one's value in place.
HTTPHeaderEntries ParseHTTPHeaderLines(std::string_view text);

// The name after "charset" (any letter case) and the first "=" after it:
// trimmed of white space, then of quotes and apostrophes, then of white
// space again, and cut at the first ";". Nothing when the content type
// names no charset.
std::optional<std::string> CharsetNameFromContentType(std::string_view contentType);

// A charset name longer than this is cut in the log line.
inline constexpr size_t kLoggedEncodingNameLength = 64;
// Control bytes escaped as \xNN, cut to kLoggedEncodingNameLength bytes at
// a character boundary.
std::string EncodingNameForLog(std::string_view name);
