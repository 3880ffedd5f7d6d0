// The service framework started in the built program by the room a run
// goes to: after a run into "Store", the application-opened event is a row
// of the backend's local store under the persistent data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Tests/Support/BackendEventRows.h"

namespace
{
// The run draws on the null device (-batchmode): the framework, not the
// picture, is the subject.
TEST(ServicesProcess, TheRoomReachedStartsTheFrameworkAndRecordsTheApplicationOpening)
{
    const std::filesystem::path home =
        std::filesystem::path(testing::TempDir()) / ("pellmora-services-home-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string command = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
                                " XDG_CONFIG_HOME=" + (home / "config").string() +
                                " XDG_CACHE_HOME=" + (home / "cache").string() + " " + PELLMORA_EXECUTABLE +
                                " -frames 120 -level Store -batchmode 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(std::string::npos, output.find("Parse: the client of application \"local-placeholder\"")) << output;
    EXPECT_EQ(std::string::npos, output.find("Script runtime leak")) << output;
    EXPECT_EQ(1, CountEventRows(home / "data" / "pellmora" / "Documents" / "Backend.sqlite", "AppOpened")) << output;
    std::filesystem::remove_all(home);
}
}  // namespace
