// The bundle's own files: written from the content beside Data/ and read
// back by the engine's readers; a file its reader refuses stops the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/StandardPaths.h"
#include "Tools/DataBuilder/BundleFilesWriter.h"

namespace
{
// Runs the bundle writer on a content folder and checks both outcomes, a bundle that the engine's
// readers accept and a refusal that leaves the faulty file out. Scratch gives each test a folder
// emptied beforehand, so a file left by an earlier run cannot decide a check for presence or
// absence. The accepting test reads through process-wide state, so it sets the bundle path and
// resets the readers around its checks.
std::filesystem::path Scratch(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
}  // namespace

TEST(BundleFilesWriter, TheContentsFilesReachTheBundleAndReadBack)
{
    const std::filesystem::path bundle = Scratch("bundle-files");
    ASSERT_TRUE(WriteBundleFiles(MOXEL_CONTENT_FOLDER, bundle.string()));
    SetAppBundlePath(bundle.c_str());
    // The readers are reset after the path changes, so the checks below read this bundle and not
    // values from an earlier one.
    ResetBundleInfo();
    ResetDeviceProfile();
    ASSERT_NE(nullptr, GetLaunchStoryboardName());
    EXPECT_STREQ("LaunchScreen", GetLaunchStoryboardName());
    EXPECT_EQ("iPhone5,1", GetDeviceProfile().model);
    // The launch storyboard's image, which the splash shows.
    EXPECT_TRUE(std::filesystem::is_regular_file(bundle / "LaunchScreen.png"));
    // The path and both readers are shared by the process, so they are put back for the tests that
    // follow.
    SetAppBundlePath(nullptr);
    ResetBundleInfo();
    ResetDeviceProfile();
}

TEST(BundleFilesWriter, ASettingsFileItsReaderRefusesStopsTheBuild)
{
    const std::filesystem::path content = Scratch("bundle-content");
    std::filesystem::create_directories(content / "Bundle");
    // This is well-formed XML, but the dictionary's key has no value, so the refusal comes from
    // the property list's own rules.
    std::ofstream(content / "Bundle" / kBundleInfoFileName) << "<plist><dict><key>k</key></dict></plist>";
    std::ofstream(content / "Bundle" / kDeviceProfileFileName) << "model=iPhone3,1\n";
    const std::filesystem::path bundle = Scratch("bundle-refused");
    EXPECT_FALSE(WriteBundleFiles(content.string(), bundle.string()));
    EXPECT_FALSE(std::filesystem::exists(bundle / kBundleInfoFileName));
}

TEST(BundleFilesWriter, ALaunchImageThatDoesNotDecodeStopsTheBuild)
{
    const std::filesystem::path content = Scratch("bundle-image-content");
    std::filesystem::create_directories(content / "Bundle");
    // Both settings files are copied from the real content, which leaves the image as the only
    // thing to refuse.
    for (const char* name : {kBundleInfoFileName, kDeviceProfileFileName})
        std::filesystem::copy_file(std::filesystem::path(MOXEL_CONTENT_FOLDER) / "Bundle" / name,
                                   content / "Bundle" / name);
    // A PNG signature and nothing after it.
    std::ofstream(content / "Bundle" / "LaunchScreen.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    const std::filesystem::path bundle = Scratch("bundle-image-refused");
    EXPECT_FALSE(WriteBundleFiles(content.string(), bundle.string()));
    EXPECT_FALSE(std::filesystem::exists(bundle / "LaunchScreen.png"));
}
