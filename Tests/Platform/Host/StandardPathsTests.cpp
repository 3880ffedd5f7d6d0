// Tests of the host's folders: the XDG rules for the user folders, and the
// kept values that start-up and tests may replace.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "Platform/Host/StandardPaths.h"

// Checks how the folder paths are worked out and how a set value takes their place.
// MakeUserFolderPath is tested as a plain function of its arguments, while the other tests go
// through setters and getters whose values last for the whole process. A test that sets a path
// therefore sets it back to null or empty before it ends. The C answers differ from the string
// getters: once given, they no longer follow the setters.
TEST(StandardPaths, UserFoldersFollowTheXdgRules)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/pellmora"},
        {"/xdg/data/", "/home/u", "/xdg/data/pellmora"},
        {nullptr, "/home/u", "/home/u/.local/share/pellmora"},
        {"", "/home/u/", "/home/u/.local/share/pellmora"},
        {"relative/data", "/home/u", "/home/u/.local/share/pellmora"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MakeUserFolderPath(c.xdg, c.home, ".local/share"))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(StandardPaths, BundleFolderIsTheExecutablesFolderUnlessSet)
{
    char executable[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the size reduced by one leave a zero
    // after the path.
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    const std::string expected = std::string(executable).substr(0, std::string(executable).rfind('/'));
    EXPECT_EQ(expected, GetAppBundlePath());

    SetAppBundlePath("/app/X.app");
    EXPECT_EQ("/app/X.app", GetAppBundlePath());
    SetAppBundlePath(nullptr);
    EXPECT_EQ(expected, GetAppBundlePath());
}

TEST(StandardPaths, UserFoldersCanBeReplaced)
{
    SetDocumentsFolderPath("/scratch/documents");
    SetCachesFolderPath("/scratch/caches");
    EXPECT_EQ("/scratch/documents", GetDocumentsFolderPath());
    EXPECT_EQ("/scratch/caches", GetCachesFolderPath());
    // Empty and null both drop the replacement. The default depends on the user's environment, so
    // the test only checks that the replaced path is gone.
    SetDocumentsFolderPath("");
    SetCachesFolderPath(nullptr);
    EXPECT_NE("/scratch/documents", GetDocumentsFolderPath());
    EXPECT_NE("/scratch/caches", GetCachesFolderPath());
}

TEST(StandardPaths, DocumentsAndLibraryAreSiblingsUnderTheDataHome)
{
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the text getenv returned; afterwards the pointer only
    // tells whether the variable was set at all.
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // Dropping a path set earlier makes the getters work it out from the variable just set.
    SetDocumentsFolderPath(nullptr);
    SetLibraryFolderPath(nullptr);
    EXPECT_EQ("/xdg/data/pellmora/Documents", GetDocumentsFolderPath());
    EXPECT_EQ("/xdg/data/pellmora/Library", GetLibraryFolderPath());
    if (saved != nullptr)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // Cleared again after the environment is restored, so that no folder under "/xdg/data" stays
    // for later tests.
    SetDocumentsFolderPath(nullptr);
    SetLibraryFolderPath(nullptr);
}

// Callers keep the C strings: the first folder handed out is the folder.
TEST(StandardPaths, CFolderAnswersNeverChangeOnceGiven)
{
    struct Case
    {
        const char* name;
        void (*set)(const char*);
        const char* (*answer)();
    };
    const Case cases[] = {
        {"documents", &SetDocumentsFolderPath, &MoxelDocumentsPath},
        {"library", &SetLibraryFolderPath, &MoxelLibraryPath},
        {"caches", &SetCachesFolderPath, &MoxelCachesPath},
        {"bundle", &SetAppBundlePath, &MoxelBundlePath},
    };
    for (const Case& c : cases)
    {
        const std::string first = std::string("/first/") + c.name;
        // The path has to be set before the first answer, because that first call fixes the text
        // for the rest of the process.
        c.set(first.c_str());
        const char* answer = c.answer();
        ASSERT_NE(nullptr, answer) << c.name;
        EXPECT_EQ(first, answer) << c.name;
        c.set((std::string("/second/") + c.name).c_str());
        // Both sides are C strings here, so this compares addresses; the next check has a
        // std::string on one side and compares the text.
        EXPECT_EQ(answer, c.answer()) << c.name << ": the same pointer";
        EXPECT_EQ(first, c.answer()) << c.name << ": the same text";
        c.set(nullptr);
    }
}
