// Tests of the path-level operations and the standard folders: create or
// delete only when needed, checked moves, directories with their parents,
// and the data, persistent-data and cache folders.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "Platform/Host/StandardPaths.h"
#include "Runtime/FileSystem/FileEntryInfo.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/PathOperations.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Only the scratch folder is renewed for each test. The standard folders, the current directory
// and the environment belong to the process, so tests that change them must put them back.
class PathOperationsTest : public testing::Test
{
protected:
    ScratchFolder m_Scratch;
};
} // namespace

TEST_F(PathOperationsTest, CreateOrDeleteOnlyWhenNeeded)
{
    const std::string folder = m_Scratch.MakeFolder("folder");
    const std::string file = m_Scratch.Write("file", "content");
    EXPECT_TRUE(CreateDirectoryIfMissing(folder.c_str()));
    // Something of the wrong kind at the path is a failure, not "already there". The file
    // functions below treat a folder the same way.
    EXPECT_FALSE(CreateDirectoryIfMissing(file.c_str()));
    EXPECT_TRUE(CreateDirectoryIfMissing(m_Scratch.Path("new-folder").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("new-folder")));

    EXPECT_TRUE(CreateFileIfMissing(file.c_str()));
    EXPECT_EQ("content", ScratchFolder::Read(file)) << "an existing file is not truncated";
    EXPECT_FALSE(CreateFileIfMissing(folder.c_str()));
    EXPECT_TRUE(CreateFileIfMissing(m_Scratch.Path("new-file").c_str()));
    EXPECT_EQ(0u, std::filesystem::file_size(m_Scratch.Path("new-file")));

    // The answer tells whether something was deleted, so a path that was already gone gives false.
    EXPECT_FALSE(DeleteIfExists(m_Scratch.Path("missing").c_str(), true));
    EXPECT_TRUE(DeleteIfExists(file.c_str(), false));
    EXPECT_FALSE(ScratchFolder::Exists(file));
}

TEST_F(PathOperationsTest, MovesCheckTheDestination)
{
    const std::string source = m_Scratch.MakeFolder("a/Dir");
    m_Scratch.Write("a/Dir/f", "f");
    m_Scratch.MakeFolder("existing");
    EXPECT_FALSE(MoveFileOrDirectoryAtPath(source.c_str(), m_Scratch.Path("x/y").c_str())) << "x is missing";
    EXPECT_FALSE(MoveFileOrDirectoryAtPath(source.c_str(), m_Scratch.Path("existing").c_str()));
    // Both moves were refused, and the source must be whole after each of them.
    EXPECT_TRUE(ScratchFolder::Exists(m_Scratch.Path("a/Dir/f")));

    // On a file system that ignores case, "a/dir" already exists, because it is the source itself.
    // The check for an existing destination must not refuse such a rename.
    EXPECT_TRUE(MoveFileOrDirectoryAtPath(source.c_str(), m_Scratch.Path("a/dir").c_str())) << "a change of case";
    EXPECT_EQ("f", ScratchFolder::Read(m_Scratch.Path("a/dir/f")));
    EXPECT_TRUE(MoveFileOrDirectoryAtPath(m_Scratch.Path("a/dir").c_str(), m_Scratch.Path("moved").c_str()));
    EXPECT_EQ("f", ScratchFolder::Read(m_Scratch.Path("moved/f")));
}

TEST_F(PathOperationsTest, MissingPathsAreRefused)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CreateDirectoryWithParents(nullptr));
    EXPECT_FALSE(MoveFileOrDirectoryAtPath(nullptr, m_Scratch.Path("x").c_str()));
    // The source is the scratch root itself, which must still be there at the end: a missing
    // destination is to be found before anything is moved.
    EXPECT_FALSE(MoveFileOrDirectoryAtPath(m_Scratch.Root().c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryIfMissing(nullptr));
    EXPECT_FALSE(CreateFileIfMissing(nullptr));
    EXPECT_FALSE(DeleteIfExists(nullptr, true));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("null pointer argument"));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Root()));
}

TEST_F(PathOperationsTest, DirectoriesWithTheirParents)
{
    m_Scratch.MakeFolder("a");
    EXPECT_TRUE(CreateDirectoryWithParents(m_Scratch.Path("a/b/c").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("a/b/c")));
    // The second call finds the whole path in place and succeeds, so callers need not look first.
    EXPECT_TRUE(CreateDirectoryWithParents(m_Scratch.Path("a/b/c").c_str()));

    m_Scratch.Write("a/file", "f");
    EXPECT_FALSE(CreateDirectoryWithParents(m_Scratch.Path("a/file").c_str()));
    testing::internal::CaptureStdout();
    // Here the file stands in the middle of the path, where a parent directory is needed. The
    // output is caught and dropped to keep the expected error out of the test log.
    EXPECT_FALSE(CreateDirectoryWithParents(m_Scratch.Path("a/file/c").c_str()));
    testing::internal::GetCapturedStdout();
}

TEST_F(PathOperationsTest, ATooLongPathCreatesNothing)
{
    // Short names, so every parent but the deepest ones would fit an entry.
    std::string path = m_Scratch.Root();
    // Each step adds two characters, so the loop ends with a path just over the limit.
    while (path.size() <= kMaxFilePathLength)
        path += "/d";
    LogCapture log;
    EXPECT_FALSE(CreateDirectoryWithParents(path.c_str()));
    // The length of the full path has to be checked before the first parent is made. A check at
    // each level would create most of the chain and then fail, leaving the scratch folder full.
    EXPECT_EQ(1u, log.Count("Path is longer than 1039 characters and was refused"));
    EXPECT_TRUE(std::filesystem::is_empty(m_Scratch.Root()));
}

TEST_F(PathOperationsTest, SingleNamesAreMadeInTheCurrentDirectory)
{
    const std::string saved = std::filesystem::current_path().string();
    ASSERT_EQ(0, chdir(m_Scratch.Root().c_str()));
    // chdir moves only the process. The file system code is told the same folder, so that relative
    // names mean the same place to both.
    SetCurrentDirectoryPath(m_Scratch.Root().c_str());
    EXPECT_TRUE(CreateDirectoryWithParents("single"));
    EXPECT_TRUE(CreateDirectoryWithParents("nested/inner"));
    ResetCurrentDirectory();
    // The old directory is restored before the checks, which use absolute paths and do not depend
    // on it.
    ASSERT_EQ(0, chdir(saved.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("single")));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("nested/inner")));
}

TEST_F(PathOperationsTest, StandardFolders)
{
    SetAppBundlePath("/app/X.app");
    EXPECT_EQ("/app/X.app", GetApplicationContentsPath());
    EXPECT_EQ("/app/X.app/Data", GetDataPath());
    SetAppBundlePath(nullptr);

    SetDocumentsFolderPath(m_Scratch.Path("data-home/pellmora").c_str());
    SetCachesFolderPath(m_Scratch.Path("cache-home/pellmora").c_str());
    // Neither "data-home" nor the folder below it exists yet, so asking for the path also creates
    // it, parents included.
    EXPECT_EQ(m_Scratch.Path("data-home/pellmora"), GetPersistentDataPath());
    EXPECT_EQ(m_Scratch.Path("cache-home/pellmora"), GetTemporaryCachePath());
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("data-home/pellmora")));
    EXPECT_TRUE(std::filesystem::is_directory(m_Scratch.Path("cache-home/pellmora")));

    m_Scratch.Write("blocked", "a file where a folder should go");
    // The parent of this folder is a plain file, so it cannot be made. The getter then answers
    // with an empty text, which callers must test before they build paths on it.
    SetDocumentsFolderPath(m_Scratch.Path("blocked/pellmora").c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ("", GetPersistentDataPath()) << "a folder that cannot be made is no folder";
    testing::internal::GetCapturedStdout();
    // Null takes back the folders set above, which would otherwise point later tests into a
    // scratch folder of this one.
    SetDocumentsFolderPath(nullptr);
    SetCachesFolderPath(nullptr);
}

TEST_F(PathOperationsTest, NoUserFolderWithoutHome)
{
    const char* home = getenv("HOME");
    const char* dataHome = getenv("XDG_DATA_HOME");
    const std::string savedHome = home != nullptr ? home : "";
    const std::string savedDataHome = dataHome != nullptr ? dataHome : "";
    // Both variables have to be out of the way, since either could supply a base for the folder.
    setenv("HOME", "", 1);
    unsetenv("XDG_DATA_HOME");
    SetDocumentsFolderPath(nullptr);
    EXPECT_EQ("", GetPersistentDataPath());
    setenv("HOME", savedHome.c_str(), 1);
    // The variable is set again only if it was there before, because an empty value is not the
    // same as an unset one.
    if (dataHome != nullptr)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    // The reset is repeated once the environment is back, so no answer found without HOME is
    // carried into other tests.
    SetDocumentsFolderPath(nullptr);
}
