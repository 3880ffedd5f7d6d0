// The device profile file: what each key sets, and bad lines changing only themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Support/LogCapture.h"

// Feeds short texts to ParseDeviceProfile and compares the result with a default-constructed
// DeviceProfile, so most default values need not be repeated here. The last test goes through
// GetDeviceProfile instead, which depends on two pieces of process-wide state, the bundle path and
// the profile already read; it puts both back before it ends.
TEST(DeviceProfile, KeysSetTheirFieldsAndTheRestKeepsTheDefaults)
{
    const DeviceProfile defaults;
    // The comma in the model stays part of the value, while cellularInterfaces is split at commas
    // and loses its empty item. The model line ends in \r\n, and the \r must not reach the value.
    const DeviceProfile profile = ParseDeviceProfile(
        "# a tablet\nmodel=iPad4,7\r\nsystemVersion=8.1\nprocessorCount=2\nscreenWidth=1536\n"
        "cellularInterfaces=wwan0,,rmnet1\n");
    EXPECT_EQ("iPad4,7", profile.model);
    EXPECT_EQ("8.1", profile.systemVersion);
    EXPECT_EQ(2, profile.processorCount);
    EXPECT_EQ(1536, profile.screenWidth);
    EXPECT_EQ(defaults.screenHeight, profile.screenHeight);
    EXPECT_EQ(defaults.systemName, profile.systemName);
    EXPECT_EQ((std::vector<std::string>{"wwan0", "rmnet1"}), profile.cellularInterfaces);
}

TEST(DeviceProfile, BadLinesAreLoggedAndChangeNothing)
{
    // 99999999999 is all digits but does not fit a 32-bit int, so it covers overflow rather than
    // bad syntax.
    const char* lines[] = {"screenWidth=-5", "screenWidth=wide", "screenWidth=99999999999",
                           "screenWidth=0",  "screenHeight=0",   "processorCount=0",
                           "noEquals",       "colour=blue"};
    for (const char* line : lines)
    {
        LogCapture log;
        const DeviceProfile profile = ParseDeviceProfile(std::string(line) + "\nmodel=iPod5,1\n");
        EXPECT_EQ(DeviceProfile().screenWidth, profile.screenWidth) << line;
        EXPECT_EQ("iPod5,1", profile.model) << line << ": later lines still count";
        EXPECT_NE(std::string::npos, log.Text().find(line)) << line;
    }
}

TEST(DeviceProfile, TheBundleFoldersFileIsReadOnFirstUse)
{
    const std::filesystem::path bundle = std::filesystem::path(testing::TempDir()) / "profile-bundle";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle / kDeviceProfileFileName) << "model=iPhone7,2\n";
    SetAppBundlePath(bundle.c_str());
    ResetDeviceProfile();
    EXPECT_EQ("iPhone7,2", GetDeviceProfile().model);

    std::filesystem::remove(bundle / kDeviceProfileFileName);
    // Without this reset the next call could still answer with the iPhone7,2 read above.
    ResetDeviceProfile();
    EXPECT_EQ(DeviceProfile().model, GetDeviceProfile().model) << "no file: the defaults";
    SetAppBundlePath(nullptr);
    ResetDeviceProfile();
}
