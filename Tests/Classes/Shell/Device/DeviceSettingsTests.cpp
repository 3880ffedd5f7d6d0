// Device settings: the generation and density tables, the rendering size of
// the target-resolution setting, and the answers that follow the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Display/TargetRenderingSize.h"
#include "Platform/Host/DeviceProfile.h"
#include "Platform/Host/ProcessorCount.h"
#include "Platform/Host/StandardPaths.h"

TEST(DeviceSettings, GenerationAndDensityFollowTheModelTables)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPhone2,1", 3, 163.0f},     {"iPhone2,10", 10001, 326.0f}, {"iPhone3,1", 8, 326.0f},
        {"iPhone4,1", 11, 326.0f},    {"iPhone5,2", 13, 326.0f},     {"iPhone5,3", 17, 326.0f},
        {"iPhone6,2", 18, 326.0f},    {"iPhone7,2", 21, 326.0f},     {"iPhone7,1", 22, 401.0f},
        {"iPod4,1", 9, 326.0f},       {"iPod4,2", 10003, 326.0f},    {"iPod5,1", 14, 326.0f},
        {"iPad2,4", 10, 132.0f},      {"iPad2,5", 15, 163.0f},       {"iPad3,3", 12, 264.0f},
        {"iPad3,4", 16, 264.0f},      {"iPad4,3", 19, 264.0f},       {"iPad4,4", 20, 326.0f},
        {"iPad4,7", 23, 326.0f},      {"iPad5,1", 10002, 264.0f},    {"iPad5,3", 24, 264.0f},
        {"iPhone", 10001, 326.0f},    {"x86_64", 0, -1.0f},          {"", 0, -1.0f},
    };
    for (const Case& c : cases)
    {
        const int generation = DeviceGenerationForModel(c.model);
        EXPECT_EQ(c.generation, generation) << c.model;
        EXPECT_EQ(c.dpi, ScreenDPIForGeneration(generation)) << c.model;
    }
    EXPECT_EQ(0, DeviceGenerationForModel(nullptr));
}

TEST(DeviceSettings, TargetResolutionCodesGiveTheirRenderingSizes)
{
    struct Case
    {
        int code;
        int generation;
        int screenWidth;
        int screenHeight;
        int width;
        int height;
    };
    const Case cases[] = {
        {3, 8, 640, 960, 384, 576},      {3, 13, 640, 1136, 480, 852},   {4, 8, 640, 960, 512, 768},
        {4, 13, 640, 1136, 640, 1136},   {5, 8, 640, 960, 320, 480},     {6, 24, 2048, 1536, 640, 960},
        {7, 0, 100, 100, 768, 1024},     {0, 8, 640, 960, 640, 960},     {99, 8, 1024, 768, 1024, 768},
        {3, 20, 1023, 767, 767, 575},
    };
    for (const Case& c : cases)
    {
        int width = -1;
        int height = -1;
        ComputeTargetRenderingSize(c.code, c.generation, c.screenWidth, c.screenHeight, &width, &height);
        EXPECT_EQ(c.width, width) << "code " << c.code << " generation " << c.generation;
        EXPECT_EQ(c.height, height) << "code " << c.code << " generation " << c.generation;
    }
}

TEST(DeviceSettings, AnswersFollowTheDeviceProfile)
{
    DeviceProfile profile;
    profile.model = "iPad5,1";
    profile.systemName = "TestOS";
    profile.systemVersion = "7.1";
    profile.processorCount = 3;
    SetDeviceProfile(profile);
    ResetDeviceSettingsCaches();
    EXPECT_STREQ("iPad5,1", MoxelDeviceModel());
    EXPECT_STREQ("TestOS", MoxelSystemName());
    EXPECT_STREQ("7.1", MoxelSystemVersion());
    EXPECT_EQ(3, MoxelProcessorCount());
    EXPECT_EQ(10002, MoxelDeviceGeneration());
    EXPECT_EQ(264.0f, MoxelScreenDPI());

    profile.model = "Workstation";
    profile.processorCount = 0;
    SetDeviceProfile(profile);
    ResetDeviceSettingsCaches();
    EXPECT_EQ(0, MoxelDeviceGeneration());
    EXPECT_EQ(-1.0f, MoxelScreenDPI());
    EXPECT_EQ(GetProcessorCount(), MoxelProcessorCount()) << "the machine's count unless the profile fixes it";
    ResetDeviceProfile();
    ResetDeviceSettingsCaches();
}

TEST(DeviceSettings, UniqueIdentifierIsTheInstallationsAndStaysPut)
{
    const std::filesystem::path library = std::filesystem::path(testing::TempDir()) / "device-settings-library";
    std::filesystem::remove_all(library);
    SetLibraryFolderPath(library.c_str());
    const char* unique = MoxelUniqueIdentifier();
    ASSERT_NE(nullptr, unique);
    EXPECT_EQ(36u, std::string(unique).size());
    EXPECT_STREQ(unique, MoxelVendorIdentifier());
    EXPECT_EQ(unique, MoxelUniqueIdentifier()) << "the same text, kept";
    ResetDeviceSettingsCaches();
    EXPECT_STREQ(unique, MoxelUniqueIdentifier()) << "read back from the library folder";
}
