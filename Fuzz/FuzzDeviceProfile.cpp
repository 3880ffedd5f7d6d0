// Fuzz target: the device profile reader on any text. Whatever it reads keeps
// the limits the host relies on (no negative count or size, no empty or
// comma-holding interface name, no line break in a name), and the profile
// written back as "key=value" lines reads as the same profile. The selector
// picks a known key to put in front, so mutations reach the value rules.
#include <iterator>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/DeviceProfile.h"

namespace
{
constexpr const char* kDeviceProfilePrefixes[] = {"",
                                                  "model=",
                                                  "systemName=",
                                                  "systemVersion=",
                                                  "processorCount=",
                                                  "screenWidth=",
                                                  "screenHeight=",
                                                  "cellularInterfaces="};

bool IsOneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

// Each line ends in "\r\n": the reader drops one carriage return, so a name
// that itself ends in one keeps it.
std::string WriteProfile(const DeviceProfile& profile)
{
    std::string interfaces;
    for (const std::string& name : profile.cellularInterfaces)
        interfaces += (interfaces.empty() ? "" : ",") + name;
    return "model=" + profile.model + "\r\nsystemName=" + profile.systemName +
           "\r\nsystemVersion=" + profile.systemVersion +
           "\r\nprocessorCount=" + std::to_string(profile.processorCount) +
           "\r\nscreenWidth=" + std::to_string(profile.screenWidth) +
           "\r\nscreenHeight=" + std::to_string(profile.screenHeight) + "\r\ncellularInterfaces=" + interfaces + "\r\n";
}

bool SameProfile(const DeviceProfile& a, const DeviceProfile& b)
{
    return a.model == b.model && a.systemName == b.systemName && a.systemVersion == b.systemVersion &&
           a.processorCount == b.processorCount && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.cellularInterfaces == b.cellularInterfaces;
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string text = kDeviceProfilePrefixes[input.selector % std::size(kDeviceProfilePrefixes)];
    text.append(reinterpret_cast<const char*>(input.bytes), input.size);

    const DeviceProfile profile = ParseDeviceProfile(text);
    FuzzCheck(profile.processorCount >= 0 && profile.screenWidth >= 0 && profile.screenHeight >= 0);
    FuzzCheck(IsOneLine(profile.model) && IsOneLine(profile.systemName) && IsOneLine(profile.systemVersion));
    for (const std::string& name : profile.cellularInterfaces)
        FuzzCheck(!name.empty() && IsOneLine(name) && name.find(',') == std::string::npos);

    FuzzCheck(SameProfile(ParseDeviceProfile(WriteProfile(profile)), profile));
}
