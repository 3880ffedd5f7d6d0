/*
 * Turns JSON or settings from the program into cameras that need no hardware. The camera list is
 * global, guarded by one mutex and filled from the environment at most once; each device works on
 * its own copy of a configuration. startStreaming fixes the size and pace and decodes the
 * pictures, readFrame paces its caller by sleeping, and MakeFrame paints a picture or the pattern.
 * A device has no lock of its own, so its streaming calls must not overlap.
 */
#include "Platform/Capture/SyntheticCaptureDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "Platform/Host/BoundedFileRead.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageLoading.h"

namespace
{
constexpr double kDefaultSyntheticFrameDuration = 1.0 / 30.0;
constexpr size_t kMaxCameraImageBytes = 32 * 1024 * 1024;
constexpr size_t kMaxCameraConfigBytes = 256 * 1024;
// The largest stream a synthetic camera makes, per side.
constexpr uint32_t kMaxSyntheticSide = 4096;

std::mutex g_SyntheticMutex;
bool g_SyntheticConfigured = false;
std::vector<SyntheticCameraConfig> g_SyntheticCameras;

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ReadPair(const nlohmann::json& value, double& first, double& second)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    first = value[0].get<double>();
    second = value[1].get<double>();
    return true;
}

// Fills camera over its defaults. A name, node or lockable of the wrong type is passed over, but a
// bad position, range or size rejects the camera. It may be partly filled by then, so the caller
// must discard it.
bool ParseCamera(const nlohmann::json& entry, SyntheticCameraConfig& camera, std::string& error)
{
    if (!entry.is_object())
    {
        error = "a camera is not an object";
        return false;
    }
    if (auto name = entry.find("name"); name != entry.end() && name->is_string())
        camera.name = name->get<std::string>();
    if (auto position = entry.find("position"); position != entry.end())
    {
        const std::string text = position->is_string() ? position->get<std::string>() : "";
        if (text == "front")
            camera.position = AVCaptureDevicePositionFront;
        else if (text == "back")
            camera.position = AVCaptureDevicePositionBack;
        else if (text == "unspecified")
            camera.position = AVCaptureDevicePositionUnspecified;
        else
        {
            error = "position must be \"front\", \"back\" or \"unspecified\"";
            return false;
        }
    }
    if (auto node = entry.find("node"); node != entry.end() && node->is_string())
        camera.node = node->get<std::string>();
    if (auto lockable = entry.find("lockable"); lockable != entry.end() && lockable->is_boolean())
        camera.lockable = lockable->get<bool>();
    if (auto ranges = entry.find("frameRateRanges"); ranges != entry.end())
    {
        // A given list replaces the default 2 to 30 range instead of adding to it. Equal ends are
        // allowed, so [30, 30] is a fixed rate.
        camera.frameRateRanges.clear();
        for (const nlohmann::json& range : ranges->is_array() ? *ranges : nlohmann::json::array())
        {
            CaptureFrameRateRange parsed;
            if (!ReadPair(range, parsed.minFrameRate, parsed.maxFrameRate) || !(parsed.minFrameRate > 0.0) ||
                parsed.maxFrameRate < parsed.minFrameRate)
            {
                error = "a frame-rate range is not [minimum, maximum] frames per second";
                return false;
            }
            camera.frameRateRanges.push_back(parsed);
        }
    }
    if (auto sizes = entry.find("sizes"); sizes != entry.end())
    {
        for (const nlohmann::json& size : sizes->is_array() ? *sizes : nlohmann::json::array())
        {
            double width = 0.0;
            double height = 0.0;
            // The bounds are checked before the cast, as converting a double outside the range of
            // uint32_t is undefined. Fractions are cut: [640.5, 480] becomes 640 x 480.
            if (!ReadPair(size, width, height) || width < 1.0 || height < 1.0 || width > kMaxSyntheticSide ||
                height > kMaxSyntheticSide)
            {
                error = "a size is not [width, height] within the synthetic camera's limit";
                return false;
            }
            camera.sizes.emplace_back(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        }
    }
    if (auto images = entry.find("images"); images != entry.end() && images->is_array())
        for (const nlohmann::json& image : *images)
            if (image.is_string())
                camera.images.push_back(image.get<std::string>());
    return true;
}
}  // namespace

void SetSyntheticCameras(const std::vector<SyntheticCameraConfig>& cameras)
{
    std::lock_guard<std::mutex> lock(g_SyntheticMutex);
    g_SyntheticCameras = cameras;
    // Marks the list as set even when it is empty, so the environment is not read afterwards.
    g_SyntheticConfigured = true;
}

std::vector<SyntheticCameraConfig> GetSyntheticCameras()
{
    std::lock_guard<std::mutex> lock(g_SyntheticMutex);
    if (!g_SyntheticConfigured)
    {
        // Set before reading, so a file that cannot be read or parsed is logged once and not tried
        // again.
        g_SyntheticConfigured = true;
        const char* path = std::getenv("PELLMORA_CAMERAS");
        std::string text;
        std::string error;
        if (path != nullptr && *path != '\0')
        {
            // The parser writes straight into the global list while the mutex is held, so it must
            // not lock that mutex itself. On failure it leaves the list as it was, here empty.
            if (!ReadFileUpTo(path, kMaxCameraConfigBytes, text))
                LogError(FormatString("Camera configuration %s could not be read", path).c_str());
            else if (!ParseSyntheticCameras(text, g_SyntheticCameras, error))
                LogError(FormatString("Camera configuration %s: %s", path, error.c_str()).c_str());
        }
    }
    return g_SyntheticCameras;
}

bool ParseSyntheticCameras(const std::string& json, std::vector<SyntheticCameraConfig>& cameras, std::string& error)
{
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
    {
        error = "the configuration is not a JSON list of cameras";
        return false;
    }
    // Collected apart, so one bad camera leaves the caller's list untouched; [] is valid and gives
    // no cameras.
    std::vector<SyntheticCameraConfig> result;
    for (const nlohmann::json& entry : parsed)
    {
        SyntheticCameraConfig camera;
        if (!ParseCamera(entry, camera, error))
            return false;
        result.push_back(std::move(camera));
    }
    cameras = std::move(result);
    return true;
}

// Each value wraps at 256: at x 250 in frame 10 blue is 260 - 256 = 4, and red, 16 more per frame,
// repeats every 16 frames.
void SyntheticPatternPixel(uint32_t x, uint32_t y, uint32_t frame, uint8_t bgra[4])
{
    bgra[0] = static_cast<uint8_t>(x + frame);
    bgra[1] = static_cast<uint8_t>(y);
    bgra[2] = static_cast<uint8_t>(frame * 16u);
    bgra[3] = 255;
}

SyntheticCaptureDevice::SyntheticCaptureDevice(SyntheticCameraConfig config) : m_Config(std::move(config)) {}

SyntheticCaptureDevice::~SyntheticCaptureDevice()
{
    if (m_Node >= 0)
        close(m_Node);
}

bool SyntheticCaptureDevice::openInput()
{
    // A second call keeps the node already open; it is closed by the destructor and not by
    // stopStreaming.
    if (m_Config.node.empty() || m_Node >= 0)
        return true;
    m_Node = open(m_Config.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return m_Node >= 0;
}

// The first configured size is the active one. Without sizes the format is 0 x 0 yet the call
// still succeeds, and CaptureSession::presetSize then picks its fallback size.
bool SyntheticCaptureDevice::activeFormat(CaptureFormat& format) const
{
    format = CaptureFormat();
    if (!m_Config.sizes.empty())
    {
        format.width = m_Config.sizes.front().first;
        format.height = m_Config.sizes.front().second;
    }
    format.videoSupportedFrameRateRanges = m_Config.frameRateRanges;
    return true;
}

bool SyntheticCaptureDevice::supportsSize(uint32_t width, uint32_t height) const
{
    if (width == 0 || height == 0 || width > kMaxSyntheticSide || height > kMaxSyntheticSide)
        return false;
    if (m_Config.sizes.empty())
        return true;
    for (const auto& size : m_Config.sizes)
        if (size.first == width && size.second == height)
            return true;
    return false;
}

bool SyntheticCaptureDevice::startStreaming(uint32_t width, uint32_t height, double frameDuration)
{
    if (!supportsSize(width, height))
        return false;
    m_Width = width;
    m_Height = height;
    m_FrameDuration = frameDuration > 0.0 ? frameDuration : kDefaultSyntheticFrameDuration;
    // Pictures are decoded anew on each start. One that cannot be read or decoded is skipped, and
    // when none is left MakeFrame draws the test pattern.
    m_Pictures.clear();
    for (const std::string& path : m_Config.images)
    {
        std::string bytes;
        if (!ReadFileUpTo(path, kMaxCameraImageBytes, bytes))
        {
            LogError(FormatString("Camera image %s could not be read", path.c_str()).c_str());
            continue;
        }
        Image image;
        if (!LoadImageFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image))
            continue;
        Picture picture{image.GetWidth(), image.GetHeight(), {}};
        // Rows are copied one by one into a buffer without gaps, because MakeFrame finds a pixel
        // at (sy * width + sx) * 4.
        for (int y = 0; y < picture.height; ++y)
            picture.rgba.insert(picture.rgba.end(), image.GetRowPtr(y),
                                image.GetRowPtr(y) + static_cast<size_t>(picture.width) * 4);
        m_Pictures.push_back(std::move(picture));
    }
    m_NextFrameTime = SecondsNow();
    m_Streaming = true;
    return true;
}

void SyntheticCaptureDevice::stopStreaming() { m_Streaming = false; }

void SyntheticCaptureDevice::MakeFrame(CaptureFrame& frame)
{
    frame.width = m_Width;
    frame.height = m_Height;
    frame.rowBytes = static_cast<size_t>(m_Width) * 4;
    frame.bgra.resize(frame.rowBytes * m_Height);
    // Pictures take turns, one per frame: with 3 pictures frame 4 shows index 1. A start does not
    // reset the counter, so a restarted stream carries on from its last number.
    const Picture* picture = m_Pictures.empty() ? nullptr : &m_Pictures[m_FrameNumber % m_Pictures.size()];
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        uint8_t* row = frame.bgra.data() + frame.rowBytes * y;
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            if (picture == nullptr)
            {
                SyntheticPatternPixel(x, y, m_FrameNumber, pixel);
                continue;
            }
            // Nearest pixel of the picture scaled to the stream.
            const size_t sx = static_cast<size_t>(x) * static_cast<size_t>(picture->width) / m_Width;
            // Multiplying before dividing keeps the index inside the picture: for 480 rows from a
            // 240-row picture, y 479 gives 479 * 240 / 480 = 239.
            const size_t sy = static_cast<size_t>(y) * static_cast<size_t>(picture->height) / m_Height;
            const uint8_t* rgba = picture->rgba.data() + (sy * static_cast<size_t>(picture->width) + sx) * 4;
            pixel[0] = rgba[2];
            pixel[1] = rgba[1];
            pixel[2] = rgba[0];
            pixel[3] = rgba[3];
        }
    }
    ++m_FrameNumber;
}

bool SyntheticCaptureDevice::readFrame(CaptureFrame& frame, int timeoutMilliseconds)
{
    if (!m_Streaming)
        return false;
    const double now = SecondsNow();
    const double wait = m_NextFrameTime - now;
    // With a 20 ms timeout and a frame due in 33 ms, the first call sleeps 20 ms and returns
    // false; the next sleeps the remaining 13 ms and delivers the frame.
    if (wait > timeoutMilliseconds / 1000.0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMilliseconds));
        return false;
    }
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // The schedule advances from the due time, not the wake-up, so sleep errors do not add up. A
    // late reader gets no burst: with 0.1 s frames, one due at 10.0 s but read at 10.5 s makes the
    // next due at 10.5 s, not 10.1 s.
    m_NextFrameTime = std::max(m_NextFrameTime + m_FrameDuration, now);
    MakeFrame(frame);
    return true;
}
