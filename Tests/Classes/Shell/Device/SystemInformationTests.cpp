// The system-information queries: the architecture from the kernel, the
// operating system and model from the device profile.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Device/SystemInformation.h"
#include "Platform/Host/DeviceProfile.h"

namespace
{
TEST(SystemInformation, TheDeviceProfileNamesTheSystemAndModelAndTheKernelTheProcessor)
{
    DeviceProfile profile;
    profile.model = "iPad3,4";
    profile.systemName = "iOS";
    profile.systemVersion = "8.1.2";
    SetDeviceProfile(profile);
    ResetDeviceSettingsCaches();
    EXPECT_EQ("iOS 8.1.2", GetOperatingSystem());
    EXPECT_EQ("iPad3,4", GetDeviceModel());
    struct utsname names;
    ASSERT_EQ(0, uname(&names));
    EXPECT_EQ(names.machine, GetProcessorType());
    ResetDeviceProfile();
    ResetDeviceSettingsCaches();
}
}  // namespace
