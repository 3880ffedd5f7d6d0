#include "Platform/Host/BoundedFileRead.h"

#include <fstream>
#include <iterator>

bool ReadFileUpTo(const std::string& path, size_t limit, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > limit)
        return false;
    file.seekg(0);
    std::string read;
    read.reserve(static_cast<size_t>(size));
    read.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that grew meanwhile is still held to the cap.
    if (read.size() > limit || file.bad())
        return false;
    bytes = std::move(read);
    return true;
}
