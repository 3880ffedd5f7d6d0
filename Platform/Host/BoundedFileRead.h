// Reading a small configuration or media file whole, with a size cap: a
// file larger than the cap is refused before any of it is read.
#pragma once

#include <cstddef>
#include <string>

// False (bytes unchanged) when the file cannot be opened, is larger than
// limit or cannot be read whole.
bool ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes);
