/*
 * Builds the camera list by joining the configured synthetic cameras with the V4L2 nodes found by
 * scanning one folder. The folder is shared state behind a mutex, so a change affects later scans
 * only. Turning a listed camera into an input is a separate step, which opens it.
 */
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "Platform/Capture/AVCaptureDevice.h"
#include "Platform/Capture/SyntheticCaptureDevice.h"
#include "Platform/Capture/V4L2CaptureDevice.h"

namespace
{
std::mutex g_V4L2FolderMutex;
std::string g_V4L2Folder = "/dev";

// The node number of "video<N>", or -1 for other names.
long VideoNodeNumber(const char* name)
{
    static const char kPrefix[] = "video";
    if (std::strncmp(name, kPrefix, sizeof(kPrefix) - 1) != 0)
        return -1;
    const char* digits = name + sizeof(kPrefix) - 1;
    if (*digits == '\0')
        return -1;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    // The whole rest of the name must be a number: "video12" gives 12, while "video1a" stops at
    // the a and "video-1" is negative, so both give -1.
    return (*end == '\0' && number >= 0) ? number : -1;
}
}  // namespace

void SetV4L2DeviceFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_V4L2FolderMutex);
    g_V4L2Folder = folder;
}

std::vector<std::shared_ptr<AVCaptureDevice>> EnumerateV4L2Devices()
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(g_V4L2FolderMutex);
        // The lock covers just the copy, so the folder is scanned and the devices opened without
        // holding it.
        folder = g_V4L2Folder;
    }
    std::vector<std::pair<long, std::string>> nodes;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            const long number = VideoNodeNumber(entry->d_name);
            if (number >= 0)
                nodes.emplace_back(number, folder + "/" + entry->d_name);
        }
        closedir(directory);
    }
    // readdir promises no order; sorting on the number puts video2 ahead of video10, which sorting
    // by name would not.
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::shared_ptr<AVCaptureDevice>> devices;
    // A node for which Open gives null is left out of the list.
    for (const auto& node : nodes)
        if (std::shared_ptr<V4L2CaptureDevice> device = V4L2CaptureDevice::Open(node.second))
            devices.push_back(std::move(device));
    return devices;
}

std::vector<std::shared_ptr<AVCaptureDevice>> CaptureDevices()
{
    std::vector<std::shared_ptr<AVCaptureDevice>> devices;
    for (const SyntheticCameraConfig& camera : GetSyntheticCameras())
        devices.push_back(std::make_shared<SyntheticCaptureDevice>(camera));
    for (std::shared_ptr<AVCaptureDevice>& device : EnumerateV4L2Devices())
        devices.push_back(std::move(device));
    return devices;
}

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<AVCaptureDevice>& device)
{
    if (device == nullptr || !device->openInput())
        return nullptr;
    return std::make_shared<AVCaptureDeviceInput>(AVCaptureDeviceInput{device});
}
