// Reading a file whole from outside the program's data (settings, profiles,
// caches, images), with a size cap. The file is opened without blocking (a
// FIFO does not stall the open), taken only when the open descriptor is a
// regular file, and read to at most the cap plus one byte, so a file that
// grows or lies about its size still costs no more than the cap. A refusal
// is logged once per path; a missing file is not logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileLinks
{
    kFollow,
    // A symbolic link as the last part of the path is refused.
    kRefuse,
};

// False (bytes unchanged) when the file is missing, is no regular file, is
// larger than limit or cannot be read whole.
bool ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes, FileLinks links = FileLinks::kFollow);
bool ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                  FileLinks links = FileLinks::kFollow);
