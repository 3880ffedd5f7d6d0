// Tests of the path text operations: joins, extensions, parent and file
// name, splitting, slash handling and virtual-file-system prefixes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Support/PathNames.h"

namespace
{
using PathFunction = std::string (*)(std::string_view);
using PathPairFunction = std::string (*)(std::string_view, std::string_view);

// A row for functions of one path. The name stands beside the pointer because a failure message
// could show only an address for the pointer itself.
struct PathCase
{
    const char* function;
    PathFunction call;
    const char* path;
    const char* expected;
};

// The same idea for functions of two texts. What a and b mean depends on the function: two path
// parts for PathJoin, a path and an extension for PathAddExtension.
struct PathPairCase
{
    const char* function;
    PathPairFunction call;
    const char* a;
    const char* b;
    const char* expected;
};
} // namespace

TEST(PathNames, JoinAndAddExtension)
{
    // Where both sides bring a slash to the seam, one is dropped and no more: "x//" and "/y" have
    // three and keep two. An empty side returns the other unchanged, so "" with "/b" stays "/b".
    // PathAddExtension puts in its own dot whatever the extension starts with, hence "file..txt",
    // but adds none for an empty extension.
    const PathPairCase cases[] = {
        {"PathJoin", PathJoin, "a/", "/b", "a/b"},
        {"PathJoin", PathJoin, "a", "b", "a/b"},
        {"PathJoin", PathJoin, "a/", "b", "a/b"},
        {"PathJoin", PathJoin, "a", "/b", "a/b"},
        {"PathJoin", PathJoin, "", "b", "b"},
        {"PathJoin", PathJoin, "", "/b", "/b"},
        {"PathJoin", PathJoin, "a", "", "a"},
        {"PathJoin", PathJoin, "", "", ""},
        {"PathJoin", PathJoin, "x//", "/y", "x//y"},
        {"PathJoin", PathJoin, "/", "/", "/"},
        {"PathJoin", PathJoin, "mem:", "Dir", "mem:/Dir"},
        {"PathJoin", PathJoin, "archive:/", "/cab/file", "archive:/cab/file"},
        {"PathAddExtension", PathAddExtension, "file", "txt", "file.txt"},
        {"PathAddExtension", PathAddExtension, "file", "", "file"},
        {"PathAddExtension", PathAddExtension, "file.tar", "gz", "file.tar.gz"},
        {"PathAddExtension", PathAddExtension, "file", ".txt", "file..txt"},
        {"PathAddExtension", PathAddExtension, "", "txt", ".txt"},
    };
    // The call returns a std::string, so comparing it with the C string in c.expected compares
    // characters and not addresses.
    for (const PathPairCase& c : cases)
        EXPECT_EQ(c.expected, c.call(c.a, c.b)) << c.function << "(\"" << c.a << "\", \"" << c.b << "\")";
}

TEST(PathNames, ExtensionsParentsAndFileNames)
{
    // A dot counts for the extension only after the last slash, so "dir.d/file" has none.
    // ".profile" is all extension, and removing it leaves "". "file." has an empty extension, yet
    // removal still takes the dot. Parent and file name part at the last slash: "a/b/" gives "a/b"
    // and "". "/file" and "file" both have the parent "", so the result does not tell the root
    // from no directory. StripLeadingSlash leaves "//a" and a lone "/" as they are.
    const PathCase cases[] = {
        {"PathGetExtension", PathGetExtension, "archive.tar.gz", "gz"},
        {"PathGetExtension", PathGetExtension, "dir.d/file", ""},
        {"PathGetExtension", PathGetExtension, "file.", ""},
        {"PathGetExtension", PathGetExtension, ".profile", "profile"},
        {"PathGetExtension", PathGetExtension, "a/b.c", "c"},
        {"PathGetExtension", PathGetExtension, "", ""},
        {"PathRemoveExtension", PathRemoveExtension, "dir.d/file", "dir.d/file"},
        {"PathRemoveExtension", PathRemoveExtension, "a/b.c", "a/b"},
        {"PathRemoveExtension", PathRemoveExtension, ".profile", ""},
        {"PathRemoveExtension", PathRemoveExtension, "archive.tar.gz", "archive.tar"},
        {"PathRemoveExtension", PathRemoveExtension, "file.", "file"},
        {"PathRemoveExtension", PathRemoveExtension, "plain", "plain"},
        {"PathGetParent", PathGetParent, "/file", ""},
        {"PathGetParent", PathGetParent, "a/b/", "a/b"},
        {"PathGetParent", PathGetParent, "a/b/c", "a/b"},
        {"PathGetParent", PathGetParent, "file", ""},
        {"PathGetParent", PathGetParent, "", ""},
        {"PathGetFileName", PathGetFileName, "a/b/c.txt", "c.txt"},
        {"PathGetFileName", PathGetFileName, "file", "file"},
        {"PathGetFileName", PathGetFileName, "a/b/", ""},
        {"PathGetFileName", PathGetFileName, "/", ""},
        {"StripLeadingSlash", StripLeadingSlash, "/a", "a"},
        {"StripLeadingSlash", StripLeadingSlash, "//a", "//a"},
        {"StripLeadingSlash", StripLeadingSlash, "/", "/"},
        {"StripLeadingSlash", StripLeadingSlash, "a/", "a/"},
        {"StripLeadingSlash", StripLeadingSlash, "", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(c.expected, c.call(c.path)) << c.function << "(\"" << c.path << "\")";
}

TEST(PathNames, SplitTextAtSkipsEmptySegments)
{
    const struct
    {
        const char* text;
        // Must be kept in step with text by hand when a row changes, because SplitTextAt takes the
        // length from its caller.
        size_t length;
        std::vector<std::string> expected;
    } cases[] = {
        {"/a//b/", 6, {"a", "b"}},
        {"abc", 3, {"abc"}},
        {"///", 3, {}},
        {"", 0, {}},
        // Only the given length is read.
        {"a/b/c", 3, {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SplitTextAt(c.text, c.length, '/')) << c.text << " length " << c.length;
    // Only the separator passed in splits: with a backslash, the "/" in "a/b" is ordinary text.
    // The length is 5 because the escaped backslash is one character.
    EXPECT_EQ((std::vector<std::string>{"a/b", "c"}), SplitTextAt("a/b\\c", 5, '\\'));
}

TEST(PathNames, ToForwardSlashesRewritesInPlace)
{
    // An array and not a pointer to the literal, since the function writes into its argument and
    // writing to a string literal is undefined. One character replaces another, so the length
    // stays the same.
    char text[] = "C:\\dir\\sub/file\\";
    ToForwardSlashes(text);
    EXPECT_STREQ("C:/dir/sub/file/", text);
}

TEST(PathNames, SkipPathPrefix)
{
    const struct
    {
        const char* text;
        const char* prefix;
        bool atStart;
        const char* expected;
    } cases[] = {
        {"mem:/Dir/File.TXT", "mem:", false, "Dir/File.TXT"},
        {"/data/mem:///a/b", "mem:", false, "a/b"},
        {"mem:", "mem:", false, ""},
        {"archive:/CAB-1/file", "archive:", true, "CAB-1/file"},
        {"x/archive:/a", "archive:", true, "x/archive:/a"},
        // Without the prefix the leading "/" characters still go.
        {"//plain/path", "archive:", true, "plain/path"},
        {"//plain/path", "mem:", false, "plain/path"},
        {"", "mem:", false, ""},
    };
    for (const auto& c : cases)
    {
        const char* result = SkipPathPrefix(c.text, c.prefix, std::strlen(c.prefix), c.atStart);
        EXPECT_STREQ(c.expected, result) << c.text << " / " << c.prefix;
        // EXPECT_STREQ would accept an equal text held elsewhere, so this checks the pointer
        // itself. The terminator is the last place allowed, and rows such as "mem:" end exactly
        // there.
        EXPECT_TRUE(result >= c.text && result <= c.text + std::strlen(c.text)) << "points into the text";
    }
    // The prefix length bounds the comparison: "mem:" out of "mem:extra".
    EXPECT_STREQ("x", SkipPathPrefix("mem:/x", "mem:extra", 4, true));
}
