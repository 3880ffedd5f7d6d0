// Whole-file reads with a size cap: files up to the cap are read whole,
// larger or missing ones refused without touching the caller's bytes, and
// every reader of a file from outside the data refuses FIFOs, endless
// devices, directories and oversized files without blocking.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/InstallationIdentifier.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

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

namespace
{
// One reader of a file from outside the data: where it reads, its limit,
// and what it answers when the file is refused.
struct Reader
{
    const char* name;
    const char* fileName;
    size_t limit;
    // Reads the file in `folder`; true when the answer is the reader's clean
    // error (nothing read, the defaults kept).
    std::function<bool(const std::string& folder)> readsCleanError;
};

bool ReadsNothingThroughTheBundle(const std::string& folder, const std::function<bool()>& read)
{
    SetAppBundlePath(folder.c_str());
    ResetBundleInfo();
    ResetDeviceProfile();
    const bool clean = read();
    SetAppBundlePath(nullptr);
    ResetBundleInfo();
    ResetDeviceProfile();
    return clean;
}

const Reader kReaders[] = {
    {"the bounded reader", "file", 4096,
     [](const std::string& folder) {
         std::string bytes = "kept";
         return !ReadFileUpTo(folder + "/file", 4096, bytes) && bytes == "kept";
     }},
    {"the bundle settings", kBundleInfoFileName, size_t{1} << 20,
     [](const std::string& folder) {
         return ReadsNothingThroughTheBundle(folder, [] { return GetLaunchStoryboardName() == nullptr; });
     }},
    {"the device profile", kDeviceProfileFileName, size_t{1} << 20,
     [](const std::string& folder) {
         return ReadsNothingThroughTheBundle(folder, [] { return GetDeviceProfile().model == DeviceProfile().model; });
     }},
    // The identifier replaces what it cannot read, or gives nothing.
    {"the installation identifier", kInstallationIdentifierFileName, 37,
     [](const std::string& folder) {
         const std::string identifier = ReadOrCreateInstallationIdentifier(folder);
         return identifier.empty() || identifier.size() == 36;
     }},
};
}  // namespace

TEST(BoundedFileRead, EveryReaderRefusesPlantedFilesAtOnceAndSaysSoOnce)
{
    const std::filesystem::path root = MakeFreshFolder("pellmora-special");
    int folderNumber = 0;
    for (const Reader& reader : kReaders)
        for (const PlantedFileCase& special : kPlantedFileCases)
        {
            // A folder per case: each refusal is logged once per path.
            const std::string folder = (root / std::to_string(folderNumber++)).string();
            std::filesystem::create_directories(folder);
            const std::string path = folder + "/" + reader.fileName;
            ASSERT_TRUE(PlacePlantedFile(path, special.kind, reader.limit)) << path;
            LogCapture log;
            bool clean = false;
            const bool finished = FinishesWithin(
                std::chrono::seconds(1), [&] { clean = reader.readsCleanError(folder); },
                [&] { UnblockFifoReader(path); });
            EXPECT_TRUE(finished) << reader.name << ", " << special.name << ": blocked";
            EXPECT_TRUE(clean) << reader.name << ", " << special.name;
            EXPECT_EQ(1u, log.Count("The file '" + path + "' is not read"))
                << reader.name << ", " << special.name << ":\n"
                << log.Text();
        }
    std::filesystem::remove_all(root);
}

TEST(BoundedFileRead, ARefusedPathIsReportedOnlyTheFirstTime)
{
    const std::filesystem::path folder = MakeFreshFolder("pellmora-fifo");
    const std::filesystem::path path = folder / "fifo";
    ASSERT_TRUE(PlacePlantedFile(path.string(), PlantedFile::kFifo, 0));
    LogCapture log;
    std::string bytes;
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_FALSE(ReadFileUpTo(path.string(), 100, bytes));
    EXPECT_EQ(1u, log.Count("is not a regular file")) << log.Text();
    std::filesystem::remove_all(folder);
}

TEST(BoundedFileRead, ALinkIsRefusedOnlyWhereTheReaderAsksSo)
{
    const std::filesystem::path folder = MakeFreshFolder("pellmora-links");
    std::ofstream(folder / "target") << "shelf";
    std::filesystem::create_symlink("target", folder / "link");
    std::string bytes;
    ASSERT_TRUE(ReadFileUpTo((folder / "link").string(), 100, bytes));
    EXPECT_EQ("shelf", bytes);
    LogCapture log;
    std::string refused = "kept";
    EXPECT_FALSE(ReadFileUpTo((folder / "link").string(), 100, refused, FileLinks::kRefuse));
    EXPECT_EQ("kept", refused);
    EXPECT_TRUE(log.Contains("symbolic link")) << log.Text();
    std::filesystem::remove_all(folder);
}
