// Tests of root stripping and path normalisation, including the forms that
// remove a ".." together with any predecessor.
#include <gtest/gtest.h>

#include "Runtime/Support/PathNames.h"

TEST(StripPathRoot, RemovesDrivesSharesAndDevices)
{
    // Backslashes come out as slashes, and a drive and a "mem:" prefix are both cut after the
    // colon. A share goes only when a slash follows it: "//server/share/dir" leaves "/dir", while
    // "//server/share" loses just the server and leaves "/share".
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\dir\\file", "/dir/file"},
        {"//server/share/dir", "/dir"},
        {"\\\\server\\share\\dir", "/dir"},
        {"//?/UNC/server/share/dir", "/dir"},
        {"//?/C:/dir/file", "/dir/file"},
        {"//./device/dir", "/dir"},
        {"mem:/a/b", "/a/b"},
        {"relative/dir", "relative/dir"},
        {"/absolute/dir", "/absolute/dir"},
        {"//server/share", "/share"},
        // Roots with nothing after them leave nothing behind.
        {"//?/UNC/", ""},
        {"//?/", ""},
        {"//", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, StripPathRoot(c.path)) << c.path;
}

TEST(NormalizePath, ResolvesDotsAndSeparators)
{
    const struct
    {
        const char* path;
        // True also takes off the leading slash and a ".." left at the front: "../x" becomes "x"
        // instead of staying as it is.
        bool relative;
        const char* expected;
    } cases[] = {
        {"/a/./b/../c", false, "/a/c"},
        {"/a/./b/../c", true, "a/c"},
        {"../x", false, "../x"},
        {"../x", true, "x"},
        {"../../x", false, "x"},
        {"../../x", true, "x"},
        {"a/..", false, ""},
        {"a//b/", false, "a/b/"},
        {"///a", false, "/a"},
        {"./a/./", false, "a/"},
        {"a/b/../../../x", true, "x"},
        {"a/b/..", false, "a"},
        {"C:\\dir\\..\\file", false, "/file"},
        {"//server/share/dir/x", false, "/dir/x"},
        {"/", false, ""},
        {"", false, ""},
    };
    // A ".." removes the segment before it even if that is another "..". In "../../x" the second
    // takes the first and "x" remains, while the single ".." of "../x" has nothing before it to
    // remove.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, NormalizePath(c.path, c.relative)) << c.path << (c.relative ? " (relative)" : "");
}

TEST(NormalizePath, RelativeResultsNeverClimbOrStartAtTheRoot)
{
    const char* paths[] = {"../../etc/passwd", "a/../../b", "/../x/..", "..\\..\\x", "//./dev/../../y"};
    for (const char* path : paths)
    {
        const std::string result = NormalizePath(path, true);
        EXPECT_FALSE(result.starts_with("/")) << path << " -> " << result;
        // The search also finds two dots inside a name such as "a..b", so paths added to this list
        // must not contain such names.
        EXPECT_EQ(std::string::npos, result.find("..")) << path << " -> " << result;
    }
}
