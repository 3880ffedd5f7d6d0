// Source paths kept inside the content folder, and their bytes.
#include "Tools/DataBuilder/ContentSourceFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "Runtime/Core/StringFormat.h"

namespace
{
// Larger files cannot hold a source the decoders accept for the content.
constexpr uintmax_t kMaxSourceBytes = 64u << 20;
}  // namespace

std::filesystem::path ContentSourcePath(const std::string& contentFolder, const std::string& source)
{
    // Normalizing folds inner "..", so "a/../b.png" becomes "b.png" and is accepted, while
    // "a/../../b.png" becomes "../b.png". Any ".." left in a relative path stands at its front, so
    // testing the first part is enough.
    const std::filesystem::path relative = std::filesystem::path(source).lexically_normal();
    if (source.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return std::filesystem::path();
    return std::filesystem::path(contentFolder) / relative;
}

bool ReadContentSourceBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    // Type and size are checked before opening, so a directory or an oversized file is turned down
    // without reading a byte.
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uintmax_t>(status.st_size) > kMaxSourceBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading through buffer iterators leaves the stream's state alone, so this chiefly catches a
    // failed open. An empty file succeeds with no bytes.
    return in.good() || in.eof();
}

bool ReadNamedContentSource(const std::string& contentFolder, const std::string& source, std::vector<uint8_t>& bytes,
                            std::string& problem)
{
    const std::filesystem::path path = ContentSourcePath(contentFolder, source);
    // With an empty folder the joined path would be resolved against the working directory, so
    // that case is refused too.
    if (contentFolder.empty() || path.empty())
    {
        problem = FormatString("the source '%s' is not a path inside the content folder", source.c_str());
        return false;
    }
    if (!ReadContentSourceBytes(path, bytes))
    {
        problem = FormatString("the source '%s' cannot be read", source.c_str());
        return false;
    }
    return true;
}
