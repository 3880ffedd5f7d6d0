// The device profile file and the profile in use.
#include "Platform/Host/DeviceProfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/OutsideTextForLog.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Core/LogMessage.h"

const char* const kDeviceProfileFileName = "DeviceProfile.txt";

namespace
{
// A profile is a few dozen lines.
constexpr size_t kMaximumProfileBytes = size_t{1} << 20;

// Guards g_Profile, where null means that the next GetDeviceProfile reads the file.
std::mutex g_ProfileMutex;
std::unique_ptr<DeviceProfile> g_Profile;

// Writes *value only on success, so a refused number leaves the profile's default in place.
bool ParsePositiveInt(const std::string& text, int* value)
{
    // strtol alone would take leading spaces, a sign or trailing text, as in "4x"; digits only are
    // let through.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtol reports overflow through errno and does not clear it on success, so an older error
    // would refuse a good number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    // A screen of no pixels or a device without processors is no device.
    if (errno != 0 || parsed < 1 || parsed > INT_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Empty items are dropped and spaces kept: "a,,b" gives "a" and "b", and an empty text gives an
// empty list.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

void LogBadLine(const std::string& line)
{
    // The line comes from a file, so it goes through OutsideTextForLog before it reaches the log.
    LogError((std::string(kDeviceProfileFileName) + ": ignoring the line '" + OutsideTextForLog(line) + "'").c_str());
}

DeviceProfile ReadBundleProfile()
{
    std::string text;
    if (!ReadFileUpTo(GetAppBundlePath() + "/" + kDeviceProfileFileName, kMaximumProfileBytes, text))
        return DeviceProfile();
    return ParseDeviceProfile(text);
}
}  // namespace

DeviceProfile ParseDeviceProfile(const std::string& text)
{
    DeviceProfile profile;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        // getline splits at the line feed only. A carriage return left at the end would fail the
        // digit check of numbers and become part of text values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // The first '=' splits the line, so "model=a=b" has the value "a=b". Nothing is trimmed:
        // "model =x" has the key "model " with a space, which matches no name below.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
        {
            LogBadLine(line);
            continue;
        }
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        bool ok = true;
        // When a key repeats, the last accepted line wins. Text values are taken as they are, so
        // "model=" replaces the default with an empty text.
        if (key == "model")
            profile.model = value;
        else if (key == "systemName")
            profile.systemName = value;
        else if (key == "systemVersion")
            profile.systemVersion = value;
        else if (key == "processorCount")
            ok = ParsePositiveInt(value, &profile.processorCount);
        else if (key == "screenWidth")
            ok = ParsePositiveInt(value, &profile.screenWidth);
        else if (key == "screenHeight")
            ok = ParsePositiveInt(value, &profile.screenHeight);
        else if (key == "cellularInterfaces")
            profile.cellularInterfaces = SplitList(value);
        else
            ok = false;
        if (!ok)
            LogBadLine(line);
    }
    return profile;
}

DeviceProfile GetDeviceProfile()
{
    // Held while the file is read, so threads that arrive together on first use read it once. The
    // result is a copy, which a later SetDeviceProfile or ResetDeviceProfile cannot change under
    // the caller.
    std::lock_guard<std::mutex> lock(g_ProfileMutex);
    if (!g_Profile)
        g_Profile = std::make_unique<DeviceProfile>(ReadBundleProfile());
    return *g_Profile;
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(g_ProfileMutex);
    g_Profile = std::make_unique<DeviceProfile>(profile);
}

void ResetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(g_ProfileMutex);
    g_Profile.reset();
}
