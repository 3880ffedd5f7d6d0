// Root stripping and normalisation of paths.
#include "Runtime/Support/PathNames.h"

#include <algorithm>

namespace
{
// Passes componentCount "/"-terminated components from start and returns the
// position after the last "/" passed (start itself when none is found).
size_t SkipComponents(const std::string& path, size_t start, int componentCount)
{
    // With fewer slashes than asked for, the last one found decides. If start lies past the text,
    // find gives npos and start is returned; EraseRootBefore clamps that to the size.
    size_t end = start;
    size_t position = start;
    for (int i = 0; i < componentCount; ++i)
    {
        const size_t slash = path.find('/', position);
        if (slash == std::string::npos)
            break;
        end = slash + 1;
        position = end;
    }
    return end;
}

// Erases the root that ends at the "/" before end, keeping that "/".
void EraseRootBefore(std::string& path, size_t end) { path.erase(0, std::min(end - 1, path.size())); }
} // namespace

std::string StripPathRoot(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');

    // This form must be handled before the plain "//" case, which would reduce
    // "//?/UNC/server/share/dir" only to "/server/share/dir".
    if (result.starts_with("//?/"))
    {
        const bool unc = result.compare(4, 4, "UNC/") == 0;
        const bool hasDrive = result.find(':', 4) != std::string::npos;
        // "//?/C:/dir" skips "C:/" and ends at 7, so 6 characters go and "/dir" stays. In the UNC
        // form the search starts at 9, inside the server name, and passes server and share.
        EraseRootBefore(result, SkipComponents(result, unc ? 9 : 5, hasDrive ? 1 : 2));
    }
    if (result.starts_with("//./"))
        EraseRootBefore(result, SkipComponents(result, 5, 1));
    if (result.starts_with("//"))
        EraseRootBefore(result, SkipComponents(result, 3, 2));

    // Everything up to the first colon goes, wherever it stands: "C:/dir" becomes "/dir".
    const size_t colon = result.find(':');
    if (colon != std::string::npos)
        result.erase(0, colon + 1);
    return result;
}

std::string NormalizePath(std::string_view path, bool relative)
{
    std::string stripped = StripPathRoot(path);
    // The search resumes at the same position, so "///" shrinks to "//" and then to "/".
    for (size_t doubled = stripped.find("//"); doubled != std::string::npos; doubled = stripped.find("//", doubled))
        stripped.erase(doubled, 1);
    if (stripped.empty())
        return std::string();

    const bool leadingSlash = stripped.front() == '/';
    const bool trailingSlash = stripped.back() == '/';
    std::vector<std::string> components = SplitTextAt(stripped.data(), stripped.size(), '/');

    // A ".." removes whatever precedes it, even another ".."; a leading ".."
    // is dropped only for relative paths.
    size_t i = 0;
    while (i < components.size())
    {
        if (components[i] == ".")
        {
            // The next component slides into index i, so i must not advance.
            components.erase(components.begin() + i);
        }
        else if (components[i] == ".." && i > 0)
        {
            // For a, b, "..", c at i = 2 this removes b and "..", and stepping i back to 1 lands
            // on c, which is still unexamined.
            components.erase(components.begin() + (i - 1), components.begin() + (i + 1));
            --i;
        }
        else if (components[i] == ".." && relative)
        {
            components.erase(components.begin());
        }
        else
        {
            ++i;
        }
    }

    // Covers "/" as well: it has no components, so the result is empty even when relative is
    // false.
    if (components.empty())
        return std::string();
    std::string result = (leadingSlash && !relative) ? "/" : "";
    for (const std::string& component : components)
    {
        result += component;
        result += '/';
    }
    // At least one component was appended, so there is a slash to remove.
    if (!trailingSlash)
        result.pop_back();
    return result;
}
