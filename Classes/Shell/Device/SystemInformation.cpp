/*
 * Answers the engine's queries as strings of their own, turning a null text from the device
 * settings or folder lookups into an empty one. Only the processor type is asked here directly,
 * from uname.
 */
#include "Classes/Shell/Device/SystemInformation.h"

#include <sys/utsname.h>

#include "Classes/Shell/Device/DeviceSettings.h"
#include "Platform/Host/StandardPaths.h"

namespace
{
std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }
}  // namespace

std::string GetProcessorType()
{
    struct utsname names;
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return "UNKNOWN";
    return names.machine;
}

// The blank is always added, so with both texts missing the result is " " and not empty.
std::string GetOperatingSystem() { return TextOrEmpty(MoxelSystemName()) + " " + TextOrEmpty(MoxelSystemVersion()); }

std::string GetDeviceModel() { return TextOrEmpty(MoxelDeviceModel()); }

std::string GetDeviceUniqueIdentifier() { return TextOrEmpty(MoxelUniqueIdentifier()); }

std::string GetDocumentsFolder() { return TextOrEmpty(MoxelDocumentsPath()); }

std::string GetCachesFolder() { return TextOrEmpty(MoxelCachesPath()); }
