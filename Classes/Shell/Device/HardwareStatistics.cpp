// The hardware statistics report: gathering, the form, the decision to send
// and the post as an engine download request, cancelled at quit.
#include "Classes/Shell/Device/HardwareStatistics.h"

#include <cstdio>
#include <cstring>

#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Device/MoxelMD5.h"
#include "Classes/Shell/Device/SystemInformation.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Platform/Host/ProcessorCount.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/Preferences.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
constexpr int kRuntimePlatformCode = 8;
constexpr char kEngineVersion[] = "5.1.1f1";
constexpr char kPath[] = "/HWStats.cgi";
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";

bool IsEscaped(unsigned char c)
{
    // A blank is not included, because the caller turns it into "+" itself. The range test comes
    // first, so a zero byte is settled before strchr, which would match it against the list's
    // terminator.
    return c < 32 || c > 126 || std::strchr("@&;:<>=?\"'/\\!#%+", c) != nullptr;
}

// Writes the value as given, so any escaping must be done by the caller. The separator goes before
// each field but the first.
void AppendField(std::string& body, const char* name, const std::string& value)
{
    if (!body.empty())
        body += '&';
    body += name;
    body += '=';
    body += value;
}

// A host name or address with an optional port: nothing that could change
// the path, the scheme or the credentials of the address.
bool IsPlainHost(const std::string& host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
    {
        // Colon and brackets admit a port and a bracketed IPv6 address. "a/b" is refused for its
        // slash, and "a@b" for its "@", which would turn the first part into credentials.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}
}  // namespace

HardwareStatisticsConfig ReadHardwareStatisticsConfig()
{
    return {GetCommandLineValue("hwstats-host"), GetCommandLineValue("hwstats-prefix")};
}

HardwareStatisticsValues GatherHardwareStatisticsValues()
{
    HardwareStatisticsValues values;
    values.os = GetOperatingSystem();
    values.cpu = GetProcessorType();
    if (values.cpu.empty())
        values.cpu = "UNKNOWN";
    const DeviceCaps& caps = GetDeviceCaps();
    values.gfxName = caps.rendererString;
    values.gfxVendor = caps.vendorString;
    values.gfxVersion = caps.versionString;
    values.gfxDriver = caps.driverVersionString;
    values.vramMB = static_cast<int>(caps.videoMemoryMB);
    values.depthRenderTextureNative = caps.renderTextureFormatSupported[kRTFormatDepth];
    values.shadowMapRenderTextureNative = caps.renderTextureFormatSupported[kRTFormatShadowMap];
    values.cpuCount = GetProcessorCount();
    values.ramMB = GetPhysicalMemoryMB();
    // Without a screen manager both sizes stay 0 and the report says "0 x 0".
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        values.screenWidth = static_cast<unsigned>(screen->GetWidth());
        values.screenHeight = static_cast<unsigned>(screen->GetHeight());
    }
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        values.appId = settings->bundleIdentifier.c_str();
    values.uuid = GetDeviceUniqueIdentifier();
    values.model = GetDeviceModel();
    const BuildSettings* build = GetBuildSettingsPtr();
    values.build = build != nullptr ? build->m_Version.c_str() : "0.0.0";
    return values;
}

std::string EscapeHardwareStatisticsValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    // Read as unsigned, so bytes above 127 stay positive: the UTF-8 bytes c3 a9 become "%c3%a9". A
    // signed char would be widened to a negative int and print as eight digits.
    for (unsigned char c : value)
    {
        // "a b&c" becomes "a+b%26c". A real plus sign is escaped to "%2b", so it cannot be
        // mistaken for a blank.
        if (c == ' ')
            escaped += '+';
        else if (IsEscaped(c))
        {
            // Room for the percent sign, two digits and the terminator.
            char code[4];
            std::snprintf(code, sizeof(code), "%%%02x", c);
            escaped += code;
        }
        else
            escaped += static_cast<char>(c);
    }
    return escaped;
}

std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver)
{
    constexpr size_t kFirstRemovablePosition = 2;
    if (driver.empty())
        return version;
    const size_t position = version.find(driver);
    // Starting at 2 or later guarantees that at least one character is left before the one removed
    // along with the driver.
    if (position == std::string::npos || position < kFirstRemovablePosition)
        return version;
    std::string shortened = version;
    // For "OpenGL ES 2.0 build 42" and the driver "build 42", the position is 14; nine characters
    // go from 13 on, leaving "OpenGL ES 2.0".
    shortened.erase(position - 1, driver.size() + 1);
    return shortened;
}

uint32_t HardwareStatisticsFlags(bool depthRenderTextureNative, bool shadowMapRenderTextureNative)
{
    // These four bits are set in every report; with neither format supported the value is
    // 0xC0000840.
    uint32_t flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    if (depthRenderTextureNative)
        flags |= 1u << 24;
    if (shadowMapRenderTextureNative)
        flags |= 1u << 25;
    return flags;
}

std::string HardwareStatisticsHash(const std::string& prefix, const HardwareStatisticsValues& values)
{
    // The texts are joined without separators, and their order is part of the result: changing it
    // changes every hash. They are the raw values, while the form carries most of them escaped, so
    // whoever recomputes the hash must undo the escaping first. Screen, memory, processor count
    // and application id are not covered.
    const std::string text = prefix + values.uuid + values.os + values.cpu + values.gfxName + values.gfxVendor +
                             RemoveDriverFromVersion(values.gfxVersion, values.gfxDriver);
    uint8_t digest[kMD5DigestSize];
    MoxelMD5(text.data(), text.size(), digest);
    std::string hex;
    for (uint8_t byte : digest)
    {
        char pair[3];
        // The padding keeps leading zeros, so a byte of 5 gives "05" and sixteen bytes always give
        // 32 characters.
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string BuildHardwareStatisticsBody(const HardwareStatisticsValues& values, const std::string& prefix)
{
    char screen[48];
    std::snprintf(screen, sizeof(screen), "%u x %u", values.screenWidth, values.screenHeight);
    const uint32_t flags = HardwareStatisticsFlags(values.depthRenderTextureNative, values.shadowMapRenderTextureNative);
    std::string body;
    AppendField(body, "os", EscapeHardwareStatisticsValue(values.os));
    AppendField(body, "cpu", EscapeHardwareStatisticsValue(values.cpu));
    AppendField(body, "gfxname", EscapeHardwareStatisticsValue(values.gfxName));
    AppendField(body, "gfxvendor", EscapeHardwareStatisticsValue(values.gfxVendor));
    // Shortened with the same function as in the hash, so that the version sent and the version
    // hashed agree.
    AppendField(body, "gfxversion",
                EscapeHardwareStatisticsValue(RemoveDriverFromVersion(values.gfxVersion, values.gfxDriver)));
    AppendField(body, "gfxdriver", EscapeHardwareStatisticsValue(values.gfxDriver));
    AppendField(body, "cpucount", std::to_string(values.cpuCount));
    AppendField(body, "ram", std::to_string(values.ramMB));
    AppendField(body, "vram", std::to_string(values.vramMB));
    // A screen of 1136 by 640 is written as "1136 x 640" and sent as "1136+x+640".
    AppendField(body, "screen", EscapeHardwareStatisticsValue(screen));
    AppendField(body, "platform", std::to_string(kRuntimePlatformCode));
    // Sent as a signed number. Bit 31 is always set, so it is always negative: 0xC0000840 goes out
    // as -1073739712.
    AppendField(body, "flags", std::to_string(static_cast<int32_t>(flags)));
    AppendField(body, "hash", HardwareStatisticsHash(prefix, values));
    AppendField(body, "appId", EscapeHardwareStatisticsValue(values.appId));
    AppendField(body, "uuid", values.uuid);
    AppendField(body, "model", values.model);
    AppendField(body, "moxel", kEngineVersion);
    AppendField(body, "build", values.build);
    return body;
}

URLRequest MakeHardwareStatisticsRequest(const HardwareStatisticsConfig& config, const std::string& body)
{
    URLRequest request;
    request.method = "POST";
    request.body = body;
    request.headers["Content-Type"] = kFormContentType;
    // A refused host leaves the url empty, which the sending function takes as the sign not to
    // start a post.
    if (IsPlainHost(config.host))
        request.url = "https://" + config.host + kPath;
    return request;
}

HardwareStatisticsRequest::HardwareStatisticsRequest(const URLRequest& request)
    : m_Request(WWW::Create(request.url.c_str(), request.body.data(), static_cast<int32_t>(request.body.size()),
                            WWWHeaders(request.headers.begin(), request.headers.end())))
{
}

HardwareStatisticsRequest::~HardwareStatisticsRequest()
{
    // Cancel comes before Release, since the object may be gone once this reference is given up.
    // Copying is deleted in the class because a second owner would release the same reference
    // again.
    m_Request->Cancel();
    m_Request->Release();
}

void SendHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const HardwareStatisticsConfig config = ReadHardwareStatisticsConfig();
    // Gathering reads the device, so it waits until the report will be sent.
    if (config.host.empty())
        return;
    // With no player settings loaded, submission counts as allowed.
    SendHardwareStatistics(holder, config, settings == nullptr || settings->GetSubmitAnalytics(),
                           GatherHardwareStatisticsValues());
}

void SendHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder, const HardwareStatisticsConfig& config,
                            bool submitAnalytics, const HardwareStatisticsValues& values)
{
    // The stored flag is tested last, so preferences are not read when one of the other conditions
    // already rules the report out. The holder is left as it was on this path.
    if (!IsInteractiveSession() || !submitAnalytics || config.host.empty() || GetPrefBool(kStatsDonePrefKey, false))
        return;
    // Set before the request is built, so whatever happens to the post afterwards, the next call
    // stops at the test above.
    SetPrefBool(kStatsDonePrefKey, true);
    PlayerPrefs::Save();
    URLRequest request = MakeHardwareStatisticsRequest(config, BuildHardwareStatisticsBody(values, config.prefix));
    if (request.url.empty())
        return;
    // The new request is created first; then a request already in the holder is destroyed, which
    // cancels it.
    holder = std::make_unique<HardwareStatisticsRequest>(request);
}

// Works through the request's destructor; an empty holder is accepted and stays empty.
void ReleaseHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder) { holder.reset(); }
