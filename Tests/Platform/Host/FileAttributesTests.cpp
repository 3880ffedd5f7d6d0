// Tests of the backup mark: set, cleared, refused, and the flag mask that
// selects it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

#include "Platform/Host/FileAttributes.h"

namespace
{
// Marks and unmarks a real temporary file and reads the attribute back with getxattr, so the
// results do not rest on the functions under test alone. SetUp gives each test its own unmarked
// file and TearDown unlinks it. Where the file system refuses the mark, the tests are skipped
// rather than failed.
class FileAttributesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkstemp puts the chosen name over the X's.
        char pattern[] = "/tmp/moxel-attributes-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        m_Path = pattern;
        if (!SetExcludeFromBackupAttribute(m_Path.c_str(), true))
            GTEST_SKIP() << "this file system keeps no user attributes";
        // Undoes the trial mark: RefusalsReportFalse needs a file that has none to clear.
        removexattr(m_Path.c_str(), kExcludeFromBackupAttributeName);
    }
    void TearDown() override { unlink(m_Path.c_str()); }

    // The attribute's bytes, or "absent".
    std::string Mark() const
    {
        char value[8];
        const ssize_t length = getxattr(m_Path.c_str(), kExcludeFromBackupAttributeName, value, sizeof(value));
        // getxattr adds no terminator, so the string is built from the returned length. Any
        // failure reads as "absent".
        return length < 0 ? "absent" : std::string(value, static_cast<size_t>(length));
    }

    std::string m_Path;
};
} // namespace

TEST_F(FileAttributesTest, MarkIsOneByteOfValueOne)
{
    EXPECT_TRUE(SetExcludeFromBackupAttribute(m_Path.c_str(), true));
    EXPECT_EQ(std::string(1, '\1'), Mark());
    EXPECT_TRUE(SetExcludeFromBackupAttribute(m_Path.c_str(), false));
    EXPECT_EQ("absent", Mark());
}

TEST_F(FileAttributesTest, RefusalsReportFalse)
{
    EXPECT_FALSE(SetExcludeFromBackupAttribute(m_Path.c_str(), false)) << "the file has no mark to remove";
    EXPECT_FALSE(SetExcludeFromBackupAttribute("/tmp/moxel-no-such-file/x", true));
    EXPECT_FALSE(SetExcludeFromBackupAttribute(nullptr, true));
    EXPECT_FALSE(SetExcludeFromBackupAttribute("/proc/self/status", true)) << "a file system without user attributes";
}

TEST_F(FileAttributesTest, FlagMaskSelectsTheMark)
{
    struct Step
    {
        uint32_t mask;
        uint32_t flags;
        bool result;
        const char* mark;
    };
    // The steps share one file, each starting from the mark the last one left. Bits 1 and 8 both
    // select the mark and bit 2 does not: {2, 0} leaves it set, {1, 0} clears it, and {9, 1} sets
    // it with only one of its two mask bits on. The second {8, 0} fails because no mark is left to
    // clear.
    const Step steps[] = {
        {2, 2, true, "absent"}, {8, 8, true, "\1"},     {2, 0, true, "\1"},      {1, 0, true, "absent"},
        {9, 1, true, "\1"},     {8, 0, true, "absent"}, {8, 0, false, "absent"},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(step.result, SetFileNoBackup(m_Path.c_str(), step.mask, step.flags))
            << step.mask << "/" << step.flags;
        EXPECT_EQ(step.mark, Mark()) << step.mask << "/" << step.flags;
    }
}
