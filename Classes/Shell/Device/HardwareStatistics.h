// The hardware statistics report: once per installation, a form post of the
// device's system and graphics description to a statistics service. Off
// unless a service host is configured (command-line options
// "-hwstats-host <host>" and "-hwstats-prefix <integrity prefix>"); sent over
// https only; the device is named by its per-installation random identifier.
// "StatsDone" is stored before sending, so a report is never retried.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/URLLoading/URLFetch.h"

class WWW;

struct HardwareStatisticsConfig
{
    // Empty: the report is off and nothing is written.
    std::string host;
    // The integrity prefix shared with the service.
    std::string prefix;
};

HardwareStatisticsConfig ReadHardwareStatisticsConfig();

// What the report describes, before escaping and driver removal.
struct HardwareStatisticsValues
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    bool depthRenderTextureNative = false;
    bool shadowMapRenderTextureNative = false;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string build;
};

HardwareStatisticsValues GatherHardwareStatisticsValues();

// Every byte as is, except a blank ("+") and bytes below 32, above 126 or
// among @&;:<>=?"'/\!#%+ ("%" and two lower-case hex digits).
std::string EscapeHardwareStatisticsValue(std::string_view value);
// The version without the driver string and the character before it, when
// the driver occurs at position 2 or later (first occurrence only).
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver);
// Bits 6, 11, 30 and 31, with 24 and 25 for the native depth and shadow-map
// render-texture formats.
uint32_t HardwareStatisticsFlags(bool depthRenderTextureNative, bool shadowMapRenderTextureNative);
// MD5 (lower-case hex) of the prefix, uuid, os, cpu, gfxname, gfxvendor and
// gfxversion (after driver removal), unescaped.
std::string HardwareStatisticsHash(const std::string& prefix, const HardwareStatisticsValues& values);
// The form body, fields in their fixed order.
std::string BuildHardwareStatisticsBody(const HardwareStatisticsValues& values, const std::string& prefix);
// The POST to "https://<host>/HWStats.cgi"; an empty url when the host is
// not a plain host name (with an optional port).
URLRequest MakeHardwareStatisticsRequest(const HardwareStatisticsConfig& config, const std::string& body);

// The engine download request of the post, run by the frame's download
// pump; cancelled and let go at player quit. Its answer is never read.
class HardwareStatisticsRequest
{
public:
    explicit HardwareStatisticsRequest(const URLRequest& request);
    ~HardwareStatisticsRequest();
    HardwareStatisticsRequest(const HardwareStatisticsRequest&) = delete;
    HardwareStatisticsRequest& operator=(const HardwareStatisticsRequest&) = delete;

    WWW& GetRequest() { return *m_Request; }

private:
    WWW* m_Request;
};

// Does nothing in batch mode or automated runs, with submitAnalytics false,
// without a configured host, or once "StatsDone" is true; otherwise stores
// "StatsDone" and starts the post into the holder.
void SendHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder);
// The same with the decisions' inputs given, for the shell and for tests.
void SendHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder, const HardwareStatisticsConfig& config,
                            bool submitAnalytics, const HardwareStatisticsValues& values);
// Ends the post if it still runs and empties the holder.
void ReleaseHardwareStatistics(std::unique_ptr<HardwareStatisticsRequest>& holder);
