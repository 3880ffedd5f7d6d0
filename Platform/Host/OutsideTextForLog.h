// Text that came from outside the program (a file, a URL a script passed)
// made safe to put in a log line: it can neither break the line nor fill
// the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of outside text a log line shows.
inline constexpr size_t kLoggedOutsideTextLength = 256;
// Ends the shown text when the rest was cut off.
inline constexpr std::string_view kLoggedTextCutMark = "[...]";

// Control bytes (below 0x20, and 0x7F) as \xNN; cut to
// kLoggedOutsideTextLength bytes, on a UTF-8 character boundary, with
// kLoggedTextCutMark after it when anything was cut.
std::string OutsideTextForLog(std::string_view text);
