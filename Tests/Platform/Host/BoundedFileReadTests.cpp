// Whole-file reads with a size cap: files up to the cap are read whole,
// larger or missing ones refused without touching the caller's bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/Host/BoundedFileRead.h"

TEST(BoundedFileRead, ReadsUpToTheCapAndRefusesLargerOrMissingFiles)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pellmora-bounded-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << std::string("ab\0cd", 5);
    std::string bytes = "kept";
    EXPECT_FALSE(ReadFileUpTo(path.string(), 4, bytes)) << "one byte over";
    EXPECT_EQ("kept", bytes);
    ASSERT_TRUE(ReadFileUpTo(path.string(), 5, bytes));
    EXPECT_EQ(std::string("ab\0cd", 5), bytes) << "binary bytes read whole";
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadFileUpTo(path.string(), 100, bytes));
    EXPECT_EQ(std::string("ab\0cd", 5), bytes);
    EXPECT_FALSE(ReadFileUpTo(std::filesystem::temp_directory_path().string(), 100, bytes)) << "a directory";
}
