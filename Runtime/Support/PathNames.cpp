// Joining, extensions, parent and file name, splitting and prefix skipping.
#include "Runtime/Support/PathNames.h"

#include "Runtime/Support/ArgumentChecks.h"

namespace
{
// The "." that starts the last component's extension, or npos.
size_t FindExtensionDot(std::string_view path)
{
    // A dot before the last slash belongs to a directory: in "a.b/c" the dot is at 1 and the slash
    // at 3, so there is no extension. A leading dot does count, so ".profile" has the extension
    // "profile".
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string_view::npos;
    return dot;
}
} // namespace

std::string PathJoin(std::string_view a, std::string_view b)
{
    // Returning the other part unchanged keeps a slash from being invented: "" and "b" give "b",
    // not "/b".
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    const bool aEndsWithSlash = a.back() == '/';
    const bool bStartsWithSlash = b.front() == '/';
    std::string joined(a);
    if (aEndsWithSlash && bStartsWithSlash)
        b.remove_prefix(1);
    else if (!aEndsWithSlash && !bStartsWithSlash)
        joined += '/';
    joined += b;
    return joined;
}

std::string PathAddExtension(std::string_view path, std::string_view extension)
{
    std::string result(path);
    // The dot is added without looking at the extension, so pass "txt"; ".txt" would give
    // "a..txt".
    if (!extension.empty())
    {
        result += '.';
        result += extension;
    }
    return result;
}

std::string PathGetExtension(std::string_view path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string PathRemoveExtension(std::string_view path)
{
    // Without an extension the length is npos, and substr then keeps the whole path.
    return std::string(path.substr(0, FindExtensionDot(path)));
}

std::string PathGetParent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // A slash at position 0 also gives an empty parent, so "/file" and "file" are not told apart
    // here.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string PathGetFileName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> SplitTextAt(const char* bytes, size_t length, char separator)
{
    std::vector<std::string> segments;
    if (IsMissingBytes(bytes, length, "SplitTextAt"))
        return segments;
    const std::string_view text(bytes, length);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        // For "a//b" the second search starts on a separator, so end equals start and nothing is
        // stored.
        if (end > start)
            segments.emplace_back(text.substr(start, end - start));
        // After the last segment this is one past the size, which ends the loop.
        start = end + 1;
    }
    return segments;
}

std::string StripLeadingSlash(std::string_view path)
{
    // The size test comes first so that path[1] exists; it also leaves "/" as it is.
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        path.remove_prefix(1);
    return std::string(path);
}

void ToForwardSlashes(char* text)
{
    if (IsMissingPointer(text, "ToForwardSlashes"))
        return;
    for (; *text != 0; ++text)
    {
        if (*text == '\\')
            *text = '/';
    }
}

const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool atStart)
{
    if (IsMissingPointer(text, "SkipPathPrefix") || IsMissingBytes(prefix, prefixLength, "SkipPathPrefix"))
        return text;
    // The text must be NUL-terminated, while the prefix is bounded by its length.
    const std::string_view view(text);
    const std::string_view wanted(prefix, prefixLength);
    const char* position = text;
    if (atStart)
    {
        if (view.starts_with(wanted))
            position += prefixLength;
    }
    else
    {
        const size_t found = view.find(wanted);
        if (found != std::string_view::npos)
            position += found + prefixLength;
    }
    // Also runs when the prefix was not found. The terminator stops it, and the result points into
    // the caller's text, so it lives no longer than that text.
    while (*position == '/')
        ++position;
    return position;
}
