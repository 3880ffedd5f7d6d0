// The device this installation pretends to be: the model identifier, system
// name and version, processor count, screen size and the network interfaces
// that count as cellular. Read from "DeviceProfile.txt" in the bundle folder
// ("key=value" lines); what the file leaves out keeps the default, a phone
// whose screen is the headless screen's size.
#pragma once

#include <string>
#include <vector>

extern const char* const kDeviceProfileFileName;

struct DeviceProfile
{
    std::string model = "iPhone5,1";
    std::string systemName = "iOS";
    std::string systemVersion = "9.0";
    // 0: the machine's own count.
    int processorCount = 0;
    int screenWidth = 1136;
    int screenHeight = 640;
    std::vector<std::string> cellularInterfaces;
};

// Lines of "key=value"; unknown keys and malformed numbers are logged and
// skipped, so a bad line never changes more than itself.
DeviceProfile ParseDeviceProfile(const std::string& text);

// The bundle folder's profile, read on first use; the defaults when the file is absent.
DeviceProfile GetDeviceProfile();
// Replaces the profile in use (start-up's command line, tests).
void SetDeviceProfile(const DeviceProfile& profile);
// Reads the bundle folder's profile again on next use.
void ResetDeviceProfile();
